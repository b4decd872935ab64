/*
 * Maps a progress value t to an eased value for each curve, and converts between curves and their
 * names. Evaluate settles the end points first and then picks a formula, with the polynomial,
 * bounce and punch shapes kept in small helpers. Results can leave the range 0 to 1 on the back,
 * elastic, spring and punch curves, so callers must accept values outside it. Both name lookups
 * scan the same table, which keeps the two directions consistent.
 */
#include "platform/tween/easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace np {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // classic 10 % overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. This works because n is d squared: at t = 1/d the first
// gives exactly 1, and the second, half a unit of 1/d from its centre, gives 0.25 + 0.75 = 1.
// Changing one constant alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Exponents below 1 skip the loop and give 1; the callers here pass 1 to 5.
float Pow(float base, int exponent) {
    float r = 1.0f;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}

// Polynomial in, out and in-out of a given power.
float PolyIn(float t, int p) { return Pow(t, p); }
float PolyOut(float t, int p) { return 1.0f - Pow(1.0f - t, p); }
// The factor 2^(p-1) brings the first half to 0.5 at t = 0.5, where the second takes over. For p =
// 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives the mirrored 0.9375.
float PolyInOut(float t, int p) {
    return t < 0.5f ? Pow(2.0f, p - 1) * Pow(t, p) : 1.0f - Pow(-2.0f * t + 2.0f, p) / 2.0f;
}

float Punch(float t) {
    // Five half swings; full strength up to the first crest, then a linear decay to rest.
    const float envelope = t <= 0.1f ? 1.0f : (1.0f - t) / 0.9f;
    // The sign flips every 0.2 of t: the crests are 1 at t = 0.1, about -0.78 at 0.3 and about
    // 0.56 at 0.5.
    return std::sin(5.0f * kPi * t) * envelope;
}

struct NamedEase {
    Ease ease;
    const char* name;
};

// A curve without an entry here cannot be found by name, and EaseName reports it as "Linear". The
// array size must match the list: a slot left unfilled would hold a null name, which the lookup by
// name would read.
constexpr std::array<NamedEase, 33> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    {Ease::Spring, "Spring"},
    {Ease::Punch, "Punch"},
}};

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Punch comes before the shared end checks because it returns to rest: its value at t = 1 is
    // 0, not 1.
    if (ease == Ease::Punch) {
        if (t <= 0.0f || t >= 1.0f) return 0.0f;
        return Punch(t);
    }
    // Exact ends for every curve, whatever rounding the formulas pick up near them.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;

    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return PolyIn(t, 2);
        case Ease::OutQuad: return PolyOut(t, 2);
        case Ease::InOutQuad: return PolyInOut(t, 2);
        case Ease::InCubic: return PolyIn(t, 3);
        case Ease::OutCubic: return PolyOut(t, 3);
        case Ease::InOutCubic: return PolyInOut(t, 3);
        case Ease::InQuart: return PolyIn(t, 4);
        case Ease::OutQuart: return PolyOut(t, 4);
        case Ease::InOutQuart: return PolyInOut(t, 4);
        case Ease::InQuint: return PolyIn(t, 5);
        case Ease::OutQuint: return PolyOut(t, 5);
        case Ease::InOutQuint: return PolyInOut(t, 5);
        // The formula alone would give 2^-10, about 0.001, at t = 0; the early return above is
        // what makes the start exact.
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        // Stays below zero until t is about 0.63, with its lowest point of about -0.1 near t =
        // 0.42.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBackInOut;
            // Here u runs from 0 to 1 in the first half and from -1 to 0 in the second, so both
            // halves meet at 0.5.
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            // One swing takes 0.3 of t. The 10.75 offset puts the sine at -1 when t = 1, so the
            // curve arrives at 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case Ease::InOutElastic: {
            // At t = 0.5 the sine is -1, so both branches give 0.5 and join without a step.
            const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                            : (std::exp2(-20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
        }
        // The other bounces are built from OutBounce by mirroring. For InOutBounce, t = 0.25 gives
        // (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Spring:
            // The wobble fades with (1 - t)^2.2 and the last factor shrinks to 1, so the curve
            // settles at 1. The power needs a base that is not negative, which the end checks
            // ensure.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));
        case Ease::Punch: break;  // handled above
    }
    return t;
}

const char* EaseName(Ease ease) {
    for (const NamedEase& n : kNames) {
        if (n.ease == ease) return n.name;
    }
    return "Linear";
}

// Gives nullopt for an unknown name, for callers that handle it themselves; EaseFromName throws
// instead.
std::optional<Ease> TryEaseFromName(std::string_view name) {
    for (const NamedEase& n : kNames) {
        if (SameIgnoringCase(n.name, name)) return n.ease;
    }
    return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
    if (auto ease = TryEaseFromName(name)) return *ease;
    throw std::invalid_argument("unknown ease \"" + std::string(name) + "\" (expected a name such as \"Linear\", "
                                "\"OutQuad\", \"InOutExpo\", \"Spring\" or \"Punch\")");
}

}  // namespace np
