#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/paint/paint_lanes.h"
#include "platform/render/texture.h"

namespace np {

// How paint combines with the texel under it. The numbers are the authored indices (tool
// templates and the fill rule of the polish name modes by number), so they never change:
//   0 AlphaBlend  paint laid over what is there by its strength ("over"; alpha accumulates)
//   1 Additive    colour added, alpha laid on as by AlphaBlend
//   2 Subtractive colour subtracted, alpha laid on
//   3 Multiply    colour multiplied, alpha laid on
//   4 Darken      the darker of paint and texel per channel, alpha laid on
//   5 Lighten     the lighter of paint and texel per channel, alpha laid on
//   6 ColorOnly   colour moves towards the paint, alpha kept (recolours existing paint)
//   7 Replace     all four channels move towards the paint, alpha included, so a clear paint
//                 clears; the paint's alpha is a target, not a strength
//   8 AlphaOnly   only alpha moves towards the paint's alpha
//   9 Erase       alpha falls by the strength (times the paint's alpha), colour kept
enum class PaintBlendMode : int {
    AlphaBlend = 0,
    Additive = 1,
    Subtractive = 2,
    Multiply = 3,
    Darken = 4,
    Lighten = 5,
    ColorOnly = 6,
    Replace = 7,
    AlphaOnly = 8,
    Erase = 9,
};
inline constexpr int kPaintBlendModeCount = 10;

// Which channels a blend writes (the others keep the texel's value).
enum PaintChannelBits : std::uint8_t {
    kPaintChannelR = 1,
    kPaintChannelG = 2,
    kPaintChannelB = 4,
    kPaintChannelA = 8,
    kPaintChannelsAll = 15,
};

const char* PaintBlendModeName(PaintBlendMode mode);
// The mode with that authored index, or none for an index outside 0..9.
std::optional<PaintBlendMode> PaintBlendModeFromIndex(int index);
// True for the modes whose strength is scaled by the paint's alpha (all but Replace and
// AlphaOnly, which move towards the paint's alpha instead).
bool PaintBlendUsesPaintAlpha(PaintBlendMode mode);

// A blend mode with the channels it writes and an optional pattern: with a texture, the paint
// colour at a texel is the texture's texel at the same texture coordinates (nearest, repeated)
// tinted by the brush colour, so a white brush paints the texture as it is. The texture can
// be swapped (a new polish colour) while the rest of the mode stays.
struct PaintBlend {
    PaintBlendMode mode = PaintBlendMode::AlphaBlend;
    std::uint8_t channels = kPaintChannelsAll;
    std::shared_ptr<const Texture> texture;

