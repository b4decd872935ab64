/*
 * Builds meshes from flat outlines: slabs with a rounded rim, filled one-sided planes, and also
 * plain grids. The outline functions give points with a matching normal each, and the mesh
 * functions sample them in callbacks passed to MeshBuilder's AddGrid, which turn the grid
 * parameters back into outline indices. A slab depends on the normals as much as on the points, as
 * it moves the points inwards along them for the caps and out again for the rim.
 */
#include "platform/render/procedural/extrusion.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural/mesh_builder.h"

namespace np {

namespace {
constexpr float kPi = 3.14159265358979f;

glm::vec2 SafeNormalize(glm::vec2 v, glm::vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

struct Box2 {
    glm::vec2 lo, hi;
};
Box2 BoundsOf(const Outline2D& o) {
    // The box starts inverted so that the first point sets both corners.
    Box2 b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2& p : o.points) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}
// The floor on the extent avoids a division by zero for an outline that is flat along one axis.
glm::vec2 CapUV(const Box2& box, glm::vec2 p) { return (p - box.lo) / glm::max(box.hi - box.lo, glm::vec2(1e-6f)); }

// The mean of the points, not the centre of area, so closely spaced points pull it towards them.
// For a convex outline it still lies inside, and the rings of AddCap cannot fold over.
glm::vec2 Centroid(const Outline2D& o) {
    glm::vec2 c(0.0f);
    for (const glm::vec2& p : o.points) c += p;
    return o.points.empty() ? c : c / static_cast<float>(o.points.size());
}

// Concentric rings from the centre out to `ring` (points of the outline moved inwards).
void AddCap(MeshBuilder& b, const std::vector<glm::vec2>& ring, glm::vec2 centre, float y, float ny, int rings,
            const Box2& box) {
    const int n = static_cast<int>(ring.size());
    rings = std::max(1, rings);
    b.AddGrid(n, rings, [&](float u, float v) {
        // Rounding recovers the point index in spite of float error, and the modulo closes the
        // ring: with 8 points, u = 0.375 gives point 3 and u = 1 gives point 0 again.
        const glm::vec2 edge = ring[static_cast<std::size_t>(std::lround(u * n)) % static_cast<std::size_t>(n)];
        // At v = 0 the whole row falls on the centre, at v = 1 it is the ring itself.
        const glm::vec2 p = centre + (edge - centre) * v;
        return SurfacePoint{{p.x, y, p.y}, {0.0f, ny, 0.0f}, CapUV(box, p)};
    });
}
}  // namespace

Outline2D SuperellipseOutline(glm::vec2 halfSize, float exponent, int points) {
    Outline2D o;
    points = std::max(8, points);
    const float n = std::max(exponent, 0.5f);
    for (int i = 0; i < points; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / points;
        const float c = std::cos(t), s = std::sin(t);
        // A negative base with a fractional exponent gives NaN, so the magnitude is raised and the
        // sign put back. For n = 4 at 45 degrees, 0.707 becomes 0.707^0.5 = 0.84, which pushes the
        // point towards the corner.
        const float x = halfSize.x * std::copysign(std::pow(std::abs(c), 2.0f / n), c);
        const float z = halfSize.y * std::copysign(std::pow(std::abs(s), 2.0f / n), s);
        // Gradient of |x/a|^n + |z/b|^n.
        const glm::vec2 g(std::copysign(std::pow(std::abs(x / halfSize.x), n - 1.0f), x) / halfSize.x,
                          std::copysign(std::pow(std::abs(z / halfSize.y), n - 1.0f), z) / halfSize.y);
        o.points.push_back({x, z});
        o.normals.push_back(SafeNormalize(g, glm::vec2(c, s)));
    }
    return o;
}

Outline2D RoundedRectOutline(glm::vec2 size, float radius, int cornerSteps, int edgeSteps) {
    Outline2D o;
    const glm::vec2 half = size * 0.5f;
    // The radius stops at half the shorter side: a 2 x 1 rectangle with radius 0.8 gets 0.5 and
    // ends in half circles.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 inner = half - glm::vec2(r);
    cornerSteps = std::max(1, cornerSteps);
    edgeSteps = std::max(1, edgeSteps);
    const glm::vec2 centres[4] = {{inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    for (int c = 0; c < 4; ++c) {
        // Corner c spans the quarter from c*90 to (c+1)*90 degrees.
        if (r <= 0.0f) {
            // A sharp corner: the point twice, with the normal of each edge meeting there.
            for (int side = 0; side < 2; ++side) {
                // Corner 0 gets normals at 0 and 90 degrees, corner 1 at 90 and 180, so each flat
                // side is shaded evenly up to its ends.
                const float a = 0.5f * kPi * static_cast<float>(c + side);
                o.points.push_back(centres[c]);
                o.normals.push_back({std::cos(a), std::sin(a)});
            }
        } else {
            for (int k = 0; k <= cornerSteps; ++k) {
                const float a = 0.5f * kPi * (static_cast<float>(c) + static_cast<float>(k) / cornerSteps);
                const glm::vec2 n(std::cos(a), std::sin(a));
                o.points.push_back(centres[c] + n * r);
                o.normals.push_back(n);
            }
        }
        // The straight edge to the next corner.
        const glm::vec2 from = o.points.back();
        const glm::vec2 to = centres[(c + 1) % 4] + glm::vec2(std::cos(0.5f * kPi * (c + 1)), std::sin(0.5f * kPi * (c + 1))) * r;
        const glm::vec2 edgeNormal(std::cos(0.5f * kPi * (c + 1)), std::sin(0.5f * kPi * (c + 1)));
        // Only the points in between: the start is already in the outline and the next corner adds
        // the end. With 4 steps they lie at 1/4, 1/2 and 3/4.
        for (int k = 1; k < edgeSteps; ++k) {
            o.points.push_back(from + (to - from) * (static_cast<float>(k) / edgeSteps));
            o.normals.push_back(edgeNormal);
        }
    }
    return o;
}

std::shared_ptr<Mesh> MakeSlab(const SlabParams& p, const std::string& name) {
    MeshBuilder b;
    const Outline2D& o = p.outline;
    // Fewer than three points enclose no area, and with none the ring lookup in AddCap would take
    // a modulo by zero.
    if (o.points.size() < 3) return b.Build(name);
    const float h = std::max(p.thickness, 1e-5f) * 0.5f;
    const float e = std::clamp(p.round, 0.0f, h);
    const Box2 box = BoundsOf(o);
    const glm::vec2 centre = Centroid(o);
    std::vector<glm::vec2> inner(o.points.size());
    // The caps shrink by the rounding and the rim adds it back, so the widest part is the outline
    // itself. With thickness 0.1 and round 0.02 the caps lie at y = 0.05 and -0.05, the arc
    // centres at 0.03 and -0.03.
    for (std::size_t i = 0; i < o.points.size(); ++i) inner[i] = o.points[i] - o.normals[i] * e;
    AddCap(b, inner, centre, h, 1.0f, p.capRings, box);
    AddCap(b, inner, centre, -h, -1.0f, p.capRings, box);
    // Rim: from the top face's edge over the rounding, down the wall, round to the bottom.
    struct RimRow {
        float angle;  // normal elevation: +90 up .. -90 down
        float y;      // height of the arc centre
    };
    std::vector<RimRow> rows;
    const int steps = e > 0.0f ? std::max(1, p.roundSteps) : 0;
    // With 3 steps the upper rows have normals at 90, 60, 30 and 0 degrees and the lower ones at
    // 0, -30, -60 and -90. The straight wall is the strip between the two rows at 0.
    for (int k = 0; k <= steps; ++k) rows.push_back({0.5f * kPi * (1.0f - static_cast<float>(k) / std::max(steps, 1)), h - e});
    // Without rounding the single upper row would keep the 90 degree angle, and the wall would be
    // shaded as if it faced up.
    if (e <= 0.0f) rows.back().angle = 0.0f;
    for (int k = 0; k <= steps; ++k) rows.push_back({-0.5f * kPi * static_cast<float>(k) / std::max(steps, 1), -(h - e)});
    if (e <= 0.0f) rows.back().angle = 0.0f;
    const int n = static_cast<int>(o.points.size());
    b.AddGrid(n, static_cast<int>(rows.size()) - 1, [&](float u, float v) {
        const auto i = static_cast<std::size_t>(std::lround(u * n)) % static_cast<std::size_t>(n);
        // v steps evenly over the rows, so rounding finds the row exactly: with 8 rows, v = 3/7
        // gives row 3.
        const RimRow& row = rows[static_cast<std::size_t>(std::lround(v * static_cast<float>(rows.size() - 1)))];
        const glm::vec2 m = o.normals[i];
        const float c = std::cos(row.angle), s = std::sin(row.angle);
        const glm::vec2 xz = inner[i] + m * (e * c);
        const glm::vec3 normal(m.x * c, s, m.y * c);
        return SurfacePoint{{xz.x, row.y + e * s, xz.y}, normal, {u, v}};
    });
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeOutlinePlane(const Outline2D& outline, int rings, const std::string& name) {
    MeshBuilder b;
    if (outline.points.size() >= 3) AddCap(b, outline.points, Centroid(outline), 0.0f, 1.0f, rings, BoundsOf(outline));
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeGridPlane(glm::vec2 size, glm::ivec2 divisions, const std::string& name) {
    MeshBuilder b;
    // At least one cell each way, so divisions of 0 or less still give a plane.
    b.AddGrid(std::max(1, divisions.x), std::max(1, divisions.y), [&](float u, float v) {
        return SurfacePoint{{(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0.0f, 1.0f, 0.0f}, {u, v}};
    });
    return b.Build(name);
}

}  // namespace np
