/*
 * Tweens the element's scale down on press and back to 1 on release, keeping one tween id so that
 * a new press or release replaces the tween still running.
 */
#include "ui/button_press_pop.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace UI {

void ButtonPressPop::ScaleTo(float scale, float seconds, np::Ease ease) {
    np::Tweener* tweener = np::Tweener::Find(engine());
    if (!tweener) {
        // Without a tweener the scale jumps straight to its target.
        transform().SetLocalScale(glm::vec3(scale));
        return;
    }
    tweener->Cancel(tween_);
    // Unscaled time keeps the pop moving while game time is slowed or paused.
    tween_ = tweener->Scale(transform(), scale, seconds).SetEase(ease).SetUseUnscaledTime();
}

void ButtonPressPop::OnPointerDown(const np::PointerEventData&) { ScaleTo(pressedScale, 0.08f, np::Ease::OutQuad); }

void ButtonPressPop::OnPointerUp(const np::PointerEventData&) { ScaleTo(1.0f, 0.35f, np::Ease::OutBack); }

void ButtonPressPop::OnDisable() {
    // A button hidden while pressed comes back at its full size.
    if (np::Tweener* tweener = np::Tweener::Find(engine())) tweener->Cancel(tween_);
    tween_ = np::kNoTween;
    transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace UI
