/*
 * Answers ray, sphere-sweep, box-sweep and sphere-overlap questions against one collider at a
 * time, using the pose, shape, hull and mesh held in its ColliderState. Each entry point switches
 * on the shape kind: most pairs of simple shapes go to dedicated tests, while a box against a
 * capsule and sweeps against a convex hull go through Bullet. Non-convex meshes are solved
 * triangle by triangle, with candidates taken from the mesh's tree. Nothing here refreshes the
 * state, so it has to be current before a call. Directions are taken as unit length, which makes
 * parameters along them distances, and `hit` is written only when there is a hit.
 */
#include "platform/physics/narrowphase/collider_tests.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/narrowphase/closest_points.h"
#include "platform/physics/narrowphase/collider_geometry.h"
#include "platform/physics/sphere_collider.h"

namespace np::phys {

namespace {

// True when at least one axis is flattened: (1, 0, 1) counts, the mirroring scale (-1, 1, 1) does
// not. The mesh branches check it before they divide by the scale or carry a box back into the
// mesh's unscaled space.
bool ZeroScale(const glm::vec3& s) { return std::abs(s.x) < 1e-12f || std::abs(s.y) < 1e-12f || std::abs(s.z) < 1e-12f; }

// A mesh triangle in the collider's scaled frame, wound so that its front stays the mesh's
// front when the scale mirrors it.
void ScaledTriangle(const CollisionMesh& mesh, int tri, const glm::vec3& scale, glm::vec3& a, glm::vec3& b,
                    glm::vec3& c) {
    mesh.Triangle(tri, a, b, c);
    a *= scale;
    b *= scale;
    c *= scale;
    // The product is negative when an odd number of axes is mirrored. (-1, 1, 1) gives -1 and
    // swaps; (-1, -1, 1) gives 1, which is only a half turn, and keeps the order.
    if (scale.x * scale.y * scale.z < 0.0f) std::swap(b, c);
}

// Applies position and rotation but no scale, so `local` must come from a frame in which the scale
// is already applied. Results that are in world space already are passed with a default pose.
RaycastHit ToWorld(const Collider& c, const ColliderPose& pose, const SurfaceHit& local) {
    RaycastHit hit;
    hit.distance = local.distance;
    hit.point = pose.position + pose.rotation * local.point;
    hit.normal = glm::normalize(pose.rotation * local.normal);
    hit.colliderRef = const_cast<Collider*>(&c);
    return hit;
}

// Shifts a far ray origin up to the collider's box, so that the narrow phase works with small
// numbers; the shift is added back to the distance.
float Approach(const Bounds& bounds, const Ray& ray) {
    float enter;
    if (!bounds.IntersectRay(ray, enter)) return 0.0f;
    // Stops short of the box by 1% of the extents' length plus a small constant, so the moved
    // origin stays outside the surface. With extents (3, 4, 0) the length is 5 and the backoff
    // 0.0501, so an entry at 100 gives a shift of 99.9499. The clamp keeps an origin that is
    // already closer than the backoff from being moved backwards.
    const float backoff = glm::length(bounds.extents) * 0.01f + 1e-4f;
    return std::max(0.0f, enter - backoff);
}

// A capsule's centre setting is scaled and rotated into the transform; for the other kinds the
// shape sits at the pose itself. The scale touches only that offset, so the Bullet shape has to
// carry its own scaled size.
btTransform TargetTransform(const Collider& c, const ColliderPose& pose) {
    glm::vec3 centre(0.0f);
    if (c.shapeKind() == ColliderShape::Capsule) centre = static_cast<const CapsuleCollider&>(c).center();
    return ToBt(pose.position + pose.rotation * (centre * pose.scale), pose.rotation);
}

// A Bullet convex sweep for the pairs without a closed form (box against capsule or hull,
// sphere against hull).
SweepResult ConvexCast(const btConvexShape& cast, const btTransform& from, const glm::vec3& d, float maxDistance,
                       const btConvexShape& target, const btTransform& targetTransform, RaycastHit& hit) {
    btTransform to = from;
    // Only the origin changes between `from` and `to`, so the cast is a pure translation and its
    // fraction maps linearly to distance.
    to.setOrigin(from.getOrigin() + ToBt(d * maxDistance));
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btContinuousConvexCollision caster(&cast, &target, &simplex, &epa);
    btConvexCast::CastResult result;
    result.m_fraction = 1.0f;
    if (!caster.calcTimeOfImpact(from, to, targetTransform, targetTransform, result)) return SweepResult::Miss;
    // A fraction of zero means contact before any travel. It is reported apart from a hit because
    // there is no meaningful distance or normal to give.
    if (result.m_fraction <= 0.0f) return SweepResult::StartOverlap;
    if (result.m_fraction > 1.0f) return SweepResult::Miss;
    // The fraction is a share of the whole motion: 0.25 over a reach of 10 is a distance of 2.5.
    hit.distance = result.m_fraction * maxDistance;
    hit.point = ToGlm(result.m_hitPoint);
    glm::vec3 n = ToGlm(result.m_normal);
    const float len = glm::length(n);
    // A zero-length normal cannot be normalised, so the reversed motion stands in for it. The next
    // line turns the normal against the motion, whichever way round the solver gave it.
    n = len > 0.0f ? n / len : -d;
    hit.normal = glm::dot(n, d) > 0.0f ? -n : n;
    return SweepResult::Hit;
}

// The box swept by Bullet against a convex target of its own shape (a capsule or a hull).
SweepResult BoxConvexCast(const Collider& c, const ColliderState& s, const Obb& box, const glm::vec3& d,
                          float maxDistance, RaycastHit& hit) {
    if (!s.shape) return SweepResult::Miss;
    btBoxShape cast(ToBt(box.half));
    // Bullet takes a box's margin out of its half extents, so the margin has to be small next to
    // the thinnest side. It is a tenth of the smallest half size, held between 1e-6 and 0.001: a
    // half size of 0.002 gives 0.0002, one of 0.5 is capped at 0.001.
    cast.setMargin(std::min(0.001f, std::max(1e-6f, std::min({box.half.x, box.half.y, box.half.z}) * 0.1f)));
    // The cast to btConvexShape is unchecked; it holds because callers come here only for capsules
    // and for meshes with a hull.
    return ConvexCast(cast, ToBt(box.centre, glm::quat_cast(box.axes)), d, maxDistance,
                      *static_cast<const btConvexShape*>(s.shape.get()), TargetTransform(c, s.pose), hit);
}

// Each plane holds a normal in xyz and its offset in w, and the point must be on or behind all of
// them. A point exactly on a face counts as inside. `p` is expected in the hull's frame, with
// position and rotation undone but the scale kept.
bool HullContains(const ConvexHull& hull, const glm::vec3& p) {
    for (const glm::vec4& plane : hull.planes()) {
        if (glm::dot(glm::vec3(plane), p) > plane.w) return false;
    }
    return true;
}

// A sweep against a hollow mesh, in the mesh's scaled frame. Candidate triangles are tried in
// the order of the earliest distance at which they could possibly be met (their projection on
// the motion against the moving shape's), and the search stops once no candidate can beat the
// best hit: the first few triangles usually settle it. `moverLo`/`moverHi` bound the moving
// shape's projection on the direction at the start.
template <class Near, class Test>
SweepResult SweepMesh(const ColliderState& s, const Aabb& swept, const glm::vec3& ld, float moverLo, float moverHi,
                      Near&& near, Test&& test, SurfaceHit& best) {
    // Kept between calls to reuse its storage. `near` and `test` must not start another sweep of
    // the same instantiation on this thread, as that would clear the list while it is being filled
    // or walked.
    thread_local std::vector<std::pair<float, int>> candidates;
    candidates.clear();
    const glm::vec3 scale = s.pose.scale;
    // The tree stores unscaled triangles, so the swept box is taken back to mesh space for the
    // lookup, and each triangle is then checked again in the scaled frame.
    s.mesh->bvh().ForEachInBox(UnscaledBox(swept, scale), [&](int tri) {
        glm::vec3 a, b, c;
        ScaledTriangle(*s.mesh, tri, scale, a, b, c);
        Aabb own;
        own.Add(a);
        own.Add(b);
        own.Add(c);
        if (!own.Overlaps(swept) || !near(a, b, c)) return;
        const float pa = glm::dot(a, ld), pb = glm::dot(b, ld), pc = glm::dot(c, ld);
        if (std::max({pa, pb, pc}) < moverLo) return;  // wholly behind the start
        // The least travel before the mover's leading edge can reach the triangle. A mover
        // spanning -0.5 to 0.5 and a triangle projecting to 2, 3 and 4 give 1.5. Zero or less
        // means the two already share a stretch of the axis, so only those triangles can overlap
        // at the start.
        const float lower = std::min({pa, pb, pc}) - moverHi;
        // A triangle that turns its back on the motion matters only as an overlap at the start.
        if (lower > 0.0f && glm::dot(glm::cross(b - a, c - a), ld) >= 0.0f) return;
        candidates.emplace_back(lower, tri);
    });
    // Ascending lower bounds put the possible start overlaps first and make the early exit below
    // valid: after a hit at 1.2, a candidate with a bound of 1.5 and all those behind it cannot be
    // nearer.
    std::sort(candidates.begin(), candidates.end());
    bool found = false;
    for (const auto& [lower, tri] : candidates) {
        if (found && lower >= best.distance) break;
        glm::vec3 a, b, c;
        ScaledTriangle(*s.mesh, tri, scale, a, b, c);
        SurfaceHit h;
        const SweepResult r = test(a, b, c, h);
        // An overlap at the start overrules a hit already found on another triangle.
        if (r == SweepResult::StartOverlap) return SweepResult::StartOverlap;
        if (r == SweepResult::Hit && (!found || h.distance < best.distance)) {
            best = h;
            found = true;
        }
    }
    return found ? SweepResult::Hit : SweepResult::Miss;
}

}  // namespace

// Moves the ray close to the collider, runs the test for its shape, and restores the full distance
// at the end. Normals and points leave each branch in world space.
bool RayCollider(const Collider& c, const ColliderState& s, const Ray& worldRay, float maxDistance, RaycastHit& hit) {
    const ColliderPose& pose = s.pose;
    const Aabb* meshBounds = s.mesh ? &s.mesh->bounds() : nullptr;
    const float shift = Approach(WorldBounds(c, pose, meshBounds), worldRay);
    // The shift ends in front of the box, so if even that is out of reach, nothing inside the box
    // can be hit. A ray that misses the box gets a shift of zero and still goes through the exact
    // test.
    if (shift > maxDistance) return false;
    const Ray ray(worldRay.GetPoint(shift), worldRay.direction);
    // The reach is inclusive; a hit right at it must not be lost to the rounding of the shift.
    const float reach = maxDistance - shift + 1e-6f * std::max(1.0f, maxDistance);
    SurfaceHit local;
    bool found = false;
    switch (c.shapeKind()) {
        case ColliderShape::Box: {
            const Obb box = WorldBox(static_cast<const BoxCollider&>(c), pose);
            // The axes are orthonormal, so the transpose is the inverse. Rotation and translation
            // keep lengths, so the distance found in the box's frame holds in the world.
            const glm::mat3 toBox = glm::transpose(box.axes);
            if (RayBox(toBox * (ray.origin - box.centre), toBox * ray.direction, box.half, reach, local)) {
                hit.distance = local.distance;
                hit.point = box.centre + box.axes * local.point;
                hit.normal = box.axes * local.normal;
                found = true;
            }
            break;
        }
        case ColliderShape::Sphere: {
            const WorldSphere sphere = WorldSphereOf(static_cast<const SphereCollider&>(c), pose);
            if (RaySphere(ray.origin, ray.direction, sphere.centre, sphere.radius, reach, local)) {
                hit.distance = local.distance;
                hit.point = local.point;
                hit.normal = local.normal;
                found = true;
            }
            break;
        }
        case ColliderShape::Capsule: {
            const WorldCapsule cap = WorldCapsuleOf(static_cast<const CapsuleCollider&>(c), pose);
            if (RayCapsule(ray.origin, ray.direction, cap.a, cap.b, cap.radius, reach, local)) {
                hit.distance = local.distance;
                hit.point = local.point;
                hit.normal = local.normal;
                found = true;
            }
            break;
        }
        case ColliderShape::Mesh: {
            const glm::quat toLocal = glm::conjugate(pose.rotation);
            if (s.hull) {
                float t;
                int plane;
                // The ray is rotated and moved into the hull's frame but not divided by the scale,
                // because the hull's planes already include it.
                if (RayConvex(toLocal * (ray.origin - pose.position), toLocal * ray.direction, s.hull->planes(), reach,
                              t, plane)) {
                    hit.distance = t;
                    hit.point = ray.GetPoint(t);
                    hit.normal = pose.rotation * glm::vec3(s.hull->planes()[static_cast<size_t>(plane)]);
                    found = true;
                }
            } else if (s.mesh && !ZeroScale(pose.scale)) {
                // In the mesh's own space the ray's parameter is still world distance.
                const glm::vec3 o = (toLocal * (ray.origin - pose.position)) / pose.scale;
                // Deliberately not normalised. At a scale of 2 a unit direction along x becomes
                // 0.5, so a triangle at mesh x = 3 is met at t = 6, its world distance from the
                // object's origin.
                const glm::vec3 d = (toLocal * ray.direction) / pose.scale;
                float best = reach;
                int bestTri = -1;
                float bu = 0.0f, bv = 0.0f;
                s.mesh->bvh().ForEachOnRay(o, d, best, [&](int tri) {
                    glm::vec3 a, b, cc;
                    s.mesh->Triangle(tri, a, b, cc);
                    float t, u, v;
                    // `best` is also the reach given to RayTriangle, so each accepted triangle
                    // shortens the search for later ones. The first is taken even exactly at the
                    // reach; after that an equal distance keeps the earlier triangle.
                    if (RayTriangle(o, d, a, b, cc, best, t, u, v) && (bestTri < 0 || t < best)) {
                        best = t;
                        bestTri = tri;
                        bu = u;
                        bv = v;
                    }
                });
                if (bestTri >= 0) {
                    glm::vec3 a, b, cc;
                    s.mesh->Triangle(bestTri, a, b, cc);
                    hit.distance = best;
                    hit.point = ray.GetPoint(best);
                    // Normals take the inverse scale, otherwise they would tilt off the surface:
                    // with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before
                    // normalising. A negative axis flips its component, which agrees with the
                    // winding swap in ScaledTriangle.
                    hit.normal = glm::normalize(pose.rotation * (glm::cross(b - a, cc - a) / pose.scale));
                    // `bestTri` is the collision mesh's own numbering, so it is mapped back to the
                    // source triangle for the caller.
                    hit.triangleIndex = s.mesh->sourceTriangle(bestTri);
                    // Weights of a, b and c in that order, adding up to 1: u = 0.2 and v = 0.3
                    // give (0.5, 0.2, 0.3).
                    hit.barycentricCoordinate = glm::vec3(1.0f - bu - bv, bu, bv);
                    found = true;
                }
            }
            break;
        }
    }
    if (!found) return false;
    // Only the distance needs the shift back; the points were computed from the moved ray and are
    // already true world positions.
    hit.distance += shift;
    hit.colliderRef = const_cast<Collider*>(&c);
    return true;
}

// Sweeps a sphere along `d`. `maxDistance` must be finite, since it is multiplied into end
// positions, where an infinite reach times a zero component would give NaN.
SweepResult SphereSweepCollider(const Collider& c, const ColliderState& s, const glm::vec3& centre, float radius,
                                const glm::vec3& d, float maxDistance, RaycastHit& hit) {
    const ColliderPose& pose = s.pose;
    SurfaceHit local;
    switch (c.shapeKind()) {
        case ColliderShape::Sphere: {
            const WorldSphere sphere = WorldSphereOf(static_cast<const SphereCollider&>(c), pose);
            const SweepResult r = SweepSphereSphere(centre, radius, d, maxDistance, sphere.centre, sphere.radius, local);
            if (r == SweepResult::Hit) hit = ToWorld(c, ColliderPose{}, local);
            return r;
        }
        case ColliderShape::Capsule: {
            const WorldCapsule cap = WorldCapsuleOf(static_cast<const CapsuleCollider&>(c), pose);
            const SweepResult r = SweepSphereCapsule(centre, radius, d, maxDistance, cap.a, cap.b, cap.radius, local);
            if (r == SweepResult::Hit) hit = ToWorld(c, ColliderPose{}, local);
            return r;
        }
        case ColliderShape::Box: {
            const Obb box = WorldBox(static_cast<const BoxCollider&>(c), pose);
            const glm::mat3 toBox = glm::transpose(box.axes);
            const SweepResult r =
                SweepSphereBox(toBox * (centre - box.centre), radius, toBox * d, maxDistance, box.half, local);
            if (r == SweepResult::Hit) {
                hit = ToWorld(c, ColliderPose{}, local);
                // The test ran in the box's frame, so its point and normal are turned back by the
                // box's axes, replacing what ToWorld put there.
                hit.point = box.centre + box.axes * local.point;
                hit.normal = box.axes * local.normal;
            }
            return r;
        }
        case ColliderShape::Mesh: {
            if (s.hull) {
                if (!s.shape) return SweepResult::Miss;
                btSphereShape sphere(radius);
                return ConvexCast(sphere, ToBt(centre, glm::quat(1, 0, 0, 0)), d, maxDistance,
                                  *static_cast<const btConvexShape*>(s.shape.get()), TargetTransform(c, pose), hit);
            }
            if (!s.mesh || ZeroScale(pose.scale)) return SweepResult::Miss;
            const glm::quat toLocal = glm::conjugate(pose.rotation);
            // Undoes position and rotation but not scale. A non-uniform scale would turn the
            // sphere into an ellipsoid, so the triangles are scaled instead, unlike in the ray
            // test.
            const glm::vec3 lc = toLocal * (centre - pose.position), ld = toLocal * d;
            Aabb swept;
            swept.Add(lc);
            // The box spans both end positions and is then grown by the radius: a centre going
            // from x = 0 to 10 with radius 0.5 covers -0.5 to 10.5.
            swept.Add(lc + ld * maxDistance);
            swept.lo -= glm::vec3(radius);
            swept.hi += glm::vec3(radius);
            SurfaceHit best;
            // Must be set before the search, because the test below reads it as its reach from the
            // first triangle on. SweepMesh lowers it through the same reference with each better
            // hit.
            best.distance = maxDistance;
            const float along = glm::dot(lc, ld);
            const SweepResult r = SweepMesh(
                s, swept, ld, along - radius, along + radius,
                [](const glm::vec3&, const glm::vec3&, const glm::vec3&) { return true; },
                [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& cc, SurfaceHit& h) {
                    return SweepSphereTriangle(lc, radius, ld, best.distance, a, b, cc, h);
                },
                best);
            if (r == SweepResult::Hit) hit = ToWorld(c, pose, best);
            return r;
        }
    }
    return SweepResult::Miss;
}

// Sweeps an oriented box without turning it. Its axes must be orthonormal, as their transpose is
// used as the inverse.
SweepResult BoxSweepCollider(const Collider& c, const ColliderState& s, const Obb& box, const glm::vec3& d,
                             float maxDistance, RaycastHit& hit) {
    const ColliderPose& pose = s.pose;
    SurfaceHit local;
    switch (c.shapeKind()) {
        case ColliderShape::Box: {
            const Obb target = WorldBox(static_cast<const BoxCollider&>(c), pose);
            const SweepResult r = SweepBoxBox(box, d, maxDistance, target, local);
            if (r == SweepResult::Hit) hit = ToWorld(c, ColliderPose{}, local);
            return r;
        }
        case ColliderShape::Sphere: {
            // The sphere swept backwards against the still box is the same motion.
            const WorldSphere sphere = WorldSphereOf(static_cast<const SphereCollider&>(c), pose);
            const glm::mat3 toBox = glm::transpose(box.axes);
            const SweepResult r = SweepSphereBox(toBox * (sphere.centre - box.centre), sphere.radius, toBox * -d,
                                                 maxDistance, box.half, local);
            if (r == SweepResult::Hit) {
                hit = ToWorld(c, ColliderPose{}, local);
                // The reversed test leaves the box at its start, so the contact is carried along
                // by the travel. A box of half size 1 at the origin moving along +x towards a
                // radius 1 sphere at x = 5 meets it after 3: the box point (1, 0, 0) becomes (4,
                // 0, 0), on the sphere.
                hit.point = box.centre + box.axes * local.point + d * local.distance;
                // The test's normal faces away from the box; the caller needs the one on the
                // sphere, facing the box, hence the sign.
                hit.normal = -(box.axes * local.normal);
            }
            return r;
        }
        case ColliderShape::Capsule: return BoxConvexCast(c, s, box, d, maxDistance, hit);
        case ColliderShape::Mesh: {
            if (s.hull) return BoxConvexCast(c, s, box, d, maxDistance, hit);
            if (!s.mesh || ZeroScale(pose.scale)) return SweepResult::Miss;
            const glm::mat3 toLocal = glm::mat3_cast(glm::conjugate(pose.rotation));
            Obb lb;
            lb.centre = toLocal * (box.centre - pose.position);
            lb.axes = toLocal * box.axes;
            lb.half = box.half;
            const glm::vec3 ld = toLocal * d;
            glm::vec3 ext(0.0f);
            // Half size of the axis-aligned box around the turned one. Half sizes of 1 turned 45
            // degrees about z give about 1.414 in x and y.
            for (int i = 0; i < 3; ++i) ext += glm::abs(lb.axes[i]) * lb.half[i];
            Aabb swept;
            swept.Add(lb.centre - ext);
            swept.Add(lb.centre + ext);
            swept.Add(lb.centre + ld * maxDistance - ext);
            swept.Add(lb.centre + ld * maxDistance + ext);
            SurfaceHit best;
            best.distance = maxDistance;
            float reach = 0.0f;
            // How far the box extends from its centre along the motion. This is its exact
            // projection, which is tighter than using `ext`.
            for (int i = 0; i < 3; ++i) reach += lb.half[i] * std::abs(glm::dot(lb.axes[i], ld));
            const float along = glm::dot(lb.centre, ld);
            // The box's own axes first: a triangle beside the path of a thin box is out at once.
            glm::vec3 centreOn, sweepOn;
            for (int i = 0; i < 3; ++i) {
                centreOn[i] = glm::dot(lb.centre, lb.axes[i]);
                sweepOn[i] = glm::dot(ld * maxDistance, lb.axes[i]);
            }
            // Returns true for a triangle to keep and false for one that lies clear of the path on
            // at least one of the box's axes, as SweepMesh expects of `near`.
            auto beside = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& cc) {
                for (int i = 0; i < 3; ++i) {
                    const float pa = glm::dot(a, lb.axes[i]), pb = glm::dot(b, lb.axes[i]), pc = glm::dot(cc, lb.axes[i]);
                    // The interval grows only towards the side the box travels to. Centre 0, half
                    // size 0.1 and a sweep of 5 give -0.1 to 5.1, so a triangle spanning 6 to 7 is
                    // dropped.
                    const float lo = centreOn[i] - lb.half[i] + std::min(0.0f, sweepOn[i]);
                    const float hi = centreOn[i] + lb.half[i] + std::max(0.0f, sweepOn[i]);
                    if (std::max({pa, pb, pc}) < lo || std::min({pa, pb, pc}) > hi) return false;
                }
                return true;
            };
            const SweepResult r = SweepMesh(
                s, swept, ld, along - reach, along + reach, beside,
                [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& cc, SurfaceHit& h) {
                    // Each triangle is tested over the full reach; SweepMesh compares the
                    // distances and keeps the nearest.
                    return SweepBoxTriangle(lb, ld, maxDistance, a, b, cc, h);
                },
                best);
            if (r == SweepResult::Hit) hit = ToWorld(c, pose, best);
            return r;
        }
    }
    return SweepResult::Miss;
}

