/*
 * Paints one texture row of a brush stroke: each texel's surface point is measured against the
 * stroke segment, the distance becomes a falloff weight, and the paint is blended in by that
 * weight. BrushStepTerms works out beforehand what stays the same across texels, and BrushRowFor
 * picks the row function compiled for the blend mode. The row function has a four-lane loop and a
 * one-texel loop that follow the same steps, so a change to one must be matched in the other. Both
 * also keep running texel counters up to date and report the changed range to the writer.
 */
#include "platform/paint/brush_row.h"

#include <cstring>

#include "platform/paint/paint_lanes.h"

namespace np {

namespace {
constexpr float kInv255 = 1.0f / 255.0f;

// Texels x0..x1 of row y, whose surface point at x0 is p and moves by dx per texel: four at
// a time, the rest one by one. The loop keeps everything in locals: texel stores may alias
// anything, which would otherwise make the compiler reload the brush terms after every store.
template <PaintBlendMode Mode>
void PaintBrushRowAs(const BrushStepTerms& k, PaintTexture::Writer& writer, int y, int x0, int x1, glm::vec3 p,
                     const glm::vec3& dx, const std::uint8_t* patternRow, BrushRowTotals& counts) {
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
    const float tint[4] = {k.tint[0], k.tint[1], k.tint[2], k.tint[3]};
    const std::int64_t patternStep = k.patternStepX;
    const glm::vec3 step = dx;

    // Probes are copied and deltas gathered locally for the same reason, then added to counts once
    // at the end of the row.
    TexelCounter::Probe probes[PaintTexture::kMaxCounters];
    int deltas[PaintTexture::kMaxCounters] = {};
    const int counterCount = counts.counterCount;
    for (int c = 0; c < counterCount; ++c) probes[c] = counts.probes[c];
    std::uint8_t* row = writer.row(y);
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(writer.width());
    // minX and maxX start as an inverted, empty range, so the first changed texel sets both
    // through min and max.
    int under = 0, changed = 0, minX = x1 + 1, maxX = x0 - 1;

    // --- Four texels at a time ----------------------------------------------------------
    const F4 one = Splat<F4>(1.0f), zero = Splat<F4>(0.0f);
    const F4 lane = {0.0f, 1.0f, 2.0f, 3.0f};
    const F4 r2 = k.laneRadius2, hard2 = k.laneHard2, invRadius = k.laneInvRadius, invSoft = k.laneInvSoft;
    // Smoothstep falloff from squared distance. With invRadius 0.1 and invSoft 2, a distance of 8
    // gives x = (1 - 0.8) * 2 = 0.4 and a strength of 0.16 * 2.2 = 0.352. The two selects then
    // force exactly 1 in the hard core and exactly 0 from the radius outwards.
    auto strength = [&](F4 d2) {
        const F4 x = lanes::Clamp01((one - lanes::Sqrt(d2) * invRadius) * invSoft);
        F4 s = x * x * (3.0f - 2.0f * x);
        s = lanes::Select(d2 <= hard2, one, s);
        return lanes::Select(d2 < r2, s, zero);
    };
    const LaneSegment laneSegment = k.laneSegment, lanePrevious = k.lanePrevious;
    // Squared distance to the nearest point of the segment; clamping t rounds off the ends. From
    // (0,0,0) to (10,0,0) with invLength2 0.01, the point (13,4,0) has t = 1.3, clamped to 1,
    // which leaves (3,4,0) and 25.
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
    int x = x0;
    // With x0 = 0 and x1 = 5, a row 8 wide takes two blocks, the second with lanes 2 and 3 masked
    // off. A row 6 wide takes one block and leaves texels 4 and 5 to the loop below. Neither loop
    // clips, so x0 and x1 must already lie inside the row.
    for (; x <= x1 && x + 3 < rowWidth; x += 4) {
        // Computed from the row start for each block, so rounding errors do not add up from block
        // to block.
        const glm::vec3 base = p + step * static_cast<float>(x - x0);
        const F4 px = base.x + lane * step.x, py = base.y + lane * step.y, pz = base.z + lane * step.z;
        const F4 d2 = distance2(laneSegment, px, py, pz);
        const I4 inside = (d2 < r2) & (laneIndex <= x1 - x);
        if (!lanes::Any(inside)) continue;
        // Counts texels within the radius, whether or not the paint ends up changing them.
        under += lanes::Count(inside);
        F4 paint[4];
        if (patternRow) {
            U4 pv;
            for (int l = 0; l < 4; ++l) {
                std::uint32_t texel;
                // The pattern column is a 16.16 fixed-point product. With a step of 16384, a
                // quarter of a column, x = 6 gives 98304 >> 16 = 1. memcpy reads the four bytes
                // without needing alignment.
                std::memcpy(&texel, patternRow + ((static_cast<std::int64_t>(x + l) * patternStep) >> 16) * 4, 4);
                pv[l] = texel;
            }
            for (int c = 0; c < 4; ++c) paint[c] = lanes::ChannelUnit(pv, c) * tint[c];
        } else {
            for (int c = 0; c < 4; ++c) paint[c] = Splat<F4>(tint[c]);
        }
        const F4 alphaScale = usesAlpha ? lanes::Clamp01(paint[3]) : one;
        F4 weight = lanes::Select(inside, strength(d2) * opacity * alphaScale, zero);
        if (hasPrevious) {
            const F4 before = strength(distance2(lanePrevious, px, py, pz)) * opacity * alphaScale;
            // With 0.5 already given and 0.8 wanted, the weight is 0.3 / 0.5 = 0.6, and a plain
            // blend then reaches 0.5 + 0.5 * 0.6 = 0.8. The division runs in every lane, even
            // those the select discards, so the floor of 1e-6 keeps it from dividing by zero where
            // before is 1.
            weight =
                lanes::Select(weight > before, (weight - before) / lanes::Max(one - before, Splat<F4>(1e-6f)), zero);
        }
        const I4 go = weight > 0.0f;
        if (!lanes::Any(go)) continue;
        std::uint8_t* texels = row + static_cast<std::size_t>(x) * 4;
        const U4 old = lanes::Load4(texels);
        const F4 dst[4] = {lanes::ChannelUnit(old, 0), lanes::ChannelUnit(old, 1), lanes::ChannelUnit(old, 2),
                           lanes::ChannelUnit(old, 3)};
        F4 blended[4];
        BlendChannels<Mode, F4>(dst, paint, lanes::Clamp01(weight), blended);
        // Channels outside the mask keep their old bits, whatever the blend produced for them.
        const U4 packed = (lanes::Pack(blended) & channels) | (old & ~channels);
        // Lanes without weight take the old word itself, not a blended and repacked copy, so
        // masked texels are written back bit for bit.
        const U4 result = lanes::Select(go, packed, old);
        // Compares the stored bytes, so a blend too weak to move any channel by one step counts as
        // no change.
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
                // Reads four mask entries even when some lanes are masked off; the loop bound
                // keeps them within the row.
                const I4 m = {probe.mask[index], probe.mask[index + 1], probe.mask[index + 2], probe.mask[index + 3]};
                counted &= (I4)(m != 0);
            }
            // A texel that newly passes gives 0 - (-1) = +1, one that stops passing gives -1, and
            // one that stays as it was gives 0.
            deltas[c] += lanes::Sum((passedBefore - passesNow) & counted);  // masks are -1 for true
        }
        lanes::Store4(texels, result);
        changed += lanes::Count(differs);
        for (int l = 0; l < 4; ++l) {
            if (!differs[l]) continue;
            minX = std::min(minX, x + l);
            maxX = std::max(maxX, x + l);
        }
    }

