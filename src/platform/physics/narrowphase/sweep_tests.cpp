/*
 * Moves a sphere or a box along a direction and finds its first contact with a target shape.
 * Sphere sweeps shrink the sphere to its centre and grow the target by its radius, which leaves a
 * ray test from ray_tests. Box sweeps project both shapes on the candidate separating axes,
 * collect the time spans in AxisSweep, and let Finish turn the latest entry into a distance, a
 * normal and a contact point. StartOverlap is told apart from Hit, and the surface hit is written
 * only for Hit. Reported points lie on the target's surface, or for boxes in the region where the
 * two touching features meet.
 */
#include "platform/physics/narrowphase/sweep_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/narrowphase/closest_points.h"

namespace np::phys {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// --- Sphere sweeps ------------------------------------------------------------------------

// The box corner with the high side on the axes whose bits are set.
glm::vec3 Corner(const glm::vec3& half, int bits) {
    // Bits 5 (1 + 4) give the corner at +x, -y, +z.
    return {(bits & 1) ? half.x : -half.x, (bits & 2) ? half.y : -half.y, (bits & 4) ? half.z : -half.z};
}

// A ray from the sphere's centre against a capsule of radius r around an edge; the contact on
// the edge is the centre at contact minus the normal times r.
bool EdgeHit(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance, const glm::vec3& e0,
             const glm::vec3& e1, SurfaceHit& hit) {
    // The inside test is switched off because the callers have already returned StartOverlap for a
    // centre within r of the shape, and its edges are part of the shape.
    SurfaceHit h;
    if (!RayCapsule(c, d, e0, e1, r, maxDistance, h, false)) return false;
    hit.distance = h.distance;
    hit.normal = h.normal;
    hit.point = h.point - h.normal * r;
    return true;
}

// --- Box sweeps: separating axes over the motion -------------------------------------------

// Intervals of the moving box and the target on each candidate axis give the time span in
// which they overlap on that axis; the boxes touch first at the latest entry, if that comes
// before the earliest exit. Touching at the start counts as overlap.
struct AxisSweep {
    // Times are fractions of the sweep, and normal belongs to the axis that set tEnter. The
    // infinite start values let the first moving axis replace them.
    float tEnter = -kInf;
    float tExit = kInf;
    glm::vec3 normal{0.0f};
    bool overlapAtStart = true;