// Touching counts as overlap throughout: the comparisons are inclusive, and the distances are
// compared squared to avoid square roots.
bool SphereOverlapsCollider(const Collider& c, const ColliderState& s, const glm::vec3& centre, float radius) {
    const ColliderPose& pose = s.pose;
    switch (c.shapeKind()) {
        case ColliderShape::Sphere: {
            const WorldSphere sphere = WorldSphereOf(static_cast<const SphereCollider&>(c), pose);
            const float sum = radius + sphere.radius;
            return glm::dot(centre - sphere.centre, centre - sphere.centre) <= sum * sum;
        }
        case ColliderShape::Capsule: {
            const WorldCapsule cap = WorldCapsuleOf(static_cast<const CapsuleCollider&>(c), pose);
            const glm::vec3 q = ClosestPointOnSegment(centre, cap.a, cap.b);
            const float sum = radius + cap.radius;
            return glm::dot(centre - q, centre - q) <= sum * sum;
        }
        case ColliderShape::Box: {
            const Obb box = WorldBox(static_cast<const BoxCollider&>(c), pose);
            const glm::vec3 local = glm::transpose(box.axes) * (centre - box.centre);
            // A centre inside the box is clamped to itself, so the distance is zero and the
            // overlap is found without a separate inside test.
            const glm::vec3 q = ClosestPointOnBox(local, box.half);
            return glm::dot(local - q, local - q) <= radius * radius;
        }
        case ColliderShape::Mesh: {
            const glm::quat toLocal = glm::conjugate(pose.rotation);
            const glm::vec3 lc = toLocal * (centre - pose.position);
            if (s.hull) {
                // Settles centres inside the hull without the solver, and works even when no
                // Bullet shape exists. Only centres outside need the distance query below.
                if (HullContains(*s.hull, lc)) return true;
                if (!s.shape) return false;
                btSphereShape sphere(radius);
                btVoronoiSimplexSolver simplex;
                btGjkEpaPenetrationDepthSolver epa;
                btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape*>(s.shape.get()), &simplex, &epa);
                btGjkPairDetector::ClosestPointInput input;
                input.m_transformA = ToBt(centre, glm::quat(1, 0, 0, 0));
                input.m_transformB = TargetTransform(c, pose);
                btPointCollector out;
                gjk.getClosestPoints(input, out, nullptr);
                // Without a result from the detector the answer is no overlap; a distance of zero
                // or less means the surfaces touch or interpenetrate.
                return out.m_hasResult && out.m_distance <= 0.0f;
            }
            if (!s.mesh || ZeroScale(pose.scale)) return false;
            Aabb box;
            box.Add(lc - glm::vec3(radius));
            box.Add(lc + glm::vec3(radius));
            bool touching = false;
            s.mesh->bvh().ForEachInBox(UnscaledBox(box, pose.scale), [&](int tri) {
                // The callback has no way to stop the tree walk, so once a touch is found the
                // remaining triangles are skipped cheaply.
                if (touching) return;
                glm::vec3 a, b, cc;
                ScaledTriangle(*s.mesh, tri, pose.scale, a, b, cc);
                const glm::vec3 q = ClosestPointOnTriangle(lc, a, b, cc);
                // Only the triangles themselves count, as the mesh is hollow: a sphere floating
                // inside a closed mesh without reaching a triangle does not overlap it. Facing
                // plays no part here, unlike for rays.
                touching = glm::dot(lc - q, lc - q) <= radius * radius;
            });
            return touching;
        }
    }
    return false;
}

}  // namespace np::phys
