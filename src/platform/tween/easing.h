#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace np {

// Easing curves for tweens: the standard set in their in, out and in-out forms, plus a
// springy settle and a punch. Authored data names them exactly as the enumerators are spelt
// ("OutCirc", "InOutExpo", "Spring", ...).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // Overshoots past 1 and wobbles back before settling on it.
    Spring,
    // A decaying shake: 0 at both ends, reaching exactly 1 on its first swing and swinging
    // below 0 after it. A tween with this ease returns to where it started.
    Punch,
};

// What a tween uses when nobody asks for another curve.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a time fraction t (clamped to 0..1). Every ease except Punch maps
// 0 to exactly 0 and 1 to exactly 1; back, elastic and spring overshoot in between.
float Evaluate(Ease ease, float t);

// The authored name of an ease, e.g. "InOutCirc".
const char* EaseName(Ease ease);
// The ease with that name, ignoring letter case; none for an unknown name.
std::optional<Ease> TryEaseFromName(std::string_view name);
// As TryEaseFromName, but an unknown name throws std::invalid_argument naming it.
Ease EaseFromName(std::string_view name);

}  // namespace np
