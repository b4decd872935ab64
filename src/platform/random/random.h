#pragma once

#include <cstdint>

#include "platform/math/color.h"

namespace np {

// The game's random generator: PCG32 (O'Neill's XSH-RR output on a 64-bit LCG), with its own
// range mapping, so a seed gives the same sequence on every platform, compiler and standard
// library. (std::uniform_*_distribution results differ between library versions.)
//
// Level generation reseeds it with the clock's ticks; --seed fixes the clock and therefore the
// whole run.
class Random {
public:
    Random() { InitState(0); }
    explicit Random(std::uint32_t seed) { InitState(seed); }

    void InitState(std::uint32_t seed);

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; the bounds may come in either order.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Hue, saturation and value each uniform in [0, 1], alpha 1.
    Color ColorHSV();

    // The raw 32-bit output, for callers that need their own mapping.
    std::uint32_t NextUInt();

private:
    std::uint64_t state_ = 0;
};

// HSV (each 0..1, hue wrapping at 1) to RGB with alpha 1.
Color HSVToRGB(float h, float s, float v);

}  // namespace np
