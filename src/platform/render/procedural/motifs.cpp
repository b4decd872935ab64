/*
 * Turns motif names into closed 2D polygons and tests points against placed copies of them. Sample
 * gives one outline point in unit space; MotifPolygon samples it round a full turn and settles the
 * winding, and MotifOutline scales, turns and adds normals. The placement queries go the other
 * way: ToMotifSpace brings the point into unit space, where it meets a 64-point polygon cached by
 * name, so a motif is sampled once however many points are tested.
 */
#include "platform/render/procedural/motifs.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace np {

namespace {
constexpr float kPi = 3.14159265358979f;

glm::vec2 Heart(float t) {
    const float s = std::sin(t);
    const float x = s * s * s;
    const float y = (13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t)) / 16.0f;
    // Centred on the heart's middle, so the fan sees the whole outline.
    return {x, y + 0.15f};
}

// t runs from 0 to 2 pi but is not always the polar angle: heart and leaf start at the top and run
// clockwise, which MotifPolygon later reverses. A name that matches nothing falls through to the
// unit circle.
glm::vec2 Sample(const std::string& name, float t) {
    if (name == "heart") return Heart(t) * 0.95f;
    if (name == "star") {
        // Five points with slightly rounded tips and valleys.
        const float k = std::cos(5.0f * (t - 0.5f * kPi));
        // k is 1 at a tip, giving r = 1, and -1 in a valley, giving 0.48. The exponent thins the
        // points: halfway, at k = 0, r is about 0.59 instead of 0.74.
        const float r = 0.48f + 0.52f * std::pow(0.5f + 0.5f * k, 2.2f);
        return {r * std::cos(t), r * std::sin(t)};
    }
    if (name == "leaf") {
        const float s = std::sin(t);
        return {0.46f * s * (0.55f + 0.45f * std::abs(s)), std::cos(t)};
    }
    if (name == "flower") {
        const float r = 0.62f + 0.38f * std::abs(std::cos(2.5f * (t - 0.5f * kPi)));
        return {r * std::cos(t), r * std::sin(t)};
    }
    if (name == "bar") {
        // A rounded bar, 0.34 wide, along y.
        const float c = std::cos(t), s = std::sin(t);
        const float n = 6.0f;
        return {0.34f * std::copysign(std::pow(std::abs(c), 2.0f / n), c), std::copysign(std::pow(std::abs(s), 2.0f / n), s)};
    }
    return {std::cos(t), std::sin(t)};
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

std::vector<std::string> MotifNames() { return {"bar", "circle", "flower", "heart", "leaf", "star"}; }

bool IsMotif(const std::string& name) {
    const auto names = MotifNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<glm::vec2> MotifPolygon(const std::string& name, int points) {
    points = std::max(8, points);
    std::vector<glm::vec2> out;
    for (int i = 0; i < points; ++i) out.push_back(Sample(name, 2.0f * kPi * static_cast<float>(i) / points));
    // Counter-clockwise (positive area).
    float area = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) area += Cross(out[i], out[(i + 1) % out.size()]);
    if (area < 0.0f) std::reverse(out.begin(), out.end());
    return out;
}

Outline2D MotifOutline(const std::string& name, int points, glm::vec2 scale, float rotationDegrees) {
    const auto poly = MotifPolygon(name, points);
    const float a = glm::radians(rotationDegrees), c = std::cos(a), s = std::sin(a);
    Outline2D o;
    for (const glm::vec2& p : poly) {
        const glm::vec2 q = p * scale;
        o.points.push_back({q.x * c - q.y * s, q.x * s + q.y * c});
    }
    const std::size_t n = o.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 d = o.points[(i + 1) % n] - o.points[(i + n - 1) % n];
        glm::vec2 normal(d.y, -d.x);
        const float len = glm::length(normal);
        normal = len > 1e-9f ? normal / len : glm::vec2(1, 0);
        // A negative scale on one axis mirrors the winding and would leave the normals pointing
        // inward. Because the outline is star-shaped round the origin, the sign against the point
        // itself tells which way is out.
        if (glm::dot(normal, o.points[i]) < 0.0f) normal = -normal;
        o.normals.push_back(normal);
    }
    return o;
}

namespace {
glm::vec2 ToMotifSpace(const MotifPlacement& m, glm::vec2 p) {
    const float a = glm::radians(-m.rotation), c = std::cos(a), s = std::sin(a);
    const glm::vec2 d = (p - m.center) / std::max(m.radius, 1e-6f);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}
const std::vector<glm::vec2>& CachedPolygon(const std::string& name) {
    static std::map<std::string, std::vector<glm::vec2>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, MotifPolygon(name, 64)).first;
    return it->second;
}
}  // namespace

bool InsideMotif(const MotifPlacement& m, glm::vec2 p) {
    const glm::vec2 q = ToMotifSpace(m, p);
    const auto& poly = CachedPolygon(m.motif);
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Even-odd count of crossings on a ray towards +x. Using the same strict comparison at
        // both ends counts a shared vertex once and skips level edges, so the division never meets
        // a zero height.
        if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
            q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

float MotifEdgeDistance(const MotifPlacement& m, glm::vec2 p) {
    const glm::vec2 q = ToMotifSpace(m, p);
    const auto& poly = CachedPolygon(m.motif);
    float best = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[j], b = poly[i];
        const glm::vec2 e = b - a;
        const float t = std::clamp(glm::dot(q - a, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        const glm::vec2 d = q - (a + e * t);
        best = std::min(best, d.x * d.x + d.y * d.y);
        if ((b.y > q.y) != (a.y > q.y) && q.x < (a.x - b.x) * (q.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    // best is a squared distance in unit space. With radius 0.1, a point 0.2 to the right of a
    // circle's centre lands at (2, 0), 1 away from the outline, and the result is 0.1.
    const float dist = std::sqrt(best) * m.radius;
    return inside ? -dist : dist;
}

}  // namespace np
