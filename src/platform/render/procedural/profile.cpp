/*
 * Builds solids of revolution in two steps: a polyline of corners becomes a list of points with
 * outward normals, and that list is then swept round the y axis into a mesh grid. Fillets are
 * worked out in the 2D (radius, height) plane, so the sweep only has to rotate points and normals.
 * Neither step produces anything from fewer than two points.
 */
#include "platform/render/procedural/profile.h"

#include <algorithm>
#include <cmath>

namespace np {

namespace {
glm::vec2 Outward(glm::vec2 d) { return {d.y, -d.x}; }
glm::vec2 Rotate(glm::vec2 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Repeated corners have no direction; +r is used for them so that no NaN reaches the normals.
glm::vec2 SafeNormalize(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : glm::vec2(1.0f, 0.0f);
}
}  // namespace

std::vector<ProfilePoint> RoundedProfile(const std::vector<glm::vec3>& corners, int stepsPerQuarter) {
    std::vector<ProfilePoint> out;
    const std::size_t n = corners.size();
    if (n < 2) return out;
    stepsPerQuarter = std::max(1, stepsPerQuarter);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 P(corners[i].x, corners[i].y);
        if (i == 0 || i + 1 == n) {
            const glm::vec2 d = i == 0 ? SafeNormalize(glm::vec2(corners[1]) - P) : SafeNormalize(P - glm::vec2(corners[n - 2]));
            out.push_back({P, Outward(d)});
            continue;
        }
        const glm::vec2 prev(corners[i - 1]), next(corners[i + 1]);
        const float len1 = glm::length(P - prev), len2 = glm::length(next - P);
        const glm::vec2 d1 = SafeNormalize(P - prev), d2 = SafeNormalize(next - P);
        const glm::vec2 n1 = Outward(d1), n2 = Outward(d2);
        const float turn = d1.x * d2.y - d1.y * d2.x;
        const float alpha = std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f));
        const float rho = corners[i].z;
        // Straight on: tanHalf would be 0 and r would become 0 / 0, so one point with the shared
        // normal is written instead.
        if (alpha < 1e-4f) {
            out.push_back({P, SafeNormalize(n1 + n2)});
            continue;
        }
        if (rho <= 0.0f || alpha > 3.1f) {
            out.push_back({P, n1});
            out.push_back({P, n2});
            continue;
        }
        const float tanHalf = std::tan(alpha * 0.5f);
        // A fillet takes at most half of the shorter segment, so the fillets at its two ends
        // cannot overlap. For a 90 degree turn with rho 0.2 and a shorter segment of 0.1, t is
        // 0.05 and r shrinks to 0.05.
        const float t = std::min(rho * tanHalf, 0.5f * std::min(len1, len2));
        const float r = t / tanHalf;
        const glm::vec2 start = P - d1 * t;
        // At a left turn the arc's centre lies on the inner side, at a right turn on the outer; s
        // flips both that side and the sense of rotation, so the normals stay outward.
        const float s = turn > 0.0f ? 1.0f : -1.0f;
        const glm::vec2 centre = start - s * r * n1;
        const int steps = std::max(1, static_cast<int>(std::lround(stepsPerQuarter * alpha / 1.5707963f)));
        for (int k = 0; k <= steps; ++k) {
            const glm::vec2 nk = Rotate(n1, s * alpha * static_cast<float>(k) / static_cast<float>(steps));
            out.push_back({centre + s * r * nk, nk});
        }
    }
    return out;
}

void RevolveProfile(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int segments, float arcDegrees,
                    float startDegrees) {
    if (profile.size() < 2) return;
    segments = std::max(3, segments);
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i) along[i] = along[i - 1] + glm::distance(profile[i].p, profile[i - 1].p);
    const float total = std::max(along.back(), 1e-6f);
    const float arc = glm::radians(arcDegrees);
    const float start = glm::radians(startDegrees);
    builder.AddGrid(segments, static_cast<int>(profile.size()) - 1, [&](float u, float v) {
        // Turns v back into a profile index, rounding away float error. The texture coordinate
        // uses the length travelled instead.
        const auto row = static_cast<std::size_t>(std::lround(v * static_cast<float>(profile.size() - 1)));
        const ProfilePoint& q = profile[row];
        const float phi = start + u * arc;
        const float c = std::cos(phi), s = std::sin(phi);
        return SurfacePoint{{q.p.x * c, q.p.y, q.p.x * s}, {q.n.x * c, q.n.y, q.n.x * s}, {u, along[row] / total}};
    });
}

}  // namespace np
