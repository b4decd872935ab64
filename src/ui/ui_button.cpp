/*
 * Tints the image on press and puts back the colour captured in Awake on release, so a colour set
 * by other code in between does not survive the release.
 */
#include "ui/ui_button.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"

namespace UI {

np::Image* UiButton::image() const { return gameObject().GetComponent<np::Image>(); }

void UiButton::Awake() {
    if (np::Image* img = image()) {
        // With no image at this point, the stored original stays white.
        _originalColor = img->color;
    } else {
        np::Log::Warning("UiButton on \"" + name() + "\" has no image to colour");
    }
}

void UiButton::OnPointerUp(const np::PointerEventData&) {
    if (!isHoverActive) return;
    if (np::Image* img = image()) img->color = _originalColor;
}

void UiButton::OnPointerClick(const np::PointerEventData&) {}

void UiButton::OnPointerDown(const np::PointerEventData&) {
    if (!isHoverActive) return;
    if (np::Image* img = image()) img->color = selectedColor;
}

}  // namespace UI
