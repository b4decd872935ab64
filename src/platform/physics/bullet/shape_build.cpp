// Building the Bullet shape of a collider from its settings and its object's scale.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/bullet/collider_info.h"
#include "platform/physics/bullet/mesh_shape.h"
#include "platform/physics/bullet/world_impl.h"
#include "platform/physics/narrowphase/collider_geometry.h"

namespace np {

namespace {

// Bullet keeps collision margins inside boxes; keep them well inside small ones.
float BoxMargin(const glm::vec3& half) {
    // A fifth of the thinnest half extent, at most 0.04: a half of 0.05 gives 0.01, a half of 0.5
    // would give 0.1 and is cut to 0.04.
    const float smallest = std::min({half.x, half.y, half.z});
    return std::clamp(smallest * 0.2f, 1e-6f, 0.04f);
}

}  // namespace

void PhysicsWorld::Impl::BuildShape(Collider& c, ColliderState& s) {
    // Nothing may point at the old shape once it goes.
    RemoveStandalone(s);
    DetachChild(c, s);
    s.shape.reset();
    s.hasShape = false;
    const glm::vec3 scale = s.pose.scale;
    // Recorded even if the build below fails; RefreshPose compares against it to notice the next
    // change of scale.
    s.shapeScale = scale;
    switch (c.shapeKind()) {
        case ColliderShape::Box: {
            // Mirrored scales count as positive and flat sides keep a sliver: size (1, 2, 0) at
            // scale (2, -1, 1) gives half extents (1, 1, 0.00001).
            const glm::vec3 half = glm::max(glm::abs(static_cast<BoxCollider&>(c).size() * scale) * 0.5f, glm::vec3(1e-5f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(BoxMargin(half));
            s.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            const phys::WorldSphere sphere = phys::WorldSphereOf(static_cast<SphereCollider&>(c), s.pose);
            s.shape = std::make_unique<btSphereShape>(std::max(sphere.radius, 1e-5f));
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            // Bullet's capsule height runs between the cap centres, without the caps: radius 0.5
            // and full length 2 means a half of 0.5 and a height of 1.
            float radius, half;
            phys::ScaledCapsule(cap, scale, radius, half);
            radius = std::max(radius, 1e-5f);
            if (cap.direction() == 0) {
                s.shape = std::make_unique<btCapsuleShapeX>(radius, half * 2.0f);
            } else if (cap.direction() == 2) {
                s.shape = std::make_unique<btCapsuleShapeZ>(radius, half * 2.0f);
            } else {
                s.shape = std::make_unique<btCapsuleShape>(radius, half * 2.0f);
            }
            break;
        }
        case ColliderShape::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            if (!mc.sharedMesh()) break;
            if (mc.convex()) {
                s.mesh.reset();
                // A copy, because the scale is baked into the points and the shared mesh must stay
                // as it is.
                std::vector<glm::vec3> points = mc.sharedMesh()->vertices();
                for (glm::vec3& p : points) p *= scale;
                auto hull = std::make_unique<phys::ConvexHull>();
                ++PhysicsAccess::Stats(mc).rebuilds;
                if (!hull->Build(points)) {
                    Log::Warning(Describe(c) + ": mesh '" + mc.sharedMesh()->name +
                                 "' encloses nothing (fewer than three points off one line); the collider is empty");
                    s.hull.reset();
                    break;
                }
                auto shape = std::make_unique<btConvexHullShape>();
                // Passing false skips the bounds update per point, so recalcLocalAabb has to
                // follow the loop.
                for (const glm::vec3& v : hull->vertices()) shape->addPoint(ToBt(v), false);
                shape->recalcLocalAabb();
                const glm::vec3 size = hull->bounds().hi - hull->bounds().lo;
                // Bullet adds this margin outside the hull, so it stays small: a thickness of 0.02
                // gives 0.001, and a flat hull gets the lower limit.
                shape->setMargin(std::clamp(std::min({size.x, size.y, size.z}) * 0.05f, 1e-5f, 0.004f));
                s.hull = std::move(hull);
                s.shape = std::move(shape);
            } else {
                // RefreshPose takes a mesh without a hull as hollow, so a hull left from a convex
                // build must go.
                s.hull.reset();
                if (!s.mesh || s.mesh->triangleCount() == 0) {
                    Log::Warning(Describe(c) + ": mesh '" + mc.sharedMesh()->name +
                                 "' has no usable triangles; the collider is empty");
                    break;
                }
                // RefreshMesh has filled s.mesh earlier in the sync. Its triangles stay unscaled;
                // the scale goes on the shape, where RefreshPose can change it without a rebuild.
                auto shape = std::make_unique<MeshShape>(*s.mesh);
                shape->setLocalScaling(ToBt(scale));
                s.shape = std::move(shape);
            }
            break;
        }
    }
    s.hasShape = s.shape != nullptr;
}

}  // namespace np
