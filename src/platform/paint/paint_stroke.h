#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/paint/paint_blend.h"

namespace np {

// What a brush paints with. The radius is in world units; hardness is the share of the radius
// painted at full strength, the rest fading smoothly to nothing at the rim (1: a hard disc,
// 0: strongest only at the centre). Opacity scales the strength everywhere.
struct PaintBrush {
    Color color = Color::White();
    float radius = 0.1f;
    float hardness = 1.0f;
    float opacity = 1.0f;
    PaintBlend blend;

    friend bool operator==(const PaintBrush& a, const PaintBrush& b) {
        return a.color == b.color && a.radius == b.radius && a.hardness == b.hardness && a.opacity == b.opacity &&
               a.blend.mode == b.blend.mode && a.blend.channels == b.blend.channels &&
               a.blend.texture == b.blend.texture;
    }
};

// A straight piece of a stroke in world space; from == to is a single dab (a sphere).
struct PaintSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

// One paint step: the capsule of the brush's radius round `segment`. `previous` is the piece
// the step before painted with the same brush; texels it already reached get only the
// strength they still lack, so consecutive pieces of one stroke join without darker beads at
// the joints and a tool held still adds nothing.
struct PaintStroke {
    PaintSegment segment;
    std::optional<PaintSegment> previous;
    PaintBrush brush;
};

// Strength 0..1 of a brush of `hardness` at `distance` / radius (0 at the centre, 1 at the rim).
inline float BrushFalloff(float distanceOverRadius, float hardness) {
    const float h = std::clamp(hardness, 0.0f, 1.0f);
    if (distanceOverRadius >= 1.0f) return 0.0f;
    if (distanceOverRadius <= h) return 1.0f;
    const float x = (1.0f - distanceOverRadius) / (1.0f - h);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace np