    int index() const { return static_cast<int>(mode); }
    void SetTexture(std::shared_ptr<const Texture> pattern) { texture = std::move(pattern); }
};

// One texel of paint applied to one texel of a texture. `paint` is the paint colour with
// channels 0..1, `weight` the strength 0..1 at this texel with the opacity folded in and, for
// the modes that use it, the paint's alpha (see PaintBlendUsesPaintAlpha). Applying weight a
// then weight b with the same paint gives the same texel as applying 1-(1-a)(1-b) once for
// AlphaBlend, ColorOnly, Replace, AlphaOnly and Erase (up to rounding); strokes rely on it.
void BlendTexel(PaintBlendMode mode, std::uint8_t channels, const std::uint8_t dst[4], const float paint[4],
                float weight, std::uint8_t out[4]);

// The channel arithmetic of each mode on channels 0..1, for one texel (F = float) or four
// (F = lanes::F4). `d` is the texel, `p` the paint, `w` the strength; writes `r`.
template <PaintBlendMode Mode, class F>
inline void BlendChannels(const F d[4], const F p[4], F w, F r[4]) {
    using lanes::Max;
    using lanes::Min;
    using lanes::Select;
    using lanes::Splat;
    const F one = Splat<F>(1.0f);
    for (int c = 0; c < 4; ++c) r[c] = d[c];
    // Alpha as laid on by the arithmetic modes: the paint covers `w` of what is left.
    const F laidAlpha = d[3] + w * (one - d[3]);
    auto lerp = [](F a, F b, F t) { return a + (b - a) * t; };
    if constexpr (Mode == PaintBlendMode::AlphaBlend) {
        // Straight-alpha "over": the colour is the coverage-weighted mix of paint and texel.
        const F keep = d[3] * (one - w);
        const F a = w + keep;
        const F inv = one / Max(a, Splat<F>(1e-20f));  // a is 0 only with nothing to mix
        for (int c = 0; c < 3; ++c) r[c] = Select(a > 0.0f, (p[c] * w + d[c] * keep) * inv, d[c]);
        r[3] = a;
    } else if constexpr (Mode == PaintBlendMode::Additive) {
        for (int c = 0; c < 3; ++c) r[c] = lerp(d[c], Min(d[c] + p[c], one), w);
        r[3] = laidAlpha;
    } else if constexpr (Mode == PaintBlendMode::Subtractive) {
        for (int c = 0; c < 3; ++c) r[c] = lerp(d[c], Max(d[c] - p[c], Splat<F>(0.0f)), w);
        r[3] = laidAlpha;
    } else if constexpr (Mode == PaintBlendMode::Multiply) {
        for (int c = 0; c < 3; ++c) r[c] = lerp(d[c], d[c] * p[c], w);
        r[3] = laidAlpha;
    } else if constexpr (Mode == PaintBlendMode::Darken) {
        for (int c = 0; c < 3; ++c) r[c] = lerp(d[c], Min(d[c], p[c]), w);
        r[3] = laidAlpha;
    } else if constexpr (Mode == PaintBlendMode::Lighten) {
        for (int c = 0; c < 3; ++c) r[c] = lerp(d[c], Max(d[c], p[c]), w);
        r[3] = laidAlpha;
    } else if constexpr (Mode == PaintBlendMode::ColorOnly) {
        for (int c = 0; c < 3; ++c) r[c] = lerp(d[c], p[c], w);
    } else if constexpr (Mode == PaintBlendMode::Replace) {
        for (int c = 0; c < 4; ++c) r[c] = lerp(d[c], p[c], w);
    } else if constexpr (Mode == PaintBlendMode::AlphaOnly) {
        r[3] = lerp(d[3], p[3], w);
    } else {
        static_assert(Mode == PaintBlendMode::Erase);
        r[3] = d[3] * (one - w);
    }
}

// Bytes of the channels a blend writes, as a mask over a texel read as one 32-bit word.
inline std::uint32_t ChannelWordMask(std::uint8_t channels) {
    std::uint32_t mask = 0;
    for (int c = 0; c < 4; ++c) {
        if (channels & (1u << c)) mask |= 0xFFu << lanes::ChannelShift(c);
    }
    return mask;
}

// One texel with the mode fixed at compile time. `channelMask` is ChannelWordMask of the
// channels written.
template <PaintBlendMode Mode>
inline void BlendTexelAs(std::uint32_t channelMask, const std::uint8_t dst[4], const float paint[4], float weight,
                         std::uint8_t out[4]) {
    constexpr float kUnit = 1.0f / 255.0f;
    const float d[4] = {dst[0] * kUnit, dst[1] * kUnit, dst[2] * kUnit, dst[3] * kUnit};
    float r[4];
    BlendChannels<Mode, float>(d, paint, lanes::Clamp01(weight), r);
    std::uint8_t bytes[4];
    for (int c = 0; c < 4; ++c)
        bytes[c] = static_cast<std::uint8_t>(static_cast<int>(lanes::Clamp01(r[c]) * 255.0f + 0.5f));
    std::uint32_t blended, old;
    std::memcpy(&blended, bytes, 4);
    std::memcpy(&old, dst, 4);
    const std::uint32_t result = (blended & channelMask) | (old & ~channelMask);
    std::memcpy(out, &result, 4);
}

}  // namespace np
