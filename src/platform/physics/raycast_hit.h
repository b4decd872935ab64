#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ref.h"

namespace np {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. UseGlobal follows PhysicsWorld::queriesHitTriggers()
// (true unless changed).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a ray or sweep found. For sweeps, `distance` is how far the shape travelled before the
// first contact and `point` lies on the collider that was hit; `normal` is that collider's
// surface normal there, facing back along the query.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    // Mesh colliders: the triangle hit, counting the mesh's sub-meshes one after another;
    // -1 for other shapes and for sweeps.
    int triangleIndex = -1;
    // Mesh colliders hit by a ray: weights of the triangle's three corners at `point`.
    glm::vec3 barycentricCoordinate{0.0f};
    // None for an empty hit, or once the collider has been destroyed.
    Ref<Collider> colliderRef;

    Collider* collider() const { return colliderRef.get(); }
    GameObject* gameObject() const;
    Transform* transform() const;
    // The body the collider belongs to, if any.
    Rigidbody* rigidbody() const;
};

}  // namespace np
