#pragma once

#include "platform/scene/component.h"
#include "platform/tween/tweener.h"
#include "platform/ui/pointer_events.h"

namespace UI {

// The squash of a pressed phone-game button: the element shrinks a little under the finger
// and springs back when let go. Purely a look; clicks are the button's business.
class ButtonPressPop : public np::Component, public np::IPointerDownHandler, public np::IPointerUpHandler {
public:
    float pressedScale = 0.92f;

    void OnPointerDown(const np::PointerEventData& event) override;
    void OnPointerUp(const np::PointerEventData& event) override;

protected:
    void OnDisable() override;

private:
    void ScaleTo(float scale, float seconds, np::Ease ease);

    np::TweenId tween_ = np::kNoTween;
};

}  // namespace UI
