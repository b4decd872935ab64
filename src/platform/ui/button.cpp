/*
 * Turns pointer clicks into onClick and tints a graphic to show a normal, pressed or disabled
 * button. Pointer down, up, enter and exit, SetInteractable and the per-frame Update all end in
 * ShowState, which asks Current for the state and fades only when it has changed. Enabling shows
 * the state at once; disabling forgets the pointer and restores the normal tint.
 */
#include "platform/ui/button.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace np {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    rect_ = gameObject().GetComponent<RectTransform>();
}

void Button::OnEnable() { ShowState(true); }

void Button::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(normalColor);
    // Makes the next enable apply its tint even if the state is the same as before.
    shownOnce_ = false;
}

void Button::SetInteractable(bool value) {
    interactable_ = value;
    ShowState(false);
}

bool Button::IsInteractable() const { return interactable_ && GroupState::Of(gameObject()).interactable; }

Button::State Button::Current() const {
    if (!interactable_) return State::Disabled;
    // The groups as the layout found them this frame: no walk up the tree per button.
    const RectTransform* rect = rect_.get();
    if (rect ? !rect->laidOutGroup().interactable : !IsInteractable()) return State::Disabled;
    return isPressed() ? State::Pressed : State::Normal;
}

void Button::ShowState(bool instant) {
    const State state = Current();
    if (shownOnce_ && state == shown_) return;
    shown_ = state;
    shownOnce_ = true;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const Color& tint = state == State::Pressed ? pressedColor : state == State::Disabled ? disabledColor : normalColor;
    if (instant) {
        g->SetTint(tint);
    } else {
        g->CrossFadeColor(tint, fadeDuration, true);
    }
}

// Groups above may change at any time; the state is checked once a frame.
void Button::Update() { ShowState(false); }

void Button::Click() {
    // Asks the groups directly, not the layout's result that Current reads, so a group change made
    // since the layout already counts.
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    // A press counts as inside even if no enter event came first.
    pointerInside_ = true;
    ShowState(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    ShowState(false);
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ShowState(false);
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ShowState(false);
}

}  // namespace np
