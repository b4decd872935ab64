/*
 * Gives an interface picture a tint that multiplies its own colour and can fade over time. The
 * CrossFade calls only record a start, a target and a duration; Update then moves the tint each
 * frame, and DrawColor combines it with the untouched `color`.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace np {

namespace {
Color Lerp(const Color& a, const Color& b, float t) {
    // Returns the target itself, so a finished fade carries no rounding error.
    if (t >= 1.0f) return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

RectTransform& Graphic::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

void Graphic::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

void Graphic::SetTint(const Color& tint) {
    tint_ = tint;
    fading_ = false;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale) {
    if (duration <= 0.0f) {
        SetTint(target);
        return;
    }
    // Starts from the tint as it is now, so interrupting a fade causes no jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
}

void Graphic::CrossFadeAlpha(float a, float duration, bool ignoreTimeScale) {
    // During a fade the colour part keeps heading for its old target, but over the new duration.
    Color target = fading_ ? fadeTo_ : tint_;
    target.a = a;
    CrossFadeColor(target, duration, ignoreTimeScale);
}

void Graphic::Update() {
    if (!fading_) return;
    const Time& time = engine().time();
    fadeElapsed_ += static_cast<float>(fadeUnscaled_ ? time.unscaledDeltaTime : time.deltaTime);
    // With a duration of 0.08 and 0.02 elapsed, t is 0.25, so a channel going from 1 to 0.82 reads
    // 0.955.
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    tint_ = Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1.0f) fading_ = false;
}

Color Graphic::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace np
