#include "platform/random/random.h"

#include <algorithm>
#include <cmath>

namespace np {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Any odd increment selects a stream; this is PCG's default one.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

}  // namespace

void Random::InitState(std::uint32_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection of the uneven remainder keeps every value equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw;
    do {
        draw = NextUInt();
    } while (draw < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: exactly representable, 0 and 1 both reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = Value();
    // Interpolating from both ends lands exactly on min at t = 0 and on max at t = 1.
    const float value = (1.0f - t) * min + t * max;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

Color Random::ColorHSV() {
    const float h = Value();
    const float s = Value();
    const float v = Value();
    return HSVToRGB(h, s, v);
}

Color HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float scaled = h * 6.0f;
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

}  // namespace np
