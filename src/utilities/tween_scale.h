#pragma once

#include <glm/glm.hpp>

#include "game_core/vocabulary/tween_type.h"
#include "platform/scene/component.h"
#include "platform/tween/tweener.h"

namespace Utility {

// Scales its object from `from` to `to` when it starts: once with `easeType`, or looping /
// ping-ponging for ever without easing, each after `delay`.
//
// With `isUi` the object is an interface element: a `Once` tween then does not run at all (a
// long-standing rule of this helper that authored screens rely on), and the looping forms
// scale its screen rectangle, whose scale is the object's own local scale.
class TweenScale : public np::Component {
public:
    TweenScale();

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    np::Ease easeType = np::kDefaultEase;
    Enums::TweenType tweenType = Enums::TweenType::Once;
    bool isUi = false;
    float duration = 1.0f;
    float delay = 0.0f;

    void PlayForward();
    void PlayBackwards() {}
    void SetFrom();
    void SetTo();

    // The tween last started (kNoTween when none).
    np::TweenId tweenId() const { return tweenId_; }

protected:
    void Start() override;

private:
    void StartTween();

    np::TweenId tweenId_ = np::kNoTween;
};

}  // namespace Utility
