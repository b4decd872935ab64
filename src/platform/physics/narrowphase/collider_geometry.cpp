/*
 * Turns collider settings and a pose into world shapes, and those into axis-aligned bounds.
 * Offsets are scaled with their sign, then rotated and moved, while sizes use absolute values so
 * that a mirrored object keeps positive extents. WorldBounds builds on the same conversions as the
 * exact tests, so the two agree. Nothing is cached: a new pose needs a new call.
 */
#include "platform/physics/narrowphase/collider_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/transform.h"

namespace np::phys {

namespace {

Bounds BoxAround(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half) {
    glm::vec3 ext(0.0f);
    // A turned half axis adds its absolute reach along each world axis. Half sizes 1 and 1 turned
    // 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
    for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * half[i];
    return Bounds(centre, ext * 2.0f);
}

}  // namespace

ColliderPose PoseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

Obb WorldBox(const BoxCollider& c, const ColliderPose& pose) {
    Obb box;
    box.centre = pose.position + pose.rotation * (c.center() * pose.scale);
    box.axes = glm::mat3_cast(pose.rotation);
    box.half = glm::abs(c.size() * pose.scale) * 0.5f;
    return box;
}

WorldSphere WorldSphereOf(const SphereCollider& c, const ColliderPose& pose) {
    const glm::vec3 s = glm::abs(pose.scale);
    // Uneven scale cannot make an ellipsoid here, so the largest factor wins: radius 0.5 under (1,
    // 2, 3) becomes 1.5.
    return {pose.position + pose.rotation * (c.center() * pose.scale), std::abs(c.radius()) * std::max({s.x, s.y, s.z})};
}

void ScaledCapsule(const CapsuleCollider& c, const glm::vec3& scale, float& radius, float& halfSegment) {
    const int axis = c.direction();
    const glm::vec3 s = glm::abs(scale);
    float other = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) other = std::max(other, s[i]);
    }
    radius = std::abs(c.radius()) * other;
    const float halfHeight = std::abs(c.height()) * s[axis] * 0.5f;
    // The height includes the caps. Height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5; a
    // capsule no taller than its diameter gets 0 and acts as a sphere.
    halfSegment = std::max(halfHeight - radius, 0.0f);
}

WorldCapsule WorldCapsuleOf(const CapsuleCollider& c, const ColliderPose& pose) {
    float radius, half;
    ScaledCapsule(c, pose.scale, radius, half);
    glm::vec3 axis(0.0f);
    axis[c.direction()] = 1.0f;
    axis = pose.rotation * axis;
    const glm::vec3 centre = pose.position + pose.rotation * (c.center() * pose.scale);
    return {centre - axis * half, centre + axis * half, radius};
}

Bounds WorldBounds(const Collider& c, const ColliderPose& pose, const Aabb* meshBounds) {
    switch (c.shapeKind()) {
        case ColliderShape::Box: {
            const Obb box = WorldBox(static_cast<const BoxCollider&>(c), pose);
            return BoxAround(box.centre, box.axes, box.half);
        }
        case ColliderShape::Sphere: {
            const WorldSphere s = WorldSphereOf(static_cast<const SphereCollider&>(c), pose);
            return Bounds(s.centre, glm::vec3(s.radius * 2.0f));
        }
        case ColliderShape::Capsule: {
            const WorldCapsule cap = WorldCapsuleOf(static_cast<const CapsuleCollider&>(c), pose);
            return Bounds::FromMinMax(glm::min(cap.a, cap.b) - cap.radius, glm::max(cap.a, cap.b) + cap.radius);
        }
        case ColliderShape::Mesh: {
            Aabb local;
            if (meshBounds) {
                local = *meshBounds;
            } else if (const auto& mesh = static_cast<const MeshCollider&>(c).sharedMesh()) {
                for (const glm::vec3& v : mesh->vertices()) local.Add(v);
            }
            // A mesh without vertices gets zero-size bounds at the object's position, so no box is
            // worked out from empty limits.
            if (local.Empty()) return Bounds(pose.position, glm::vec3(0.0f));
            const glm::vec3 lo = local.lo * pose.scale, hi = local.hi * pose.scale;
            const glm::vec3 centre = (lo + hi) * 0.5f;
            // A negative scale puts lo above hi on that axis; the centre is unaffected, but the
            // half size needs the absolute value.
            const glm::vec3 half = glm::abs(hi - lo) * 0.5f;
            return BoxAround(pose.position + pose.rotation * centre, glm::mat3_cast(pose.rotation), half);
        }
    }
    return Bounds(pose.position, glm::vec3(0.0f));
}

}  // namespace np::phys
