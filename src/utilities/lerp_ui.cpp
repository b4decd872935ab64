/*
 * Adapts DavEzevu's generic lerps to interface objects: each function supplies callbacks that read
 * or write one image or rectangle, and passes on the game object it belongs to. The callbacks hold
 * a Ref instead of the caller's reference because they run on later frames, when the target may
 * already be gone.
 */
#include "utilities/lerp_ui.h"

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "utilities/dav_ezevu.h"

namespace Utility {

np::Routine UiLerps::LerpFillAmount(np::Image& bar, float initialVal, float finalVal, float duration, float Delay) {
    const np::Ref<np::Image> ref(&bar);
    return DavEzevu::LerpFillAmount(
        [ref](float fill) {
            if (np::Image* image = ref.get()) image->SetFillAmount(fill);
        },
        initialVal, finalVal, duration, Delay, &bar.gameObject());
}

np::Routine UiLerps::LerpRectTransformPos(np::RectTransform& rect, glm::vec2 initial, glm::vec2 final,
                                          float duration) {
    const np::Ref<np::RectTransform> ref(&rect);
    return DavEzevu::LerpRectTransformPos(
        [ref](glm::vec2 p) {
            if (np::RectTransform* r = ref.get()) r->SetAnchoredPosition(p);
        },
        initial, final, duration, &rect.gameObject());
}

np::Routine UiLerps::LerpRectTransformPosBy(np::RectTransform& rect, glm::vec2 delta, float duration, float delay) {
    const np::Ref<np::RectTransform> ref(&rect);
    // The start is read through a callback instead of being passed as a value; its (0, 0) answer
    // only serves a rectangle that no longer exists.
    return DavEzevu::LerpRectTransformPosBy(
        [ref] { return ref ? ref->anchoredPosition() : glm::vec2(0.0f); },
        [ref](glm::vec2 p) {
            if (np::RectTransform* r = ref.get()) r->SetAnchoredPosition(p);
        },
        delta, duration, delay, &rect.gameObject());
}

}  // namespace Utility
