#pragma once

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"

namespace np {

class RectTransform;

// A bar with a value between `minValue` and `maxValue`: the fill rectangle stretches from
// the start to the value and the handle sits at the value (both optional, set by anchors so
// they follow the slider's size). Interactable sliders follow the finger while pressed;
// display-only ones (loading bars of the tools) switch `interactable` off.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    // Raised with the new value whenever it changes through SetValue or the pointer.
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Shows or hides the whole slider.
    void Show();
    void Hide();

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& event);

    float value_ = 0.0f;
};

}  // namespace np
