/*
 * Scales an object through the engine's Tweener. Start applies `from` and then shares StartTween
 * with PlayForward, so a replay does not put the object back at `from` first.
 */
#include "utilities/tween_scale.h"

#include "platform/scene/game_object.h"
#include "utilities/tweener_lookup.h"

namespace Utility {

TweenScale::TweenScale() {
    RegisterOperation("PlayForward", [this] { PlayForward(); });
    RegisterOperation("PlayBackwards", [this] { PlayBackwards(); });
    RegisterOperation("SetFrom", [this] { SetFrom(); });
    RegisterOperation("SetTo", [this] { SetTo(); });
}

void TweenScale::Start() {
    transform().SetLocalScale(from);
    StartTween();
}

void TweenScale::PlayForward() { StartTween(); }

void TweenScale::SetFrom() { from = transform().localScale(); }

void TweenScale::SetTo() { to = transform().localScale(); }

void TweenScale::StartTween() {
    // Start has already applied `from` by now, so such an object keeps that scale, and PlayForward
    // has no effect on it either.
    if (isUi && tweenType == Enums::TweenType::Once) return;
    np::Tweener* tweener = TweenerFor(*this, "TweenScale");
    if (!tweener) return;
    np::TweenHandle tween = tweener->Scale(transform(), to, duration).SetDelay(delay);
    if (tweenType == Enums::TweenType::Once) {
        tween.SetEase(easeType);
    } else {
        // Yoyo runs alternate rounds in reverse, while Restart jumps back to the beginning.
        tween.SetEase(np::Ease::Linear)
            .SetLoops(-1, tweenType == Enums::TweenType::PingPong ? np::LoopType::Yoyo : np::LoopType::Restart);
    }
    tweenId_ = tween;
}

}  // namespace Utility
