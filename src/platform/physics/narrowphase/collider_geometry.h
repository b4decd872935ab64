#pragma once

#include <glm/glm.hpp>

#include "platform/math/geometry.h"
#include "platform/physics/bullet/physics_state.h"
#include "platform/physics/narrowphase/sweep_tests.h"

namespace np {
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
}  // namespace np

// Colliders in world space: their settings with the object's pose and lossy scale applied.
namespace np::phys {

struct WorldSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

struct WorldCapsule {
    glm::vec3 a{0.0f}, b{0.0f};  // ends of the core segment
    float radius = 0.0f;
};

ColliderPose PoseOf(const Transform& t);

Obb WorldBox(const BoxCollider& c, const ColliderPose& pose);
WorldSphere WorldSphereOf(const SphereCollider& c, const ColliderPose& pose);
WorldCapsule WorldCapsuleOf(const CapsuleCollider& c, const ColliderPose& pose);
// Capsule settings after scaling: radius and the half length of the core segment.
void ScaledCapsule(const CapsuleCollider& c, const glm::vec3& scale, float& radius, float& halfSegment);

// The world box around a collider. Mesh colliders use `meshBounds` (the mesh's own space)
// when given.
Bounds WorldBounds(const Collider& c, const ColliderPose& pose, const Aabb* meshBounds);

}  // namespace np::phys
