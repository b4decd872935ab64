#pragma once

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/tween/tweener.h"

namespace np {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of interface properties, built on the Tweener's generic tweens. Each belongs to the
// element's object (it ends quietly when the object or the component goes away) and takes
// the usual settings from the returned handle: ease, delay, loops, callbacks.
//
//   UiTweens::Fade(tweener, *group, 1.0f, 0.5f).SetEase(Ease::OutQuad);
//   UiTweens::AnchorMove(tweener, *coin, target, 0.6f).SetEase(Ease::InSine).OnComplete(...);
//
// Scaling an element is scaling its Transform (Tweener::Scale); moving it on the screen
// through its world position (Tweener::Move) also works, the layout follows.
namespace UiTweens {

// Opacity of a group.
TweenHandle Fade(Tweener& tweener, CanvasGroup& group, float to, float duration);
// Alpha of a picture's colour.
TweenHandle Fade(Tweener& tweener, Graphic& graphic, float to, float duration);
TweenHandle ColorTo(Tweener& tweener, Graphic& graphic, const Color& to, float duration);
TweenHandle FillAmount(Tweener& tweener, Image& image, float to, float duration);
TweenHandle AnchorMove(Tweener& tweener, RectTransform& rect, glm::vec2 to, float duration);
TweenHandle AnchorMove3D(Tweener& tweener, RectTransform& rect, glm::vec3 to, float duration);
// The position within the parent rectangle (the rectangle's local position).
TweenHandle LocalMove(Tweener& tweener, RectTransform& rect, glm::vec3 to, float duration);
TweenHandle SizeDelta(Tweener& tweener, RectTransform& rect, glm::vec2 to, float duration);

}  // namespace UiTweens

}  // namespace np
