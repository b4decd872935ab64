/*
 * Picks which side of the reference frame the canvas matches by comparing the screen's aspect
 * ratio with the reference's.
 */
#include "ui/fit_reference_frame.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace UI {

void FitReferenceFrame::Fit() {
    auto* canvas = gameObject().GetComponent<np::Canvas>();
    if (!canvas) return;
    const glm::vec2 screen = canvas->screenSize();
    const glm::vec2 reference = canvas->referenceResolution;
    if (screen.y <= 0.0f || reference.y <= 0.0f) return;
    const bool narrower = screen.x / screen.y < reference.x / reference.y;
    // A 9:20 screen (0.45) is narrower than a 9:16 reference (0.5625) and gets 0; equal ratios get
    // 1.
    canvas->matchWidthOrHeight = narrower ? 0.0f : 1.0f;
}

}  // namespace UI