    // --- The rest one by one ----------------------------------------------------------
    for (p += step * static_cast<float>(x - x0); x <= x1; ++x, p += step) {
        const float d2 = segment.Distance2(p);
        // The radius itself is outside, matching the strict d2 < r2 of the lanes.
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
        // The negated test also skips a NaN weight.
        if (!(weight > 0.0f)) continue;
        std::uint8_t* texel = row + static_cast<std::size_t>(x) * 4;
        std::uint8_t out[4];
        BlendTexelAs<Mode>(channels, texel, paint, weight, out);
        if (std::memcmp(texel, out, 4) == 0) continue;
        const std::size_t index = rowStart + static_cast<std::size_t>(x);
        for (int c = 0; c < counterCount; ++c) {
            const TexelCounter::Probe& probe = probes[c];
            if (probe.mask && !probe.mask[index]) continue;
            // Passes(texel) reads the old colour straight from the row, so this has to run before
            // the memcpy below stores the new one.
            deltas[c] += static_cast<int>(probe.Passes(out)) - static_cast<int>(probe.Passes(texel));
        }
        std::memcpy(texel, out, 4);
        ++changed;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    for (int c = 0; c < counterCount; ++c) counts.deltas[c] += deltas[c];
    writer.NoteChanged(minX, y, maxX, y, changed);
    counts.under += under;
    counts.changed += changed;
}

}  // namespace

