/*
 * Replays a scale tween whenever the element is enabled and pauses the object's tweens when it is
 * disabled. Both play directions get the Tweener from TweenerFor, which logs when there is none,
 * and store the tween they start in `tweenId_`.
 */
#include "utilities/tween_scale_ui.h"

#include "platform/scene/game_object.h"
#include "utilities/tweener_lookup.h"

namespace Utility {

TweenScaleUI::TweenScaleUI() {
    RegisterOperation("PlayForward", [this] { PlayForward(); });
    RegisterOperation("PlayBackwards", [this] { PlayBackwards(); });
    RegisterOperation("StopTween", [this] { StopTween(); });
    RegisterOperation("SetFrom", [this] { SetFrom(); });
    RegisterOperation("SetTo", [this] { SetTo(); });
}

void TweenScaleUI::OnEnable() {
    // Done on each enable, not just once, so an element that is hidden and shown again grows from
    // `from` anew.
    transform().SetLocalScale(from);
    PlayForward();
}

void TweenScaleUI::OnDisable() { StopTween(); }

void TweenScaleUI::PlayForward() {
    np::Tweener* tweener = TweenerFor(*this, "TweenScaleUI");
    if (!tweener) return;
    np::TweenHandle tween = tweener->Scale(transform(), to, duration).SetDelay(delay);
    if (tweenType == Enums::TweenType::Once) {
        tween.SetEase(easeType);
    } else {
        tween.SetEase(np::Ease::Linear)
            .SetLoops(-1, tweenType == Enums::TweenType::PingPong ? np::LoopType::Yoyo : np::LoopType::Restart);
    }
    tweenId_ = tween;
}

// A single run whatever `tweenType` says: no loops are set, and `easeType` applies even where the
// forward tween is linear.
void TweenScaleUI::PlayBackwards() {
    np::Tweener* tweener = TweenerFor(*this, "TweenScaleUI");
    if (!tweener) return;
    tweenId_ = tweener->Scale(transform(), from, duration).SetEase(easeType).SetDelay(delay);
}

void TweenScaleUI::StopTween() {
    // Also runs while the game shuts down, possibly after the Tweener is gone: no complaint then.
    if (np::Tweener* tweener = np::Tweener::Find(gameObject().engine())) tweener->PauseAll(gameObject());
}

void TweenScaleUI::SetFrom() { from = transform().localScale(); }

void TweenScaleUI::SetTo() { to = transform().localScale(); }

}  // namespace Utility
