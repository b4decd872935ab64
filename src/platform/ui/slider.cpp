/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Program calls and pointer events both end in SetValueWithoutNotify, which limits the
 * value and redraws; SetValue adds the event on top. Pointer positions become a fraction of the
 * slider's own rectangle first and then go through SetNormalizedValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace np {

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 down to 0, the value 4
    // gives 0.6.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compared after limiting, so pushing further past an end raises nothing. The visuals are
    // already up to date when listeners run.
    if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Show() { gameObject().SetActive(true); }

void Slider::Hide() { gameObject().SetActive(false); }

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        if (reversed) {
            // Reversed sliders fill from the far end: t = 0.25 spans 0.75 to 1, with the handle at
            // 0.75.
            lo[axis] = 1.0f - t;
        } else {
            hi[axis] = t;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        const float at = reversed ? 1.0f - t : t;
        lo[axis] = at;
        hi[axis] = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::FollowPointer(const PointerEventData& event) {
    if (!interactable) return;
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const UiRect r = rect->rect();
    const glm::vec2 local = rect->ScreenToLocal(event.position);
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& event) { FollowPointer(event); }

void Slider::OnDrag(const PointerEventData& event) { FollowPointer(event); }

}  // namespace np
