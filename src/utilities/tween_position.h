#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/tween/tweener.h"

namespace Utility {

// Moves its object's local position between `from` and `to` over `duration` after
// `startDelay`. When it starts the object is put at `from`; with `isLoop` and `isUi` it then
// moves to `to` for ever.
//
// With `isUi` the motion belongs to the interface layer's screen rectangle, which is not
// animated yet; without it the object's own local position moves.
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

    np::TweenId tweenId_ = np::kNoTween;
};

}  // namespace Utility
