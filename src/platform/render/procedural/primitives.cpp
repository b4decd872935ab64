/*
 * Turns parameter structs into meshes, each call filling its own local MeshBuilder and ending in
 * Build, so no state is shared between calls. Ellipsoid, box, torus and tube hand AddGrid a
 * function that maps grid fractions (u, v) to a position, a normal and a uv. Capsule, frustum and
 * lathe first lay out a half outline and let RevolveProfile sweep it round. Normals come from the
 * shape's formula where one exists, with fallbacks for places where a length can shrink to zero.
 */
#include "platform/render/procedural/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural/mesh_builder.h"
#include "platform/render/procedural/profile.h"

namespace np {

namespace {
constexpr float kPi = 3.14159265358979f;

// The fallback is returned unscaled, so callers must pass a unit vector; it replaces the division
// that would give NaN for a zero-length v.
glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

// A unit vector perpendicular to `t`.
glm::vec3 AnyPerpendicular(glm::vec3 t) {
    // The reference must not be parallel to t, or the cross product is zero and normalize yields
    // NaN. For t = (0, 1, 0) the x axis is used and the result is (0, 0, 1).
    const glm::vec3 ref = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(ref, t));
}
}  // namespace

std::shared_ptr<Mesh> MakeEllipsoid(const EllipsoidParams& p, const std::string& name) {
    MeshBuilder b;
    // A zero or negative radius becomes a tiny positive one, which keeps the division by r * r
    // below finite.
    const glm::vec3 r = glm::max(p.radii, glm::vec3(1e-5f));
    const float lat0 = glm::radians(p.latitude.x), lat1 = glm::radians(p.latitude.y);
    const float lon0 = glm::radians(p.longitude.x), lon1 = glm::radians(p.longitude.y);
    b.AddGrid(std::max(3, p.segments), std::max(2, p.rings), [&](float u, float v) {
        const float lat = lat0 + (lat1 - lat0) * v;
        const float lon = lon0 + (lon1 - lon0) * u;
        const glm::vec3 unit(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        const glm::vec3 pos = unit * r;
        // The normal is the gradient of the ellipsoid equation, not the direction from the centre.
        // With radii (2, 1, 1) and unit (0.707, 0.707, 0), pos is (1.414, 0.707, 0) but the normal
        // leans along (0.354, 0.707, 0), towards the flatter side.
        return SurfacePoint{pos, SafeNormalize(pos / (r * r), unit), {u, v}};
    });
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeCapsule(const CapsuleParams& p, const std::string& name) {
    std::vector<ProfilePoint> profile;
    const int rings = std::max(2, p.rings);
    // Height is only the straight part between the half spheres, so the whole capsule measures
    // height + 2 * radius; a negative height counts as 0.
    const float half = std::max(0.0f, p.height) * 0.5f;
    // Both arcs include the 0 degree point, one at -half and one at +half, and the profile segment
    // joining those two is the straight wall.
    for (int end = 0; end < 2; ++end) {
        for (int k = 0; k <= rings; ++k) {
            // Bottom half sphere from -90 to 0 degrees, top from 0 to 90.
            const float a = (end == 0 ? -0.5f * kPi : 0.0f) + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rings);
            const glm::vec2 n(std::cos(a), std::sin(a));
            profile.push_back({glm::vec2(0.0f, end == 0 ? -half : half) + n * p.radius, n});
        }
    }
    MeshBuilder b;
    RevolveProfile(b, profile, p.segments, 360.0f);
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeFrustum(const FrustumParams& p, const std::string& name) {
    const float h = p.height * 0.5f;
    // Each corner is (radius, y, rounding), listed from bottom to top. An open end has no edge to
    // round, so its rounding is 0, as it is for the points on the axis.
    std::vector<glm::vec3> corners;
    if (p.capBottom) corners.push_back({0.0f, -h, 0.0f});
    corners.push_back({p.radiusBottom, -h, p.capBottom ? p.round : 0.0f});
    corners.push_back({p.radiusTop, h, p.capTop ? p.round : 0.0f});
    if (p.capTop) corners.push_back({0.0f, h, 0.0f});
    MeshBuilder b;
    RevolveProfile(b, RoundedProfile(corners, p.roundSteps), p.segments, 360.0f);
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeRoundedBox(const RoundedBoxParams& p, const std::string& name) {
    const glm::vec3 half = glm::max(p.size * 0.5f, glm::vec3(1e-5f));
    // Capping the radius at the smallest half size keeps `inner` from going negative, so the clamp
    // to -inner..inner stays valid.
    const float r = std::clamp(p.radius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(r);
    const int k = std::max(1, p.roundSteps);
    // Sample positions along one axis: equal angles over each rounded edge, one flat span.
    auto axisSamples = [&](float innerHalf) {
        std::vector<float> s;
        // The tangent makes the normals turn by equal angles, up to 45 degrees where two faces
        // meet. With k = 2 and r = 0.25 the offsets are 0.25, 0.104 and 0; both loops include j =
        // 0, and the gap between those two samples is the flat span.
        for (int j = k; j >= 0; --j) s.push_back(-innerHalf - r * std::tan(0.25f * kPi * static_cast<float>(j) / k));
        for (int j = 0; j <= k; ++j) s.push_back(innerHalf + r * std::tan(0.25f * kPi * static_cast<float>(j) / k));
        return s;
    };
    const std::vector<float> samples[3] = {axisSamples(inner.x), axisSamples(inner.y), axisSamples(inner.z)};
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            const auto& s1 = samples[a1];
            const auto& s2 = samples[a2];
            const int n1 = static_cast<int>(s1.size()) - 1, n2 = static_cast<int>(s2.size()) - 1;
            b.AddGrid(n1, n2, [&](float u, float v) {
                glm::vec3 q(0.0f);
                q[axis] = sign * half[axis];
                // u is a fraction, so rounding recovers the sample index; truncation could land
                // one too low through float error.
                q[a1] = s1[static_cast<std::size_t>(std::lround(u * n1))];
                q[a2] = s2[static_cast<std::size_t>(std::lround(v * n2))];
                const glm::vec3 clamped = glm::clamp(q, -inner, inner);
                glm::vec3 faceNormal(0.0f);
                faceNormal[axis] = sign;
                // Each point is pushed out by r from the nearest point of the inner box, so
                // neighbouring faces agree on position and normal along their shared edge. With
                // radius 0 the difference vanishes and the face normal gives hard edges.
                const glm::vec3 n = SafeNormalize(q - clamped, faceNormal);
                return SurfacePoint{clamped + n * r, n, {u, v}};
            });
        }
    }
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeTorus(const TorusParams& p, const std::string& name) {
    MeshBuilder b;
    const float arc = glm::radians(std::clamp(p.arc, 1.0f, 360.0f));
    b.AddGrid(std::max(3, p.segments), std::max(3, p.sides), [&](float u, float v) {
        const float phi = u * arc, theta = v * 2.0f * kPi;
        const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        const glm::vec3 n = radial * std::cos(theta) + glm::vec3(0, 1, 0) * std::sin(theta);
        return SurfacePoint{radial * p.majorRadius + n * p.minorRadius, n, {u, v}};
    });
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeLathe(const LatheParams& p, const std::string& name) {
    MeshBuilder b;
    RevolveProfile(b, RoundedProfile(p.corners, p.roundSteps), p.segments, p.arc, p.arcStart);
    return b.Build(name);
}

std::shared_ptr<Mesh> MakeTube(const TubeParams& p, const std::string& name) {
    MeshBuilder b;
    // The code below needs at least one span and one radius: it reads normals[0] and along.back(),
    // and indexes radii by size - 1.
    if (p.points.size() < 2 || p.radii.empty()) return b.Build(name);
    // Centre line: Catmull-Rom through the points, with the radius interpolated per span.
    const int steps = std::max(1, p.stepsPerSpan);
    std::vector<glm::vec3> centres;
    std::vector<float> radii;
    const int n = static_cast<int>(p.points.size());
    // A short radius list repeats its last entry, so a single radius gives a tube of even
    // thickness.
    auto radiusAt = [&](int i) { return p.radii[static_cast<std::size_t>(std::min(i, static_cast<int>(p.radii.size()) - 1))]; };
    for (int i = 0; i + 1 < n; ++i) {
        const glm::vec3 p0 = p.points[static_cast<std::size_t>(std::max(i - 1, 0))];
        const glm::vec3 p1 = p.points[static_cast<std::size_t>(i)];
        const glm::vec3 p2 = p.points[static_cast<std::size_t>(i + 1)];
        const glm::vec3 p3 = p.points[static_cast<std::size_t>(std::min(i + 2, n - 1))];
        // A span leaves out its end point because the next one starts there; only the last span
        // adds it. Three points with 4 steps give 4 + 5 = 9 centres.
        for (int s = 0; s < steps || (i + 2 == n && s == steps); ++s) {
            const float t = static_cast<float>(s) / steps;
            const float t2 = t * t, t3 = t2 * t;
            centres.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                      (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
            // Smoothstep easing levels the radius off at every control point and never overshoots
            // the two radii it joins.
            radii.push_back(radiusAt(i) + (radiusAt(i + 1) - radiusAt(i)) * (t * t * (3.0f - 2.0f * t)));
        }
    }
    const std::size_t count = centres.size();
    std::vector<glm::vec3> tangents(count), normals(count);
    std::vector<float> along(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 d = centres[std::min(i + 1, count - 1)] - centres[i > 0 ? i - 1 : 0];
        tangents[i] = SafeNormalize(d, glm::vec3(0, 1, 0));
        if (i > 0) along[i] = along[i - 1] + glm::distance(centres[i], centres[i - 1]);
    }
    // Parallel transport keeps the rings from twisting.
    normals[0] = AnyPerpendicular(tangents[0]);
    // The previous normal is flattened into the plane across the new tangent. Picking a fresh
    // perpendicular for each ring could jump when the reference axis changes; that is only the
    // fallback for a tangent running along the old normal.
    for (std::size_t i = 1; i < count; ++i) {
        const glm::vec3 prev = normals[i - 1];
        normals[i] = SafeNormalize(prev - tangents[i] * glm::dot(prev, tangents[i]), AnyPerpendicular(tangents[i]));
    }
    struct Ring {
        glm::vec3 centre, tangent, normal;
        // `slope` is the radius change per unit of length, and `v` the texture coordinate along
        // the tube, held at 0 or 1 over the caps.
        float radius, slope, v;
        float capAngle;  // 0 on the body; the half-sphere angle on round caps
    };
    std::vector<Ring> rings;
    // The floor avoids dividing by zero when all the points coincide.
    const float total = std::max(along.back(), 1e-6f);
    const int capSteps = std::max(2, p.segments / 3);
    auto addCap = [&](std::size_t at, bool start) {
        for (int k = 0; k < capSteps; ++k) {
            // From the tip (|a| = 90 degrees) towards the body (exclusive).
            const float f = static_cast<float>(k) / capSteps;
            // With 4 cap steps the start gives -90, -67.5, -45 and -22.5 degrees, the end 22.5, 45
            // and 67.5. The body supplies the 0 degree ring, and the end's tip is added
            // separately. Rings must be pushed in order along the tube, since the grid joins
            // neighbours.
            const float a = (start ? -1.0f : 1.0f) * 0.5f * kPi * (start ? (1.0f - f) : f);
            if (!start && k == 0) continue;
            Ring ring{centres[at] + tangents[at] * (radii[at] * std::sin(a)), tangents[at], normals[at],
                      radii[at] * std::cos(a), 0.0f, start ? 0.0f : 1.0f, a};
            rings.push_back(ring);
        }
    };
    if (p.caps == TubeParams::Caps::Round) addCap(0, true);
    for (std::size_t i = 0; i < count; ++i) {
        const float dr = radii[std::min(i + 1, count - 1)] - radii[i > 0 ? i - 1 : 0];
        const float ds = along[std::min(i + 1, count - 1)] - along[i > 0 ? i - 1 : 0];
        rings.push_back({centres[i], tangents[i], normals[i], radii[i], ds > 1e-9f ? dr / ds : 0.0f, along[i] / total, 0.0f});
    }
    if (p.caps == TubeParams::Caps::Round) {
        addCap(count - 1, false);
        // Close on the tip.
        rings.push_back({centres[count - 1] + tangents[count - 1] * radii[count - 1], tangents[count - 1], normals[count - 1],
                         0.0f, 0.0f, 1.0f, 0.5f * kPi});
    }
    const int segments = std::max(3, p.segments);
    b.AddGrid(segments, static_cast<int>(rings.size()) - 1, [&](float u, float v) {
        const Ring& ring = rings[static_cast<std::size_t>(std::lround(v * static_cast<float>(rings.size() - 1)))];
        const glm::vec3 binormal = glm::cross(ring.tangent, ring.normal);
        const float a = u * 2.0f * kPi;
        const glm::vec3 radial = ring.normal * std::cos(a) + binormal * std::sin(a);
        glm::vec3 normal;
        // Cap rings never have angle 0, so this test separates them from the body.
        if (ring.capAngle != 0.0f) {
            normal = radial * std::cos(ring.capAngle) + ring.tangent * std::sin(ring.capAngle);
        } else {
            // On a taper the surface runs along tangent + slope * radial, and this vector is
            // perpendicular to it: a widening tube tilts its normals backwards.
            normal = SafeNormalize(radial - ring.tangent * ring.slope, radial);
        }
        return SurfacePoint{ring.centre + radial * ring.radius, normal, {u, ring.v}};
    });
    // Flat ends get their own vertices with normals along the axis, so the rim stays a hard edge
    // instead of blending with the wall.
    if (p.caps == TubeParams::Caps::Flat) {
        for (int end = 0; end < 2; ++end) {
            const std::size_t at = end == 0 ? 0 : count - 1;
            const glm::vec3 t = tangents[at] * (end == 0 ? -1.0f : 1.0f);
            const glm::vec3 binormal = glm::cross(tangents[at], normals[at]);
            const std::uint32_t centre = b.AddVertex(centres[at], t, {0.5f, 0.5f});
            std::uint32_t first = 0;
            for (int s = 0; s <= segments; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / segments;
                const glm::vec3 radial = normals[at] * std::cos(a) + binormal * std::sin(a);
                const std::uint32_t idx =
                    b.AddVertex(centres[at] + radial * radii[at], t, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
                if (s == 0) first = idx;
                if (s > 0) b.AddTriangle(centre, idx - 1, idx);
            }
            (void)first;
        }
    }
    return b.Build(name);
}

}  // namespace np
