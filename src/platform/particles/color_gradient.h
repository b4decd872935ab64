#pragma once

#include <vector>

#include "platform/math/color.h"

namespace np {

struct GradientColorKey {
    Color color;  // its alpha is not used; alpha has keys of its own
    float time = 0.0f;  // 0..1

    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1

    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

// A colour over 0..1 (a particle's life), from colour keys and alpha keys that are blended
// linearly and held beyond the first and last key. Without colour keys it is white, without
// alpha keys opaque.
class ColorGradient {
public:
    ColorGradient() = default;
    ColorGradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    // A solid colour that fades from its alpha to transparent: the usual puff.
    static ColorGradient FadeOut(Color color);

    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Keys in any order; they are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // The colour of the last colour key (white when there is none), with the gradient's alpha
    // at that key's time: the colour a particle ends its life with.
    Color lastColorKey() const;
    // Replaces the colour of the last colour key (its time stays); adds a key at 1 when there is
    // none. The alpha keys are left alone.
    void SetLastColorKey(Color color);

private:
    float AlphaAt(float t) const;

    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace np
