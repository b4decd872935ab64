#pragma once

// Internal to the physics layer: small facts about colliders that several sources need.

#include <string>

#include <glm/glm.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace np {

// The collider's offset in its object's space (meshes have none).
inline glm::vec3 CentreOf(const Collider& c) {
    switch (c.shapeKind()) {
        case ColliderShape::Box: return static_cast<const BoxCollider&>(c).center();
        case ColliderShape::Sphere: return static_cast<const SphereCollider&>(c).center();
        case ColliderShape::Capsule: return static_cast<const CapsuleCollider&>(c).center();
        case ColliderShape::Mesh: return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

// "BoxCollider on 'tool'": how log lines name a collider.
inline std::string Describe(const Collider& c) {
    const char* kind = "Collider";
    switch (c.shapeKind()) {
        case ColliderShape::Box: kind = "BoxCollider"; break;
        case ColliderShape::Sphere: kind = "SphereCollider"; break;
        case ColliderShape::Capsule: kind = "CapsuleCollider"; break;
        case ColliderShape::Mesh: kind = "MeshCollider"; break;
    }
    return std::string(kind) + " on '" + c.gameObject().name() + "'";
}

}  // namespace np
