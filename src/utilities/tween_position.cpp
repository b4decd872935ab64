/*
 * Moves an object between two stored points through the engine's Tweener, or places it at the
 * first one at once. Reading, placing and animating all choose their target through Rect(), so
 * they work on the same position, be it that of the screen rectangle or of the plain transform.
 */
#include "utilities/tween_position.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "utilities/tweener_lookup.h"

namespace Utility {

TweenPosition::TweenPosition() {
    RegisterOperation("PlayForward", [this] { PlayForward(); });
    RegisterOperation("PlayBackwards", [this] { PlayBackwards(); });
    RegisterOperation("ResetToBeginning", [this] { ResetToBeginning(); });
    RegisterOperation("SetFrom", [this] { SetFrom(); });
    RegisterOperation("SetTo", [this] { SetTo(); });
}

np::RectTransform* TweenPosition::Rect() {
    if (!isUi) return nullptr;
    np::RectTransform* rect = gameObject().GetComponent<np::RectTransform>();
    // Rect() runs on each read, write and move, so the flag keeps this to one warning per
    // component.
    if (!rect && !reportedNoRect_) {
        reportedNoRect_ = true;
        np::Log::Warning("TweenPosition on \"" + name() + "\" is marked as an interface element but has no screen "
                         "rectangle; it moves the object's local position instead");
    }
    return rect;
}

glm::vec3 TweenPosition::LocalPosition() {
    if (np::RectTransform* rect = Rect()) return rect->localPosition();
    return transform().localPosition();
}

void TweenPosition::SetLocalPosition(const glm::vec3& p) {
    if (np::RectTransform* rect = Rect()) {
        rect->SetLocalPosition(p);
    } else {
        transform().SetLocalPosition(p);
    }
}

void TweenPosition::Start() {
    SetLocalPosition(from);
    // Without `isUi` the object just waits at `from` until a play operation is called.
    if (isLoop && isUi) MoveTo(to, true);
}

void TweenPosition::PlayForward() { MoveTo(to, false); }

void TweenPosition::PlayBackwards() { MoveTo(from, false); }

void TweenPosition::ResetToBeginning() { SetLocalPosition(from); }

void TweenPosition::SetFrom() { from = LocalPosition(); }

void TweenPosition::SetTo() { to = LocalPosition(); }

// Only the end point is set here: a play operation does not first put the object back at its
// starting point, which is the job of ResetToBeginning.
void TweenPosition::MoveTo(const glm::vec3& target, bool forever) {
    np::Tweener* tweener = TweenerFor(*this, "TweenPosition");
    if (!tweener) return;
    np::RectTransform* rect = Rect();
    np::TweenHandle tween = rect ? np::UiTweens::LocalMove(*tweener, *rect, target, duration)
                                 : tweener->LocalMove(transform(), target, duration);
    tween.SetDelay(startDelay);
    if (forever) tween.SetLoops(-1, np::LoopType::Restart);
    tweenId_ = tween;
}

}  // namespace Utility
