/*
 * Intersects a ray with simple solids and with single triangles, reporting the first entry from
 * outside. Boxes and convex solids are handled by clipping the ray against planes and keeping the
 * latest entry and the earliest exit. Spheres and capsules solve a quadratic, and the capsule
 * reuses RaySphere for its ends. The solids refuse an origin inside them, except for a capsule
 * whose caller has turned that check off, and hit outputs are written only on success.
 */
#include "platform/physics/narrowphase/ray_tests.h"

#include <cmath>
#include <limits>

#include "platform/physics/narrowphase/closest_points.h"

namespace np::phys {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

// Each axis gives the span of distances between its two planes, and the box is hit where the three
// spans overlap. From (-3, 0, 0) along +x against a box from -1 to 1, enter is 2, exit is 4 and
// enterAxis is 0.
bool RaySlabs(const glm::vec3& o, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi, float& enter,
              float& exit, int& enterAxis) {
    enter = -kInf;
    exit = kInf;
    enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes: dividing would blow up, and the origin's position alone
        // decides.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (lo[i] - o[i]) * inv;
        float t1 = (hi[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    return exit >= 0.0f;
}

bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& half, float maxDistance, SurfaceHit& hit) {
    if (std::abs(o.x) <= half.x && std::abs(o.y) <= half.y && std::abs(o.z) <= half.z) return false;
    float enter, exit;
    int axis;
    if (!RaySlabs(o, d, -half, half, enter, exit, axis)) return false;
    // axis is still -1 when d is close to zero on all three axes; it must not be used as an index
    // then.
    if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
    hit.distance = enter;
    hit.point = o + d * enter;
    hit.normal = glm::vec3(0.0f);
    hit.normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    // The entry point lies on that face exactly, whatever the rounding says.
    hit.point[axis] = hit.normal[axis] * half[axis];
    return true;
}

bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& centre, float radius, float maxDistance,
               SurfaceHit& hit) {
    const glm::vec3 m = o - centre;
    const float r2 = radius * radius;
    if (glm::dot(m, m) <= r2) return false;
    const float b = glm::dot(m, d);
    if (b > 0.0f) return false;  // outside and moving away
    // Perpendicular distance instead of b*b - c: far origins would lose every digit otherwise.
    const glm::vec3 perp = m - d * b;
    // disc is the square of half the chord. With the centre 5 ahead, an offset of 0.6 and radius
    // 1, disc is 1 - 0.36 = 0.64, so t = 5 - 0.8 = 4.2.
    const float disc = r2 - glm::dot(perp, perp);
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = glm::normalize(perp - d * std::sqrt(disc));
    hit.point = centre + hit.normal * radius;
    return true;
}

bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float radius,
                float maxDistance, SurfaceHit& hit, bool rejectInside) {
    if (rejectInside) {
        const glm::vec3 q = ClosestPointOnSegment(o, a, b);
        if (glm::dot(o - q, o - q) <= radius * radius) return false;
    }
    // The capsule is the union of a finite cylinder and two end spheres; the origin is outside
    // all three, so the first entry into the union is the first entry into any of them.
    bool found = false;
    SurfaceHit best;
    best.distance = maxDistance;
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 > 1e-12f) {
        const glm::vec3 ao = o - a;
        const float abd = glm::dot(ab, d), abao = glm::dot(ab, ao);
        // Coefficients of A t² + 2B t + C = 0 for the infinite cylinder, multiplied through by
        // len2 so that the axis need not be normalised. A falls to zero as the ray turns parallel
        // to the axis; then only the end spheres can be entered.
        const float A = len2 - abd * abd;
        const float B = len2 * glm::dot(ao, d) - abao * abd;
        const float C = len2 * glm::dot(ao, ao) - abao * abao - radius * radius * len2;
        if (A > 1e-12f * len2) {
            const float disc = B * B - A * C;
            if (disc >= 0.0f) {
                const float t = (-B - std::sqrt(disc)) / A;
                // Position along the axis scaled by len2: 0 at a, len2 at b. Entries beyond either
                // end are left to the spheres.
                const float s = abao + t * abd;
                if (t >= 0.0f && t <= best.distance && s >= 0.0f && s <= len2) {
                    const glm::vec3 p = o + d * t;
                    const glm::vec3 axisPoint = a + ab * (s / len2);
                    best.distance = t;
                    best.normal = glm::normalize(p - axisPoint);
                    best.point = axisPoint + best.normal * radius;
                    found = true;
                }
            }
        }
    }
    SurfaceHit cap;
    // The best distance so far is the limit, so a sphere replaces the cylinder's hit only if it is
    // no farther away.
    if (RaySphere(o, d, a, radius, best.distance, cap)) {
        best = cap;
        found = true;
    }
    // When the segment has shrunk to a point both ends are the same sphere, already tested above.
    if (len2 > 1e-12f && RaySphere(o, d, b, radius, best.distance, cap)) {
        best = cap;
        found = true;
    }
    if (found) hit = best;
    return found;
}

bool RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 float maxT, float& t, float& u, float& v) {
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(d, e2);
    // det = -dot(d, cross(e1, e2)): positive exactly when the ray meets the front face.
    const float det = glm::dot(e1, p);
    // Written as a negated comparison so that a NaN determinant is rejected too, along with back
    // faces and edge-on rays.
    if (!(det > 0.0f)) return false;
    const glm::vec3 s = o - a;
    const float uu = glm::dot(s, p);
    // The weights are still multiplied by det, which is positive, so they are compared with det
    // and divided only once the hit is certain.
    if (uu < 0.0f || uu > det) return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float vv = glm::dot(d, q);
    if (vv < 0.0f || uu + vv > det) return false;
    const float tt = glm::dot(e2, q) / det;
    if (tt < 0.0f || tt > maxT) return false;
    t = tt;
    u = uu / det;
    v = vv / det;
    return true;
}

bool RayConvex(const glm::vec3& o, const glm::vec3& d, const std::vector<glm::vec4>& planes, float maxT, float& t,
               int& plane) {
    // Starting at 0 and maxT limits the result to the ray's own range: a plane left behind the
    // origin pulls exit below 0 and ends in a miss.
    float enter = 0.0f, exit = maxT;
    int entered = -1;
    bool inside = true;
    for (size_t i = 0; i < planes.size(); ++i) {
        const glm::vec3 n(planes[i]);
        const float dist = glm::dot(n, o) - planes[i].w;
        const float denom = glm::dot(n, d);
        if (dist > 0.0f) inside = false;
        if (std::abs(denom) < 1e-12f) {
            if (dist > 0.0f) return false;
            continue;
        }
        const float tt = -dist / denom;
        if (denom < 0.0f) {
            if (tt > enter || entered < 0) {
                if (tt >= enter) {
                    enter = tt;
                    entered = static_cast<int>(i);
                }
            }
        } else if (tt < exit) {
            exit = tt;
        }
        if (enter > exit) return false;
    }
    // inside is still true if the origin lies behind or on all the planes, which counts as
    // starting within the solid.
    if (inside || entered < 0 || enter > exit) return false;
    t = enter;
    plane = entered;
    return true;
}

}  // namespace np::phys
