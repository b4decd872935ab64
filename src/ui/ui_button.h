#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace np {
class Image;
}

namespace UI {

// A touch-reactive image: while pressed it shows `selectedColor` (when `isHoverActive`),
// and returns to the colour it had when it was created on release. A plain UiButton does
// nothing on a click; ActionUiButton runs a bound action.
class UiButton : public np::Component,
                 public np::IPointerUpHandler,
                 public np::IPointerClickHandler,
                 public np::IPointerDownHandler {
public:
    bool isHoverActive = true;
    np::Color selectedColor{0.85f, 0.85f, 0.85f, 1.0f};

    const np::Color& originalColor() const { return _originalColor; }

    // Touch up, click and touch down, in that order of declaration.
    void OnPointerUp(const np::PointerEventData& event) override;
    void OnPointerClick(const np::PointerEventData& event) override;
    void OnPointerDown(const np::PointerEventData& event) override;

protected:
    // Remembers the image's colour.
    void Awake() override;

    np::Image* image() const;

    np::Color _originalColor = np::Color::White();
};

}  // namespace UI
