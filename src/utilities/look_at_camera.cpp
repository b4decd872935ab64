/*
 * Reads the main camera's position a single time in Start and turns the object towards it, so
 * later movement of either is not followed.
 */
#include "utilities/look_at_camera.h"

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Utility {

void LookAtCamera::Start() {
    const np::Camera* camera = np::Camera::main();
    if (!camera) {
        np::Log::Warning("LookAtCamera on \"" + name() + "\": there is no main camera to face; it keeps its rotation");
        return;
    }
    transform().LookAt(camera->transform().position());
}

}  // namespace Utility
