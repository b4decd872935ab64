#pragma once

#include <glm/glm.hpp>

#include "game_core/vocabulary/tween_type.h"
#include "platform/scene/component.h"
#include "platform/tween/tweener.h"

namespace Utility {

// Scales an interface element's object each time it is enabled: from `from` to `to` once
// with `easeType`, or looping / ping-ponging for ever without easing, each after `delay`.
// Disabling it pauses every tween on the object.
class TweenScaleUI : public np::Component {
public:
    TweenScaleUI();

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    np::Ease easeType = np::kDefaultEase;
    Enums::TweenType tweenType = Enums::TweenType::Once;
    float duration = 1.0f;
    float delay = 0.0f;

    void PlayForward();
    // Scales back to `from` with `easeType` after `delay`.
    void PlayBackwards();
    // Pauses every tween running on the object.
    void StopTween();
    void SetFrom();
    void SetTo();

    np::TweenId tweenId() const { return tweenId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    np::TweenId tweenId_ = np::kNoTween;
};

}  // namespace Utility
