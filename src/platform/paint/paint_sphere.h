#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/paint/paint_blend.h"
#include "platform/paint/paint_stroke.h"
#include "platform/scene/component.h"

namespace np {

// The brush of a painting tool: a sphere of `radius` (world units) that paints `color` with
// a soft rim (`hardness`), an `opacity` and a blend mode. The polish and the nail-art brush
// swap the blend texture for the chosen colour's paint texture and keep the rest of the mode.
class PaintSphere : public Component {
public:
    PaintSphere() = default;
    explicit PaintSphere(const PaintBrush& settings)
        : color(settings.color),
          radius(settings.radius),
          hardness(settings.hardness),
          opacity(settings.opacity),
          blend(settings.blend) {}

    Color color = Color::White();
    float radius = 0.1f;
    float hardness = 1.0f;  // share of the radius at full strength
    float opacity = 1.0f;
    PaintBlend blend;

    // The brush as one record.
    PaintBrush brush() const { return {color, radius, hardness, opacity, blend}; }

    int blendModeIndex() const { return blend.index(); }
    // Sets the blend mode by its authored index; an unknown index is reported and the mode
    // stays as it was (false).
    bool SetBlendModeIndex(int index);
    // Swaps the pattern painted, keeping the mode and channels.
    void SetBlendTexture(std::shared_ptr<const Texture> texture) { blend.SetTexture(std::move(texture)); }
    const std::shared_ptr<const Texture>& blendTexture() const { return blend.texture; }
};

}  // namespace np