// The lane members are splatted from segment, previous and falloff. Members are initialised in
// declaration order, so those three must stay declared ahead of them. Without a previous piece,
// previous just repeats segment and hasPrevious keeps it from being used. Opacity is capped at 1
// so that a weight cannot exceed full strength. pattern is a raw pointer into the texture's
// pixels, so the texture must outlive these terms. patternStepX is pattern columns per texel in
// 16.16: 256 columns over 1024 texels gives 16384.
BrushStepTerms::BrushStepTerms(const PaintStroke& stroke, const Texture* patternTexture, int textureWidth)
    : segment(stroke.segment),
      previous(stroke.previous ? *stroke.previous : stroke.segment),
      hasPrevious(stroke.previous.has_value()),
      falloff(stroke.brush),
      opacity(std::min(stroke.brush.opacity, 1.0f)),
      usesAlpha(PaintBlendUsesPaintAlpha(stroke.brush.blend.mode)),
      tint{stroke.brush.color.r, stroke.brush.color.g, stroke.brush.color.b, stroke.brush.color.a},
      channels(ChannelWordMask(stroke.brush.blend.channels)),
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

// Choosing the instantiation here keeps the mode switch out of the texel loops. A new blend mode
// needs its own case; a value matching none yields nullptr, which must not be called.
BrushRowFn BrushRowFor(PaintBlendMode mode) {
    switch (mode) {
        case PaintBlendMode::AlphaBlend:
            return &PaintBrushRowAs<PaintBlendMode::AlphaBlend>;
        case PaintBlendMode::Additive:
            return &PaintBrushRowAs<PaintBlendMode::Additive>;
        case PaintBlendMode::Subtractive:
            return &PaintBrushRowAs<PaintBlendMode::Subtractive>;
        case PaintBlendMode::Multiply:
            return &PaintBrushRowAs<PaintBlendMode::Multiply>;
        case PaintBlendMode::Darken:
            return &PaintBrushRowAs<PaintBlendMode::Darken>;
        case PaintBlendMode::Lighten:
            return &PaintBrushRowAs<PaintBlendMode::Lighten>;
        case PaintBlendMode::ColorOnly:
            return &PaintBrushRowAs<PaintBlendMode::ColorOnly>;
        case PaintBlendMode::Replace:
            return &PaintBrushRowAs<PaintBlendMode::Replace>;
        case PaintBlendMode::AlphaOnly:
            return &PaintBrushRowAs<PaintBlendMode::AlphaOnly>;
        case PaintBlendMode::Erase:
            return &PaintBrushRowAs<PaintBlendMode::Erase>;
    }
    return nullptr;
}
}  // namespace np
