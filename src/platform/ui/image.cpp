/*
 * Picks the ImageGeometry builder for the element and the rectangle it works on. Radial fills are
 * handled first and ignore slicing; linear fills either shrink the rectangle before slicing or
 * build the whole picture and then cut it. Fitting to the sprite's proportions comes before that
 * cut, so the fill measures the picture, not the element.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace np {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rect = rectTransform();
    // With equal anchors the parent adds nothing, so the size delta below is the whole size.
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta(sprite->size());
}

void Image::Populate(UiMesh& out, const GraphicContext& context) {
    const Color c = DrawColor();
    const Sprite* s = sprite.get();
    UiRect r = context.rect;
    if (fillMethod == FillMethod::Radial360) {
        if (preserveAspect && s) r = ImageGeometry::PreserveAspect(r, s->size());
        ImageGeometry::AppendRadial360(out, r, s, c, fillAmount_, fillOrigin, fillClockwise);
        return;
    }
    if (fillMethod != FillMethod::None && fillAmount_ <= 0.0f) return;
    const bool linear = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical;
    if (linear && fillShrinksSlices && sliced && s && s->hasBorder()) {
        ImageGeometry::AppendSliced(out, ImageGeometry::LinearFillRect(r, fillMethod, fillOrigin, fillAmount_), *s, c,
                                    fillCenter, borderScale);
        return;
    }
    // Marks where this element's quads begin, so the cut below leaves earlier ones alone.
    const size_t first = out.size();
    if (sliced && s && s->hasBorder()) {
        ImageGeometry::AppendSliced(out, r, *s, c, fillCenter, borderScale);
    } else {
        if (preserveAspect && s) r = ImageGeometry::PreserveAspect(r, s->size());
        ImageGeometry::AppendSimple(out, r, s, c);
    }
    if (linear) {
        if (fillAmount_ < 1.0f) {
            ImageGeometry::ClipAxisAligned(out, first, ImageGeometry::LinearFillRect(r, fillMethod, fillOrigin, fillAmount_));
        }
    }
}

}  // namespace np
