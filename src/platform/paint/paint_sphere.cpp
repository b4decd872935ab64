/*
 * Looks the index up before touching the brush, so an unknown one is logged with the mode still in
 * force, and pattern and channels outlast a change.
 */
#include "platform/paint/paint_sphere.h"

#include <string>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace np {

bool PaintSphere::SetBlendModeIndex(int index) {
    const auto mode = PaintBlendModeFromIndex(index);
    if (!mode) {
        Log::Error("PaintSphere on \"" + name() + "\": blend mode " + std::to_string(index) +
                   " does not exist (0..9); keeping " + PaintBlendModeName(blend.mode));
        return false;
    }
    blend.mode = *mode;
    return true;
}

}  // namespace np