    // `v` is the box's motion along the axis over the whole sweep (t from 0 to 1). False once
    // the shapes are separated for the whole motion.
    bool Axis(const glm::vec3& axis, float aLo, float aHi, float v, float bLo, float bHi) {
        // The tolerance grows with the size of the coordinates, as float rounding does, and has a
        // small floor for shapes near the origin.
        const float eps = 1e-6f * (std::abs(aLo) + std::abs(aHi) + std::abs(bLo) + std::abs(bHi)) + 1e-7f;
        const bool overlap = aHi >= bLo - eps && aLo <= bHi + eps;
        overlapAtStart = overlapAtStart && overlap;
        // Without motion along this axis the intervals never change, so they overlap for the whole
        // sweep or not at all.
        if (std::abs(v) < 1e-9f) return overlap;
        float t0, t1;
        if (v > 0.0f) {
            // A box spanning -1 to 1 that moves by 10 towards a target spanning 4 to 6 enters at
            // (4 - 1) / 10 = 0.3 and leaves at (6 + 1) / 10 = 0.7.
            t0 = (bLo - aHi) / v;
            t1 = (bHi - aLo) / v;
        } else {
            t0 = (bHi - aLo) / v;
            t1 = (bLo - aHi) / v;
        }
        // The shapes touch only once they overlap on every axis, so the last axis to close sets
        // both the time and the normal. The normal opposes the motion, pointing from the target to
        // the box.
        if (t0 > tEnter) {
            tEnter = t0;
            normal = v > 0.0f ? -axis : axis;
        }
        tExit = std::min(tExit, t1);
        return tEnter <= tExit;
    }
};

// Half the length of the box's shadow on a unit axis. A cube of half size 1 gives 1 along its own
// axes and about 1.41 along a face diagonal.
float BoxRadius(const Obb& box, const glm::vec3& axis) {
    return box.half.x * std::abs(glm::dot(box.axes[0], axis)) + box.half.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::abs(glm::dot(box.axes[2], axis));
}

// The part of a shape that touches at contact: a vertex, an edge or a face (points in order
// around it).
struct Feature {
    // Only the first count points are set.
    glm::vec3 pts[4];
    int count = 0;
};

// Moves from the centre to the extreme side on the axes that lean towards the direction. Axes at
// right angles to it stay free and span the feature: none free gives a corner, one an edge, two a
// face.
Feature BoxFeature(const Obb& box, const glm::vec3& towards) {
    int free[3];
    int freeCount = 0;
    glm::vec3 centre = box.centre;
    for (int i = 0; i < 3; ++i) {
        const float s = glm::dot(box.axes[i], towards);
        if (std::abs(s) < 1e-4f) {
            free[freeCount++] = i;
        } else {
            centre += box.axes[i] * (s > 0.0f ? box.half[i] : -box.half[i]);
        }
    }
    Feature f;
    if (freeCount == 0) {
        f.pts[0] = centre;
        f.count = 1;
    } else if (freeCount == 1) {
        const glm::vec3 e = box.axes[free[0]] * box.half[free[0]];
        f.pts[0] = centre - e;
        f.pts[1] = centre + e;
        f.count = 2;
    } else {
        const glm::vec3 e = box.axes[free[0]] * box.half[free[0]];
        const glm::vec3 g = box.axes[free[1]] * box.half[free[1]];
        // The corners run around the face. ClosestOnFeature splits it along the diagonal from
        // point 0 to point 2, which works only in this order.
        f.pts[0] = centre + e + g;
        f.pts[1] = centre + e - g;
        f.pts[2] = centre - e - g;
        f.pts[3] = centre - e + g;
        f.count = 4;
    }
    return f;
}

// Keeps the vertices that reach farthest along the direction, within a tolerance. One, two or
// three survive, which makes a corner, an edge or the whole face.
Feature TriangleFeature(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& towards) {
    const glm::vec3 v[3] = {a, b, c};
    float p[3];
    float best = -kInf;
    float size = 0.0f;
    for (int i = 0; i < 3; ++i) {
        p[i] = glm::dot(v[i], towards);
        best = std::max(best, p[i]);
        size = std::max(size, glm::length(v[i] - v[(i + 1) % 3]));
    }
    // Scaled by the longest edge, so that a large triangle lying almost flat against a box still
    // counts as a face.
    const float eps = 1e-4f * size + 1e-7f;
    Feature f;
    for (int i = 0; i < 3; ++i) {
        if (p[i] >= best - eps) f.pts[f.count++] = v[i];
    }
    return f;
}

glm::vec3 Centroid(const Feature& f) {
    glm::vec3 sum(0.0f);
    for (int i = 0; i < f.count; ++i) sum += f.pts[i];
    return sum / static_cast<float>(f.count);
}

// Gives the closest point on a corner, an edge, a triangle or a four-cornered face. The face is
// tested as two triangles, and the nearer answer wins.
glm::vec3 ClosestOnFeature(const glm::vec3& p, const Feature& f) {
    switch (f.count) {
        case 1: return f.pts[0];
        case 2: return ClosestPointOnSegment(p, f.pts[0], f.pts[1]);
        case 3: return ClosestPointOnTriangle(p, f.pts[0], f.pts[1], f.pts[2]);
        default: {
            const glm::vec3 q1 = ClosestPointOnTriangle(p, f.pts[0], f.pts[1], f.pts[2]);
            const glm::vec3 q2 = ClosestPointOnTriangle(p, f.pts[0], f.pts[2], f.pts[3]);
            return glm::dot(q1 - p, q1 - p) <= glm::dot(q2 - p, q2 - p) ? q1 : q2;
        }
    }
}

// A point of the contact region of two touching features (`mover` on the moving box).
glm::vec3 ContactPoint(const Feature& mover, const Feature& target) {
    // A single corner settles the matter: it is the place of contact whatever it rests on.
    if (mover.count == 1) return mover.pts[0];
    if (target.count == 1) return target.pts[0];
    if (mover.count == 2 && target.count == 2) {
        glm::vec3 c1, c2;
        ClosestPointsOfSegments(mover.pts[0], mover.pts[1], target.pts[0], target.pts[1], c1, c2);
        // Crossing edges meet in one point. The midpoint evens out the small gap that rounding
        // leaves between them.
        return (c1 + c2) * 0.5f;
    }
    // Overlapping faces or an edge on a face: a point of one feature that lies on the other.
    const glm::vec3 onTarget = ClosestOnFeature(Centroid(mover), target);
    // A point that lies on both features stays put when projected back. If it shifts by more than
    // a thousandth of the mover's first edge, the roles are swapped, and if that fails too the two
    // candidates are averaged.
    const glm::vec3 back = ClosestOnFeature(onTarget, mover);
    const float scale = glm::length(mover.pts[0] - mover.pts[1]) + 1e-6f;
    if (glm::length(back - onTarget) <= 1e-3f * scale) return onTarget;
    const glm::vec3 onMover = ClosestOnFeature(Centroid(target), mover);
    const glm::vec3 back2 = ClosestOnFeature(onMover, target);
    if (glm::length(back2 - onMover) <= 1e-3f * scale) return onMover;
    return (onTarget + onMover) * 0.5f;
}

// Adds the axis at right angles to a box axis and a target edge, which separates shapes that would
// meet edge against edge. The target comes either as a box or as a list of points. False means
// separated for the whole motion.
bool AddCrossAxis(AxisSweep& s, const glm::vec3& u, const glm::vec3& e, const Obb& box, const glm::vec3& motion,
                  const glm::vec3* targetPts, int targetCount, const Obb* targetBox) {
    glm::vec3 axis = glm::cross(u, e);
    const float len2 = glm::dot(axis, axis);
    // Since u has unit length, len2 over the squared length of e is the squared sine of the angle
    // between them. The limit therefore means about 1e-5 radians, whatever the edge's length.
    if (len2 < 1e-10f * glm::dot(e, e)) return true;  // parallel edges give no axis
    axis /= std::sqrt(len2);
    const float ac = glm::dot(box.centre, axis), ar = BoxRadius(box, axis);
    float lo, hi;
    if (targetBox) {
        const float bc = glm::dot(targetBox->centre, axis), br = BoxRadius(*targetBox, axis);
        lo = bc - br;
        hi = bc + br;
    } else {
        lo = hi = glm::dot(targetPts[0], axis);
        for (int i = 1; i < targetCount; ++i) {
            const float p = glm::dot(targetPts[i], axis);
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
    }
    return s.Axis(axis, ac - ar, ac + ar, glm::dot(motion, axis), lo, hi);
}

// Expects that all axes have been added and that none has ruled out contact. Overlap at the start
// is answered first, because the entry time has no meaning then.
SweepResult Finish(const AxisSweep& s, const Obb& box, const glm::vec3& d, float maxDistance,
                   const Feature& targetFeature, SurfaceHit& hit) {
    if (s.overlapAtStart) return SweepResult::StartOverlap;
    // tEnter above 1 means that the contact lies beyond the sweep's length.
    if (s.tEnter < 0.0f || s.tEnter > 1.0f || s.tEnter > s.tExit) return SweepResult::Miss;
    Obb atContact = box;
    atContact.centre += d * (s.tEnter * maxDistance);
    hit.distance = s.tEnter * maxDistance;
    hit.normal = s.normal;
    // The normal points at the box, so the box touches with the side that faces against it. It is
    // moved to the time of contact first, since the target's feature is already in place.
    hit.point = ContactPoint(BoxFeature(atContact, -s.normal), targetFeature);
    return SweepResult::Hit;
}

}  // namespace

// Same as a ray against a sphere with the summed radius. Radii 1 and 2 with centres 10 apart meet
// after 7, at the point 2 from the target's centre.
SweepResult SweepSphereSphere(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                              const glm::vec3& centre, float radius, SurfaceHit& hit) {
    const float sum = r + radius;
    if (glm::dot(c - centre, c - centre) <= sum * sum) return SweepResult::StartOverlap;
    SurfaceHit h;
    if (!RaySphere(c, d, centre, sum, maxDistance, h)) return SweepResult::Miss;
    hit.distance = h.distance;
    hit.normal = h.normal;
    hit.point = centre + h.normal * radius;
    return SweepResult::Hit;
}

SweepResult SweepSphereCapsule(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                               const glm::vec3& a, const glm::vec3& b, float radius, SurfaceHit& hit) {
    const float sum = r + radius;
    const glm::vec3 q = ClosestPointOnSegment(c, a, b);
    if (glm::dot(c - q, c - q) <= sum * sum) return SweepResult::StartOverlap;
    SurfaceHit h;
    if (!RayCapsule(c, d, a, b, sum, maxDistance, h, false)) return SweepResult::Miss;
    hit.distance = h.distance;
    hit.normal = h.normal;
    // h.point is on the grown capsule, where the moving centre is at contact. Going back by r
    // along the normal reaches the real surface.
    hit.point = h.point - h.normal * r;
    return SweepResult::Hit;
}

// Works in the box's own frame, centred on the origin. A box grown by r has sharp corners while
// the true reach of the sphere is rounded, so entering the grown box settles only the face
// regions; edges and corners need a capsule test.
SweepResult SweepSphereBox(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                           const glm::vec3& half, SurfaceHit& hit) {
    const glm::vec3 q = ClosestPointOnBox(c, half);
    if (glm::dot(c - q, c - q) <= r * r) return SweepResult::StartOverlap;
    // Enter the box grown by r; where the centre enters says which feature can be met first.
    float enter, exit;
    int axis;
    const glm::vec3 grown = half + glm::vec3(r);
    if (!RaySlabs(c, d, -grown, grown, enter, exit, axis)) return SweepResult::Miss;
    // The centre can start within the grown box's corner yet farther than r from the real one. The
    // entry is then behind it and the sweep begins at 0.
    enter = std::max(enter, 0.0f);
    if (enter > maxDistance) return SweepResult::Miss;
    const glm::vec3 p = c + d * enter;
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        // One bit per axis on which the entry point lies beyond the original box. The number of
        // such axes tells face (one at most), edge (two) and corner (three) apart.
        if (p[i] < -half[i]) below |= 1 << i;
        if (p[i] > half[i]) above |= 1 << i;
    }
    const int outside = below | above;
    const int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
    // A start inside the grown box over a face would be within r of it and was returned above, so
    // enter is a real crossing here and axis names the face.
    if (count <= 1 && axis >= 0) {
        // Face region: the grown box's face is the answer.
        hit.distance = enter;
        hit.normal = glm::vec3(0.0f);
        hit.normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
        hit.point = p - hit.normal * r;
        hit.point[axis] = hit.normal[axis] * half[axis];
        return SweepResult::Hit;
    }
    if (count == 3) {
        // Vertex region: the three edges that meet at that corner.
        bool found = false;
        SurfaceHit best;
        best.distance = maxDistance;
        // With three axes outside, the bits in above name the corner fully. Flipping one bit gives
        // the far end of an edge: corner 5 has edges to 4, 7 and 1.
        for (int bit : {1, 2, 4}) {
            SurfaceHit h;
            if (EdgeHit(c, r, d, best.distance, Corner(half, above), Corner(half, above ^ bit), h)) {
                best = h;
                found = true;
            }
        }
        if (!found) return SweepResult::Miss;
        hit = best;
        return SweepResult::Hit;
    }
    if (count == 2) {
        SurfaceHit h;
        // The two corners differ only in the axis that is not outside. Beyond +x and -y, above is
        // 1 and below is 2, so the ends are 5 and 1: the edge along z at +x, -y.
        if (!EdgeHit(c, r, d, maxDistance, Corner(half, below ^ 7), Corner(half, above), h)) return SweepResult::Miss;
        hit = h;
        return SweepResult::Hit;
    }
    return SweepResult::Miss;
}

