#include "platform/paint/brush_row.h"

#include <cstring>

#include "platform/paint/paint_lanes.h"

// The span painter is inlined whole into each mode's painters, so that the one built for wider
// vector units runs all of it with them.
#define NP_BRUSH_INLINE inline __attribute__((always_inline))
// x86-64 processors with AVX2 and fused multiply-add get painters built for them, chosen when
// the game starts; the build itself targets the baseline instruction set.
#if defined(__x86_64__) && defined(__GNUC__)
#define NP_BRUSH_WIDE 1
#define NP_BRUSH_WIDE_TARGET __attribute__((target("avx2,fma,bmi,bmi2,f16c")))
#else
#define NP_BRUSH_WIDE 0
#endif

namespace np {

namespace {
constexpr float kInv255 = 1.0f / 255.0f;

// Modes for which a texel that already shows the paint stays exactly as it is under any
// strength: the blend moves it only towards the paint (a weighted mix of the two), or, for
// Erase, towards no alpha. Such texels are the bulk of what a brush passes over once a nail is
// painted, so a block of them is passed by before anything is measured.
template <PaintBlendMode Mode>
inline constexpr bool kSettles = Mode == PaintBlendMode::AlphaBlend || Mode == PaintBlendMode::Replace ||
                                 Mode == PaintBlendMode::ColorOnly || Mode == PaintBlendMode::AlphaOnly ||
                                 Mode == PaintBlendMode::Erase;

// Lanes of four texels `old` that the paint (channels 0..1, before clamping) can no longer
// change in the written channels (`channelBits`, PaintChannelBits). A colour counts as shown
// when its byte is the paint's rounded byte and the paint is not within a hair of a rounding
// boundary: every mix of texel and paint then rounds back to the same byte, whatever the
// float error of the blend.
inline lanes::I4 ShowsPaint(lanes::U4 old, const lanes::F4 paint[4], int c) {
    using lanes::F4;
    using lanes::I4;
    const F4 x = lanes::Clamp01(paint[c]) * 255.0f + 0.5f;
    const I4 target = __builtin_convertvector(x, I4);
    const F4 fraction = x - __builtin_convertvector(target, F4);
    return (I4)(lanes::Channel(old, c) == target) & (I4)(fraction > 1e-3f) & (I4)(fraction < 0.999f);
}
inline bool Writes(std::uint8_t channelBits, int c) { return (channelBits & (1u << c)) != 0; }
// Lanes whose written colour channels (r, g, b) show the paint.
inline lanes::I4 ColourShown(lanes::U4 old, const lanes::F4 paint[4], std::uint8_t channelBits) {
    lanes::I4 shown = {-1, -1, -1, -1};
    for (int c = 0; c < 3; ++c)
        if (Writes(channelBits, c)) shown &= ShowsPaint(old, paint, c);
    return shown;
}

template <PaintBlendMode Mode>
inline lanes::I4 SettledLanes(lanes::U4 old, const lanes::F4 paint[4], lanes::I4 colourShown, std::uint8_t channelBits) {
    using lanes::I4;
    if constexpr (Mode == PaintBlendMode::Erase) {
        return Writes(channelBits, 3) ? (I4)(lanes::Channel(old, 3) == 0) : I4{-1, -1, -1, -1};
    } else if constexpr (Mode == PaintBlendMode::AlphaOnly) {
        return Writes(channelBits, 3) ? ShowsPaint(old, paint, 3) : I4{-1, -1, -1, -1};
    } else if constexpr (Mode == PaintBlendMode::Replace) {
        return Writes(channelBits, 3) ? colourShown & ShowsPaint(old, paint, 3) : colourShown;
    } else if constexpr (Mode == PaintBlendMode::AlphaBlend) {
        return Writes(channelBits, 3) ? colourShown & (I4)(lanes::Channel(old, 3) == 255) : colourShown;
    } else {
        return colourShown;
    }
}

// Texels x0..x1 of row y, whose surface point at x0 is p and moves by dx per texel: four at
// a time, the rest one by one. The loop keeps everything in locals: texel stores may alias
// anything, which would otherwise make the compiler reload the brush terms after every store.
// Shortcuts: pass by texels that cannot change (see kSettles); the plain painter measures and
// blends every texel under the brush, and both leave the same texels.
template <PaintBlendMode Mode, bool Shortcuts>
NP_BRUSH_INLINE void PaintBrushSpansAs(const BrushStepTerms& k, PaintTexture::Writer& writer, const BrushRowSpan* spans,
                                       int spanCount, BrushRowTotals& counts) {
    using lanes::F4;
    using lanes::I4;
    using lanes::Splat;
    using lanes::U4;
    const SegmentTerms segment = k.segment;
    const SegmentTerms previous = k.previous;
    const FalloffTerms falloff = k.falloff;
    const bool hasPrevious = k.hasPrevious;
    const float opacity = k.opacity;
    const bool usesAlpha = k.usesAlpha;
    const std::uint32_t channels = k.channels;
    const std::uint8_t channelBits = k.channelBits;
    const float tint[4] = {k.tint[0], k.tint[1], k.tint[2], k.tint[3]};
    const std::int64_t patternStep = k.patternStepX;

    TexelCounter::Probe probes[PaintTexture::kMaxCounters];
    int deltas[PaintTexture::kMaxCounters] = {};
    const int counterCount = counts.counterCount;
    for (int c = 0; c < counterCount; ++c) probes[c] = counts.probes[c];
    int under = 0, changed = 0;

    const F4 one = Splat<F4>(1.0f), zero = Splat<F4>(0.0f);
    const F4 lane = {0.0f, 1.0f, 2.0f, 3.0f};
    const F4 r2 = k.laneRadius2, hard2 = k.laneHard2, invRadius = k.laneInvRadius, invSoft = k.laneInvSoft;
    auto strength = [&](F4 d2) {
        const F4 x = lanes::Clamp01((one - lanes::Sqrt(d2) * invRadius) * invSoft);
        F4 s = x * x * (3.0f - 2.0f * x);
        s = lanes::Select(d2 <= hard2, one, s);
        return lanes::Select(d2 < r2, s, zero);
    };
    const LaneSegment laneSegment = k.laneSegment, lanePrevious = k.lanePrevious;
    auto distance2 = [](const LaneSegment& seg, F4 px, F4 py, F4 pz) {
        const F4 vx = px - seg.ax, vy = py - seg.ay, vz = pz - seg.az;
        const F4 t = lanes::Clamp01((vx * seg.abx + vy * seg.aby + vz * seg.abz) * seg.invLength2);
        const F4 ex = vx - t * seg.abx, ey = vy - t * seg.aby, ez = vz - t * seg.abz;
        return ex * ex + ey * ey + ez * ez;
    };
    // Lanes past x1 are masked off; they still read and write back their four bytes unchanged,
    // so blocks stop short of the texture's right edge, where the rest goes one by one.
    const I4 laneIndex = {0, 1, 2, 3};
    const int rowWidth = writer.width();
    for (int span = 0; span < spanCount; ++span) {
    const int y = spans[span].y, x0 = spans[span].x0, x1 = spans[span].x1;
    glm::vec3 p = spans[span].p;
    const glm::vec3 step = spans[span].dx;
    const std::uint8_t* patternRow = spans[span].patternRow;
    std::uint8_t* row = writer.row(y);
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(rowWidth);
    int rowChanged = 0, minX = x1 + 1, maxX = x0 - 1;

    // --- Four texels at a time ----------------------------------------------------------
    int x = x0;
    for (; x <= x1 && x + 3 < rowWidth; x += 4) {
        std::uint8_t* texels = row + static_cast<std::size_t>(x) * 4;
        const U4 old = lanes::Load4(texels);
        const I4 inSpan = laneIndex <= x1 - x;
        F4 paint[4];
        if (patternRow) {
            U4 pv;
            for (int l = 0; l < 4; ++l) {
                std::uint32_t texel;
                std::memcpy(&texel, patternRow + ((static_cast<std::int64_t>(x + l) * patternStep) >> 16) * 4, 4);
                pv[l] = texel;
            }
            for (int c = 0; c < 4; ++c) paint[c] = lanes::ChannelUnit(pv, c) * tint[c];
        } else {
            for (int c = 0; c < 4; ++c) paint[c] = Splat<F4>(tint[c]);
        }
        I4 colourShown = {0, 0, 0, 0};
        if constexpr (Shortcuts && kSettles<Mode>) {
            // Already showing the paint: nothing the brush does here can change them.
            if constexpr (Mode != PaintBlendMode::Erase && Mode != PaintBlendMode::AlphaOnly)
                colourShown = ColourShown(old, paint, channelBits);
            if (!lanes::Any(inSpan & ~SettledLanes<Mode>(old, paint, colourShown, channelBits))) continue;
        }
        const glm::vec3 base = p + step * static_cast<float>(x - x0);
        const F4 px = base.x + lane * step.x, py = base.y + lane * step.y, pz = base.z + lane * step.z;
        const F4 d2 = distance2(laneSegment, px, py, pz);
        const I4 inside = (d2 < r2) & inSpan;
        if (!lanes::Any(inside)) continue;
        under += lanes::Count(inside);
        const F4 alphaScale = usesAlpha ? lanes::Clamp01(paint[3]) : one;
        F4 weight = lanes::Select(inside, strength(d2) * opacity * alphaScale, zero);
        if (hasPrevious) {
            const F4 before = strength(distance2(lanePrevious, px, py, pz)) * opacity * alphaScale;
            weight =
                lanes::Select(weight > before, (weight - before) / lanes::Max(one - before, Splat<F4>(1e-6f)), zero);
        }
        const I4 go = weight > 0.0f;
        if (!lanes::Any(go)) continue;
        if constexpr (Shortcuts && Mode == PaintBlendMode::AlphaBlend) {
            // Laid over a texel that nearly shows the paint already (the rim of earlier strokes,
            // a step short of the paint's colour or alpha), this little strength moves no
            // channel by half a step: the texel stays as it is, so the blend is not worked out.
            const F4 w = lanes::Clamp01(weight);
            const F4 alpha = __builtin_convertvector(lanes::Channel(old, 3), F4);
            const F4 a = w + alpha * (1.0f / 255.0f) * (one - w);
            const F4 share = w / lanes::Max(a, Splat<F4>(1e-20f));  // how far the colour moves
            I4 still = Writes(channelBits, 3) ? (I4)(w * (255.0f - alpha) < 0.49f) : I4{-1, -1, -1, -1};
            for (int c = 0; c < 3; ++c) {
                if (!Writes(channelBits, c)) continue;
                // Unclamped: a paint beyond the range moves the texel at least this far.
                const F4 gap = paint[c] * 255.0f - __builtin_convertvector(lanes::Channel(old, c), F4);
                still &= (I4)(lanes::Max(gap, -gap) * share < 0.49f);
            }
            if (!lanes::Any(go & ~still)) continue;
        }
        const F4 dst[4] = {lanes::ChannelUnit(old, 0), lanes::ChannelUnit(old, 1), lanes::ChannelUnit(old, 2),
                           lanes::ChannelUnit(old, 3)};
        F4 blended[4];
        BlendChannels<Mode, F4>(dst, paint, lanes::Clamp01(weight), blended);
        const U4 packed = (lanes::Pack(blended) & channels) | (old & ~channels);
        const U4 result = lanes::Select(go, packed, old);
        const I4 differs = (I4)(result != old);
        if (!lanes::Any(differs)) continue;
        const std::size_t index = rowStart + static_cast<std::size_t>(x);
        for (int c = 0; c < counterCount; ++c) {
            const TexelCounter::Probe& probe = probes[c];
            const I4 before = lanes::Channel(old, probe.channel), after = lanes::Channel(result, probe.channel);
            const I4 passedBefore = probe.above ? (I4)(before > probe.cut) : (I4)(before < probe.cut);
            const I4 passesNow = probe.above ? (I4)(after > probe.cut) : (I4)(after < probe.cut);
            I4 counted = differs;
            if (probe.mask) {
                const I4 m = {probe.mask[index], probe.mask[index + 1], probe.mask[index + 2], probe.mask[index + 3]};
                counted &= (I4)(m != 0);
            }
            deltas[c] += lanes::Sum((passedBefore - passesNow) & counted);  // masks are -1 for true
        }
        lanes::Store4(texels, result);
        rowChanged += lanes::Count(differs);
        for (int l = 0; l < 4; ++l) {
            if (!differs[l]) continue;
            minX = std::min(minX, x + l);
            maxX = std::max(maxX, x + l);
        }
    }

    // --- The rest one by one ----------------------------------------------------------
    for (p += step * static_cast<float>(x - x0); x <= x1; ++x, p += step) {
        const float d2 = segment.Distance2(p);
        if (d2 >= falloff.radius2) continue;
        ++under;
        float paint[4] = {tint[0], tint[1], tint[2], tint[3]};
        if (patternRow) {
            const std::uint8_t* s = patternRow + ((static_cast<std::int64_t>(x) * patternStep) >> 16) * 4;
            for (int c = 0; c < 4; ++c) paint[c] *= s[c] * kInv255;
        }
        const float alphaScale = usesAlpha ? lanes::Clamp01(paint[3]) : 1.0f;
        float weight = falloff.Strength(d2) * opacity * alphaScale;
        if (hasPrevious) {
            // Strength the previous piece already gave this texel: add only what is missing,
            // so that the two pieces together give the stronger of the two.
            const float before = falloff.Strength(previous.Distance2(p)) * opacity * alphaScale;
            if (weight <= before) continue;
            weight = (weight - before) / std::max(1.0f - before, 1e-6f);
        }
        if (!(weight > 0.0f)) continue;
        std::uint8_t* texel = row + static_cast<std::size_t>(x) * 4;
        std::uint8_t out[4];
        BlendTexelAs<Mode>(channels, texel, paint, weight, out);
        if (std::memcmp(texel, out, 4) == 0) continue;
        const std::size_t index = rowStart + static_cast<std::size_t>(x);
        for (int c = 0; c < counterCount; ++c) {
            const TexelCounter::Probe& probe = probes[c];
            if (probe.mask && !probe.mask[index]) continue;
            deltas[c] += static_cast<int>(probe.Passes(out)) - static_cast<int>(probe.Passes(texel));
        }
        std::memcpy(texel, out, 4);
        ++rowChanged;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    writer.NoteChanged(minX, y, maxX, y, rowChanged);
    changed += rowChanged;
    }
    for (int c = 0; c < counterCount; ++c) counts.deltas[c] += deltas[c];
    counts.under += under;
    counts.changed += changed;
}

}  // namespace

BrushStepTerms::BrushStepTerms(const PaintStroke& stroke, const Texture* patternTexture, int textureWidth)
    : segment(stroke.segment),
      previous(stroke.previous ? *stroke.previous : stroke.segment),
      hasPrevious(stroke.previous.has_value()),
      falloff(stroke.brush),
      opacity(std::min(stroke.brush.opacity, 1.0f)),
      usesAlpha(PaintBlendUsesPaintAlpha(stroke.brush.blend.mode)),
      tint{stroke.brush.color.r, stroke.brush.color.g, stroke.brush.color.b, stroke.brush.color.a},
      channels(ChannelWordMask(stroke.brush.blend.channels)),
      channelBits(stroke.brush.blend.channels),
      pattern(patternTexture ? patternTexture->pixels().data() : nullptr),
      patternWidth(patternTexture ? patternTexture->width() : 0),
      patternStepX(patternTexture && textureWidth > 0
                       ? (static_cast<std::int64_t>(patternTexture->width()) << 16) / textureWidth
                       : 0),
      laneSegment(segment),
      lanePrevious(previous),
      laneRadius2(lanes::Splat<lanes::F4>(falloff.radius2)),
      laneHard2(lanes::Splat<lanes::F4>(falloff.hard2)),
      laneInvRadius(lanes::Splat<lanes::F4>(falloff.invRadius)),
      laneInvSoft(lanes::Splat<lanes::F4>(falloff.invSoft)) {}

namespace {

// Each mode's painters: the plain one, the fast one for the baseline instruction set and, where
// the compiler can make it, the fast one for wider vector units.
template <PaintBlendMode Mode>
void PaintPlain(const BrushStepTerms& k, PaintTexture::Writer& writer, const BrushRowSpan* spans, int count,
                BrushRowTotals& totals) {
    PaintBrushSpansAs<Mode, false>(k, writer, spans, count, totals);
}
template <PaintBlendMode Mode>
void PaintFast(const BrushStepTerms& k, PaintTexture::Writer& writer, const BrushRowSpan* spans, int count,
               BrushRowTotals& totals) {
    PaintBrushSpansAs<Mode, true>(k, writer, spans, count, totals);
}
#if NP_BRUSH_WIDE
template <PaintBlendMode Mode>
NP_BRUSH_WIDE_TARGET void PaintFastWide(const BrushStepTerms& k, PaintTexture::Writer& writer,
                                        const BrushRowSpan* spans, int count, BrushRowTotals& totals) {
    PaintBrushSpansAs<Mode, true>(k, writer, spans, count, totals);
}
#endif

bool ProcessorHasWideVectors() {
#if NP_BRUSH_WIDE
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("f16c");
#else
    return false;
#endif
}

BrushPath g_path = BrushPath::Fast;

template <PaintBlendMode Mode>
BrushSpansFn PainterOf() {
    if (g_path == BrushPath::Plain) return &PaintPlain<Mode>;
#if NP_BRUSH_WIDE
    static const bool wide = ProcessorHasWideVectors();
    if (wide) return &PaintFastWide<Mode>;
#endif
    return &PaintFast<Mode>;
}
}  // namespace

void UseBrushPath(BrushPath path) { g_path = path; }
BrushPath CurrentBrushPath() { return g_path; }

BrushSpansFn BrushSpansFor(PaintBlendMode mode) {
    switch (mode) {
        case PaintBlendMode::AlphaBlend:
            return PainterOf<PaintBlendMode::AlphaBlend>();
        case PaintBlendMode::Additive:
            return PainterOf<PaintBlendMode::Additive>();
        case PaintBlendMode::Subtractive:
            return PainterOf<PaintBlendMode::Subtractive>();
        case PaintBlendMode::Multiply:
            return PainterOf<PaintBlendMode::Multiply>();
        case PaintBlendMode::Darken:
            return PainterOf<PaintBlendMode::Darken>();
        case PaintBlendMode::Lighten:
            return PainterOf<PaintBlendMode::Lighten>();
        case PaintBlendMode::ColorOnly:
            return PainterOf<PaintBlendMode::ColorOnly>();
        case PaintBlendMode::Replace:
            return PainterOf<PaintBlendMode::Replace>();
        case PaintBlendMode::AlphaOnly:
            return PainterOf<PaintBlendMode::AlphaOnly>();
        case PaintBlendMode::Erase:
            return PainterOf<PaintBlendMode::Erase>();
    }
    return nullptr;
}

}  // namespace np
