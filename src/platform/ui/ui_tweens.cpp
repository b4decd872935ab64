/*
 * Builds tweens of interface properties by giving the Tweener a getter, a setter, a target and a
 * duration. FloatOf and VectorOf wrap the component in a Ref and check it before each access, so
 * most of the public functions only supply two small lambdas. ColorTo instead drives a plain value
 * from 0 to 1 and mixes the colour itself. Each tween is also handed the game object of its
 * element.
 */
#include "platform/ui/ui_tweens.h"

#include <memory>
#include <optional>

#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace np::UiTweens {

namespace {

// A float property of a component, read and written only while the component lives.
template <class C, class Get, class Set>
TweenHandle FloatOf(Tweener& tweener, C& component, float to, float duration, Get get, Set set) {
    Ref<C> ref(&component);
    // The lambdas outlive this call, so they hold the Ref and not the reference passed in. Once
    // the component is gone, the getter yields 0 and the setter does nothing.
    return tweener.To([ref, get] { return ref ? get(*ref.get()) : 0.0f; },
                      [ref, set](float v) {
                          if (C* c = ref.get()) set(*c, v);
                      },
                      to, duration, &component.gameObject());
}

// The same scheme as FloatOf for three-component values; SizeDelta sends its two components
// through it as well.
template <class C, class Get, class Set>
TweenHandle VectorOf(Tweener& tweener, C& component, glm::vec3 to, float duration, Get get, Set set) {
    Ref<C> ref(&component);
    return tweener.To([ref, get] { return ref ? get(*ref.get()) : glm::vec3(0.0f); },
                      [ref, set](glm::vec3 v) {
                          if (C* c = ref.get()) set(*c, v);
                      },
                      to, duration, &component.gameObject());
}

}  // namespace

TweenHandle Fade(Tweener& tweener, CanvasGroup& group, float to, float duration) {
    return FloatOf(tweener, group, to, duration, [](CanvasGroup& g) { return g.alpha; },
                   [](CanvasGroup& g, float v) { g.alpha = v; });
}

TweenHandle Fade(Tweener& tweener, Graphic& graphic, float to, float duration) {
    return FloatOf(tweener, graphic, to, duration, [](Graphic& g) { return g.color.a; },
                   [](Graphic& g, float v) { g.color.a = v; });
}

TweenHandle ColorTo(Tweener& tweener, Graphic& graphic, const Color& to, float duration) {
    // The start colour is read on the first step, after any delay, like every other tween.
    Ref<Graphic> ref(&graphic);
    // The step lambda captures by copy and cannot change its captures, but it can write through
    // this pointer, and copies of the lambda share the one start colour.
    auto from = std::make_shared<std::optional<Color>>();
    return tweener.Value(
        0.0f, 1.0f, duration,
        [ref, from, to](float t) {
            Graphic* g = ref.get();
            if (!g) return;
            if (!*from) *from = g->color;
            const Color& a = **from;
            // The end stores the exact target instead of a rounded mix. Before that each channel
            // is mixed on its own: red going from 0.2 to 0.6 stands at 0.3 when t is 0.25.
            g->color = t >= 1.0f ? to
                                 : Color{a.r + (to.r - a.r) * t, a.g + (to.g - a.g) * t, a.b + (to.b - a.b) * t,
                                         a.a + (to.a - a.a) * t};
        },
        &graphic.gameObject());
}

TweenHandle FillAmount(Tweener& tweener, Image& image, float to, float duration) {
    return FloatOf(tweener, image, to, duration, [](Image& i) { return i.fillAmount(); },
                   [](Image& i, float v) { i.SetFillAmount(v); });
}

TweenHandle AnchorMove(Tweener& tweener, RectTransform& rect, glm::vec2 to, float duration) {
    // The depth is read when the tween is made, not on its first step, and becomes part of the
    // target: with z at 5, a move to (10, 20) heads for (10, 20, 5).
    const float z = rect.anchoredPosition3D().z;
    return AnchorMove3D(tweener, rect, glm::vec3(to, z), duration);
}

TweenHandle AnchorMove3D(Tweener& tweener, RectTransform& rect, glm::vec3 to, float duration) {
    return VectorOf(tweener, rect, to, duration, [](RectTransform& r) { return r.anchoredPosition3D(); },
                    [](RectTransform& r, glm::vec3 v) { r.SetAnchoredPosition3D(v); });
}

TweenHandle LocalMove(Tweener& tweener, RectTransform& rect, glm::vec3 to, float duration) {
    return VectorOf(tweener, rect, to, duration, [](RectTransform& r) { return r.localPosition(); },
                    [](RectTransform& r, glm::vec3 v) { r.SetLocalPosition(v); });
}

TweenHandle SizeDelta(Tweener& tweener, RectTransform& rect, glm::vec2 to, float duration) {
    // A size has no depth, so it travels with a z of 0 that the setter drops.
    return VectorOf(tweener, rect, glm::vec3(to, 0.0f), duration,
                    [](RectTransform& r) { return glm::vec3(r.sizeDelta(), 0.0f); },
                    [](RectTransform& r, glm::vec3 v) { r.SetSizeDelta(glm::vec2(v)); });
}

}  // namespace np::UiTweens
