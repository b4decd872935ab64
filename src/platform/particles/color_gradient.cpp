/*
 * Evaluates a colour over time from two independent key lists, one for red, green and blue and one
 * for alpha. SetKeys sorts both by time, and the lookups rely on that order: they hold the end
 * keys outside the range and otherwise blend the first key at or after t with the one before it.
 */
#include "platform/particles/color_gradient.h"

#include <algorithm>

namespace np {

ColorGradient::ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

ColorGradient ColorGradient::FadeOut(Color color) {
    return ColorGradient({{color, 0.0f}, {color, 1.0f}}, {{color.a, 0.0f}, {0.0f, 1.0f}});
}

void ColorGradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // The stable sort keeps keys of equal time in the order given, which makes a hard step
    // possible: of two keys at 0.5, the first applies at 0.5 and the second just after it.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

float ColorGradient::AlphaAt(float t) const {
    if (alphaKeys_.empty()) return 1.0f;
    if (t <= alphaKeys_.front().time) return alphaKeys_.front().alpha;
    if (t >= alphaKeys_.back().time) return alphaKeys_.back().alpha;
    for (size_t i = 1; i < alphaKeys_.size(); ++i) {
        const GradientAlphaKey& b = alphaKeys_[i];
        if (t > b.time) continue;
        const GradientAlphaKey& a = alphaKeys_[i - 1];
        const float span = b.time - a.time;
        // With alpha 1 at 0.2 and 0 at 0.6, t = 0.3 gives f = 0.25 and alpha 0.75. The span check
        // prevents a division by zero.
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        return a.alpha + (b.alpha - a.alpha) * f;
    }
    return alphaKeys_.back().alpha;
}

Color ColorGradient::Evaluate(float t) const {
    Color c = Color::White();
    if (!colorKeys_.empty()) {
        if (t <= colorKeys_.front().time) {
            c = colorKeys_.front().color;
        } else if (t >= colorKeys_.back().time) {
            c = colorKeys_.back().color;
        } else {
            for (size_t i = 1; i < colorKeys_.size(); ++i) {
                const GradientColorKey& b = colorKeys_[i];
                if (t > b.time) continue;
                const GradientColorKey& a = colorKeys_[i - 1];
                const float span = b.time - a.time;
                const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
                c = {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                     a.color.b + (b.color.b - a.color.b) * f, 1.0f};
                break;
            }
        }
    }
    // Overwrites whatever alpha came along with a colour key.
    c.a = AlphaAt(t);
    return c;
}

Color ColorGradient::lastColorKey() const {
    if (colorKeys_.empty()) return Color{1.0f, 1.0f, 1.0f, AlphaAt(1.0f)};
    Color c = colorKeys_.back().color;
    // Sampled at the key's own time, not at 1: a last colour key at 0.8 under alpha fading from 1
    // to 0 gives 0.2.
    c.a = AlphaAt(colorKeys_.back().time);
    return c;
}

void ColorGradient::SetLastColorKey(Color color) {
    if (colorKeys_.empty()) {
        // As the only key it colours the whole gradient, because times before it hold the first
        // key.
        colorKeys_.push_back({color, 1.0f});
    } else {
        colorKeys_.back().color = color;
    }
}

}  // namespace np
