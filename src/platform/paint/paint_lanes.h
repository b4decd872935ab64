#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace np::lanes {

// Four texels at a time for the brush loops: GCC/Clang vector types (SSE on x86-64, NEON on
// ARM, plain code elsewhere). Comparisons give I4 masks (-1 true, 0 false) that Select takes.
// The same helpers exist for plain floats, so a blend written once serves one texel or four.
typedef float F4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));
typedef std::uint32_t U4 __attribute__((vector_size(16)));

template <class F>
inline F Splat(float v);
template <>
inline float Splat<float>(float v) {
    return v;
}
template <>
inline F4 Splat<F4>(float v) {
    return F4{v, v, v, v};
}

inline float Select(bool m, float a, float b) { return m ? a : b; }
inline F4 Select(I4 m, F4 a, F4 b) { return m ? a : b; }
inline U4 Select(I4 m, U4 a, U4 b) { return m ? a : b; }

inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline F4 Min(F4 a, F4 b) { return a < b ? a : b; }
inline F4 Max(F4 a, F4 b) { return a > b ? a : b; }

// Clamps to 0..1; NaN becomes 0, so nothing undefined reaches a conversion to bytes.
inline float Clamp01(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }
inline F4 Clamp01(F4 v) {
    const F4 zero = Splat<F4>(0.0f), one = Splat<F4>(1.0f);
    return v >= 0.0f ? (v <= 1.0f ? v : one) : zero;
}

inline F4 Sqrt(F4 v) {
#if defined(__SSE__)
    __m128 m;
    std::memcpy(&m, &v, sizeof m);
    m = _mm_sqrt_ps(m);
    F4 r;
    std::memcpy(&r, &m, sizeof r);
    return r;
#else
    return F4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

inline bool Any(I4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
// Lanes set in a mask.
inline int Count(I4 m) { return -(m[0] + m[1] + m[2] + m[3]); }
inline int Sum(I4 v) { return v[0] + v[1] + v[2] + v[3]; }

// Four RGBA8 texels (16 bytes) to channel vectors 0..1 and back.
inline U4 Load4(const std::uint8_t* texels) {
    U4 v;
    std::memcpy(&v, texels, sizeof v);
    return v;
}
inline void Store4(std::uint8_t* texels, U4 v) { std::memcpy(texels, &v, sizeof v); }
// Bit position of channel c (0 r .. 3 a) inside a texel read as one 32-bit word.
inline constexpr int ChannelShift(int c) { return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 8 * c : 8 * (3 - c); }
// Channel c of four texels, as integers 0..255.
inline I4 Channel(U4 texels, int c) { return (I4)((texels >> ChannelShift(c)) & 0xFFu); }
inline F4 ChannelUnit(U4 texels, int c) { return __builtin_convertvector(Channel(texels, c), F4) * (1.0f / 255.0f); }
// Packs four channel vectors (0..1, clamped here) into texels, rounding to the nearest step.
inline U4 Pack(const F4 channels[4]) {
    U4 out = U4{0, 0, 0, 0};
    for (int c = 0; c < 4; ++c) {
        const I4 bytes = __builtin_convertvector(Clamp01(channels[c]) * 255.0f + 0.5f, I4);
        out |= ((U4)bytes) << ChannelShift(c);
    }
    return out;
}

}  // namespace np::lanes
