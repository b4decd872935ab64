#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/click_listeners.h"
#include "platform/ui/pointer_events.h"

namespace np {

class Graphic;
class RectTransform;

// A pressable element. A click (press and release on the button) calls the listeners of
// `onClick` when the button is interactable: its own flag and every opacity group above it.
// While pressed with the pointer on it, its target picture is tinted with `pressedColor`;
// a button that cannot be used shows `disabledColor`. Tints multiply the picture's own
// colour and blend over `fadeDuration` of real time.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    ClickListeners onClick;
    // The picture that shows the state; the object's own Graphic when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.08f;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and every group above.
    bool IsInteractable() const;
    bool isPressed() const { return pointerDown_ && pointerInside_; }

    // What a click does, for code that presses the button itself.
    void Click();

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Normal, Pressed, Disabled };
    State Current() const;
    void ShowState(bool instant);

    Ref<RectTransform> rect_;
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    State shown_ = State::Normal;
    bool shownOnce_ = false;
};

}  // namespace np