// Only the front side can be hit, but overlap at the start is tested first and so counts from
// either side.
SweepResult SweepSphereTriangle(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                                const glm::vec3& a, const glm::vec3& b, const glm::vec3& cc, SurfaceHit& hit) {
    const glm::vec3 q = ClosestPointOnTriangle(c, a, b, cc);
    if (glm::dot(c - q, c - q) <= r * r) return SweepResult::StartOverlap;
    glm::vec3 n = glm::cross(b - a, cc - a);
    const float len = glm::length(n);
    // No area means no normal, so neither a front side nor a face contact can be worked out.
    if (len < 1e-12f) return SweepResult::Miss;
    n /= len;
    const float dn = glm::dot(d, n);
    if (dn >= 0.0f) return SweepResult::Miss;  // back face or parallel
    const float s0 = glm::dot(c - a, n);
    if (s0 < -r) return SweepResult::Miss;  // behind the plane and going further
    // The sphere is wholly in front of the plane, so its nearest point reaches the plane at t.
    // With height 5, radius 1 and dn -0.5 that is 4 / 0.5 = 8. If the plane is out of range, so
    // are the edges. A sphere already straddling the plane skips this, having only the outline
    // left to meet.
    if (s0 >= r) {
        const float t = (s0 - r) / -dn;
        if (t > maxDistance) return SweepResult::Miss;
        const glm::vec3 p = c + d * t - n * r;
        // Inside the triangle? Same-side tests against the three edges.
        const bool inside = glm::dot(glm::cross(b - a, p - a), n) >= 0.0f &&
                            glm::dot(glm::cross(cc - b, p - b), n) >= 0.0f &&
                            glm::dot(glm::cross(a - cc, p - cc), n) >= 0.0f;
        if (inside) {
            hit.distance = t;
            hit.normal = n;
            hit.point = p;
            return SweepResult::Hit;
        }
    }
    // Otherwise the first contact is on an edge or a vertex.
    bool found = false;
    SurfaceHit best;
    best.distance = maxDistance;
    const glm::vec3 v[3] = {a, b, cc};
    // The capsules' round ends cover the vertices, so these need no test of their own. Passing the
    // best distance on keeps the earliest contact.
    for (int i = 0; i < 3; ++i) {
        SurfaceHit h;
        if (EdgeHit(c, r, d, best.distance, v[i], v[(i + 1) % 3], h)) {
            best = h;
            found = true;
        }
    }
    if (!found) return SweepResult::Miss;
    hit = best;
    return SweepResult::Hit;
}

