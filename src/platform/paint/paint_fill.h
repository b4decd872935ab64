#pragma once

#include "platform/math/color.h"
#include "platform/paint/paint_blend.h"
#include "platform/paint/paint_texture.h"

namespace np {

class GameObject;

// Paint laid evenly over a whole texture: the blend's texture (if any) tinted by `color`, at
// `opacity`, by the blend's mode and channels. A layer is finished this way when a base coat or
// stencil is confirmed, so it looks fully covered whatever the strokes missed.
struct PaintFill {
    PaintBlend blend;
    Color color = Color::White();
    float opacity = 1.0f;
};

// Fills one texture. Returns the number of texels changed. Counters stay current.
int FillTexture(PaintTexture& target, const PaintFill& fill);

// Fills the paint textures of every PaintReceiver of `group` on `root` or below, each shared
// texture once, from the last found to the first. Disabled receivers and inactive objects are
// included: a fill is a deliberate command, not a stroke. Returns the number of textures filled.
int FillGroup(GameObject& root, int group, const PaintFill& fill);

}  // namespace np
