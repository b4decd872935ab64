#pragma once

#include "platform/scene/component.h"
#include "platform/tween/tweener.h"

namespace UI {

// Base of the full-screen panels. A panel is either switched on and off as a whole, or
// (`isChildBasedHierarchy`) stays on while its first child, the visible content, is switched
// and faded in through that child's opacity group.
class UiScreen : public np::Component {
public:
    bool isChildBasedHierarchy = false;

    // The fade of the last Show, while it runs.
    np::TweenId fadeTween() const { return fadeTween_; }

protected:
    // As Show(duration) with half a second.
    virtual void Show();
    // Switches the panel (or its first child) on; a child with an opacity group fades from
    // 0 to 1 over `duration` seconds.
    virtual void Show(float duration);
    // Switches it off at once; the child's opacity goes back to 1 so the next Show starts
    // from a known state.
    virtual void Hide();

private:
    np::GameObject* Content() const;
    void StopFade();

    np::TweenId fadeTween_ = np::kNoTween;
};

}  // namespace UI