// Tests 13 axes: the triangle's normal, the box's three axes and the nine products of box axes and
// triangle edges. Being apart on any one of them for the whole motion is enough for a miss.
SweepResult SweepBoxTriangle(const Obb& box, const glm::vec3& d, float maxDistance, const glm::vec3& a,
                             const glm::vec3& b, const glm::vec3& c, SurfaceHit& hit) {
    const glm::vec3 pts[3] = {a, b, c};
    const glm::vec3 edges[3] = {b - a, c - b, a - c};
    glm::vec3 n = glm::cross(edges[0], c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return SweepResult::Miss;
    n /= len;
    // A back-facing triangle can only matter as an overlap at the start.
    const glm::vec3 motion = glm::dot(d, n) < 0.0f ? d * maxDistance : glm::vec3(0.0f);
    AxisSweep s;
    {
        const float ac = glm::dot(box.centre, n), ar = BoxRadius(box, n), p = glm::dot(a, n);
        // On its own normal the triangle is flat, so its interval is the single value p.
        if (!s.Axis(n, ac - ar, ac + ar, glm::dot(motion, n), p, p)) return SweepResult::Miss;
    }
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& u = box.axes[i];
        const float ac = glm::dot(box.centre, u);
        const float p0 = glm::dot(a, u), p1 = glm::dot(b, u), p2 = glm::dot(c, u);
        if (!s.Axis(u, ac - box.half[i], ac + box.half[i], glm::dot(motion, u), std::min({p0, p1, p2}),
                    std::max({p0, p1, p2}))) {
            return SweepResult::Miss;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (const glm::vec3& e : edges) {
            if (!AddCrossAxis(s, box.axes[i], e, box, motion, pts, 3, nullptr)) return SweepResult::Miss;
        }
    }
    // Must come before the check for zero motion, so that a back-facing triangle touching the box
    // at the start is still reported as an overlap.
    if (s.overlapAtStart) return SweepResult::StartOverlap;
    if (motion == glm::vec3(0.0f)) return SweepResult::Miss;
    // s.normal points from the triangle to the box, so the triangle's feature is the part that
    // reaches farthest along it.
    return Finish(s, box, d, maxDistance, TriangleFeature(a, b, c, s.normal), hit);
}

// Tests 15 axes: three from each box and the nine products of their edges. The face axes go first
// because they need no cross product and can end the search early.
SweepResult SweepBoxBox(const Obb& box, const glm::vec3& d, float maxDistance, const Obb& target, SurfaceHit& hit) {
    const glm::vec3 motion = d * maxDistance;
    AxisSweep s;
    for (const Obb* owner : {&box, &target}) {
        for (int i = 0; i < 3; ++i) {
            const glm::vec3& u = owner->axes[i];
            const float ac = glm::dot(box.centre, u), ar = BoxRadius(box, u);
            const float bc = glm::dot(target.centre, u), br = BoxRadius(target, u);
            if (!s.Axis(u, ac - ar, ac + ar, glm::dot(motion, u), bc - br, bc + br)) return SweepResult::Miss;
        }
    }
    // Two boxes can overlap on all six face axes and still be apart, edge facing edge. Without
    // these products such a pair would be reported as touching.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!AddCrossAxis(s, box.axes[i], target.axes[j], box, motion, nullptr, 0, &target)) {
                return SweepResult::Miss;
            }
        }
    }
    return Finish(s, box, d, maxDistance, BoxFeature(target, s.normal), hit);
}

}  // namespace np::phys
