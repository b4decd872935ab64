#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/paint/paint_blend.h"
#include "platform/paint/paint_lanes.h"
#include "platform/paint/paint_stroke.h"
#include "platform/paint/paint_texture.h"

namespace np {

// The inner loop of the brush: the rows of texels of a step, measured against the stroke's
// capsule and blended. Used by PaintSurface; kept apart because it is the hot part.

// Distance-squared terms of a segment, prepared once per step.
struct SegmentTerms {
    glm::vec3 a{0.0f};
    glm::vec3 ab{0.0f};
    float length2 = 0.0f;
    float invLength2 = 0.0f;

    explicit SegmentTerms(const PaintSegment& s) : a(s.from), ab(s.to - s.from) {
        length2 = glm::dot(ab, ab);
        invLength2 = length2 > 0.0f ? 1.0f / length2 : 0.0f;
    }
    float Distance2(const glm::vec3& p) const {
        const glm::vec3 v = p - a;
        const float t = std::clamp(glm::dot(v, ab) * invLength2, 0.0f, 1.0f);
        const glm::vec3 d = v - ab * t;
        return glm::dot(d, d);
    }
};

// Brush strength from a squared distance, without a square root inside the hard core.
// Matches BrushFalloff.
struct FalloffTerms {
    float radius2;
    float hard2;
    float invRadius;
    float hardness;
    float invSoft;  // 1 / (1 - hardness), for the fading rim

    explicit FalloffTerms(const PaintBrush& b)
        : radius2(b.radius * b.radius),
          hard2(std::clamp(b.hardness, 0.0f, 1.0f) * std::clamp(b.hardness, 0.0f, 1.0f) * b.radius * b.radius),
          invRadius(1.0f / b.radius),
          hardness(std::clamp(b.hardness, 0.0f, 1.0f)),
          invSoft(hardness < 1.0f ? 1.0f / (1.0f - hardness) : 0.0f) {}
    float Strength(float d2) const {
        if (d2 >= radius2) return 0.0f;
        if (d2 <= hard2) return 1.0f;
        const float x = (1.0f - std::sqrt(d2) * invRadius) * invSoft;
        return x * x * (3.0f - 2.0f * x);
    }
};

// Segment terms spread over four lanes.
struct LaneSegment {
    lanes::F4 ax, ay, az, abx, aby, abz, invLength2;
    explicit LaneSegment(const SegmentTerms& s)
        : ax(lanes::Splat<lanes::F4>(s.a.x)),
          ay(lanes::Splat<lanes::F4>(s.a.y)),
          az(lanes::Splat<lanes::F4>(s.a.z)),
          abx(lanes::Splat<lanes::F4>(s.ab.x)),
          aby(lanes::Splat<lanes::F4>(s.ab.y)),
          abz(lanes::Splat<lanes::F4>(s.ab.z)),
          invLength2(lanes::Splat<lanes::F4>(s.invLength2)) {}
};

// Everything one step needs per texel, fixed for the whole step; the lane forms are made
// once here because a step paints hundreds of short rows.
struct BrushStepTerms {
    BrushStepTerms(const PaintStroke& stroke, const Texture* pattern, int textureWidth);

    SegmentTerms segment;
    SegmentTerms previous;  // the segment itself when there is none
    bool hasPrevious;
    FalloffTerms falloff;
    float opacity;
    bool usesAlpha;
    float tint[4];
    std::uint32_t channels;  // ChannelWordMask
    std::uint8_t channelBits;  // PaintChannelBits
    const std::uint8_t* pattern;
    int patternWidth;
    std::int64_t patternStepX;  // pattern columns per texel, 16.16 fixed point

    LaneSegment laneSegment;
    LaneSegment lanePrevious;
    lanes::F4 laneRadius2, laneHard2, laneInvRadius, laneInvSoft;
};

// What the rows of one step add up, and the counters they keep (read once per step).
struct BrushRowTotals {
    int under = 0;
    int changed = 0;
    int counterCount = 0;
    TexelCounter::Probe probes[PaintTexture::kMaxCounters];
    int deltas[PaintTexture::kMaxCounters] = {};
};

// One row of texels of one triangle that a step paints: texels x0..x1 of row y; `p` is the
// surface point (world space) of texel x0's centre and `dx` the step to the next texel;
// `patternRow` the row of the pattern texture to sample, or none.
struct BrushRowSpan {
    int y = 0, x0 = 0, x1 = -1;
    glm::vec3 p{0.0f};
    glm::vec3 dx{0.0f};
    const std::uint8_t* patternRow = nullptr;
};

// Paints every span of one step (they never share a texel), with the step's terms set up once.
using BrushSpansFn = void (*)(const BrushStepTerms&, PaintTexture::Writer&, const BrushRowSpan* spans, int count,
                              BrushRowTotals& totals);
// The span painter of a blend mode (each mode has its own loop), on the path in use.
BrushSpansFn BrushSpansFor(PaintBlendMode mode);

// Which painters steps use. The fast ones (the default) pass by texels that cannot change and,
// on processors with AVX2, use the wider vector units; the plain ones measure and blend every
// texel under the brush with the baseline instruction set. Both paint the same texels; tests
// compare them.
enum class BrushPath { Plain, Fast };
void UseBrushPath(BrushPath path);
BrushPath CurrentBrushPath();

}  // namespace np
