#pragma once

#include <glm/glm.hpp>

#include "platform/time/routine.h"

namespace np {
class Image;
class RectTransform;
}  // namespace np

namespace Utility {

// The interface forms of DavEzevu's timed lerps: the fill of an image and the anchored
// position of a screen rectangle. Hand them to the component that owns the motion:
//
//   StartRoutine(Utility::UiLerps::LerpFillAmount(*progressBar, 0.0f, 1.0f, 0.5f, 0.0f));
//
// They stop quietly when the image or rectangle is destroyed.
class UiLerps {
public:
    UiLerps() = delete;

    // Waits `Delay`, then every frame adds the frame time to the elapsed time and sets the
    // fill to lerp(initial, final, elapsed / duration) (clamped, so it ends exactly on
    // `finalVal`); stops once the elapsed time before a step has reached the duration.
    static np::Routine LerpFillAmount(np::Image& bar, float initialVal, float finalVal, float duration, float Delay);
    // Every frame the fraction grows by frame time / duration and the anchored position
    // becomes lerp(initial, final, fraction), clamped; stops on the first frame that begins
    // with the fraction at 1.
    static np::Routine LerpRectTransformPos(np::RectTransform& rect, glm::vec2 initial, glm::vec2 final,
                                            float duration);
    // Start = the anchored position now, end = start + delta; waits `delay`, then moves as above.
    static np::Routine LerpRectTransformPosBy(np::RectTransform& rect, glm::vec2 delta, float duration, float delay);
};

}  // namespace Utility
