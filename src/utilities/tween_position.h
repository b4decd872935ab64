#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/tween/tweener.h"

namespace np {
class RectTransform;
}

namespace Utility {

// Moves its object's local position between `from` and `to` over `duration` after
// `startDelay`. When it starts the object is put at `from`; with `isLoop` and `isUi` it then
// moves to `to` for ever.
//
// With `isUi` the positions are those of the object's screen rectangle within its parent
// rectangle (RectTransform::localPosition), so the layout keeps them; without it the
// object's own local position moves.
class TweenPosition : public np::Component {
public:
    TweenPosition();

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool isLoop = false;
    bool isUi = false;
    float duration = 1.0f;
    float startDelay = 0.0f;

    void PlayForward();
    void PlayBackwards();
    void ResetToBeginning();
    void SetFrom();
    void SetTo();

    np::TweenId tweenId() const { return tweenId_; }

protected:
    void Start() override;

private:
    void MoveTo(const glm::vec3& target, bool forever);
    // The screen rectangle with `isUi`; null (reported once) when the object has none.
    np::RectTransform* Rect();
    glm::vec3 LocalPosition();
    void SetLocalPosition(const glm::vec3& p);

    np::TweenId tweenId_ = np::kNoTween;
    bool reportedNoRect_ = false;
};

}  // namespace Utility
