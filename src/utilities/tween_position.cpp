#include "utilities/tween_position.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "utilities/tweener_lookup.h"

namespace Utility {

TweenPosition::TweenPosition() {
    RegisterOperation("PlayForward", [this] { PlayForward(); });
    RegisterOperation("PlayBackwards", [this] { PlayBackwards(); });
    RegisterOperation("ResetToBeginning", [this] { ResetToBeginning(); });
    RegisterOperation("SetFrom", [this] { SetFrom(); });
    RegisterOperation("SetTo", [this] { SetTo(); });
}

void TweenPosition::Start() {
    transform().SetLocalPosition(from);
    if (isLoop && isUi) MoveTo(to, true);
}

void TweenPosition::PlayForward() { MoveTo(to, false); }

void TweenPosition::PlayBackwards() { MoveTo(from, false); }

void TweenPosition::ResetToBeginning() { transform().SetLocalPosition(from); }

void TweenPosition::SetFrom() { from = transform().localPosition(); }

void TweenPosition::SetTo() { to = transform().localPosition(); }

void TweenPosition::MoveTo(const glm::vec3& target, bool forever) {
    if (isUi) {
        np::Log::Warning("TweenPosition on \"" + name() + "\": interface rectangles cannot be moved yet; not animated");
        return;
    }
    np::Tweener* tweener = TweenerFor(*this, "TweenPosition");
    if (!tweener) return;
    np::TweenHandle tween = tweener->LocalMove(transform(), target, duration).SetDelay(startDelay);
    if (forever) tween.SetLoops(-1, np::LoopType::Restart);
    tweenId_ = tween;
}

}  // namespace Utility
