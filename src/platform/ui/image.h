#pragma once

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/sprite.h"

namespace np {

// A picture (or a plain colour) filling its rectangle: stretched, nine-sliced (rounded
// panels), or partly shown by a fill (progress bars, radial timers).
class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;  // null: plain colour
    bool sliced = false;                   // nine-slice by the sprite's borders
    bool fillCenter = true;                // with `sliced`: draw the middle piece
    float borderScale = 1.0f;              // with `sliced`: corner size multiplier
    bool preserveAspect = false;           // unsliced: keep the sprite's proportions
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;             // radial fills
    // Sliced images with a horizontal or vertical fill: shrink the whole nine-slice to the
    // filled part (a pill-shaped bar keeps its round end) instead of cutting it off.
    bool fillShrinksSlices = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's own size (pins the anchors to one point first).
    void SetNativeSize();

    void Populate(UiMesh& out, const GraphicContext& context) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace np
