#pragma once

#include <memory>

#include "platform/math/geometry.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"

namespace np {

class Rigidbody;
struct ColliderState;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// Base of the collider components. A collider gives its object a shape for queries and
// contacts; it follows the object's world pose and lossy scale (checked before every query and
// every physics step), takes the object's layer, and belongs to the Rigidbody on the same
// object when there is one. Without a body it is static: it still moves with its transform,
// but nothing pushes it. Disabling the component takes it out of everything at once.
//
// Colliders live in the PhysicsWorld of their engine; one that is enabled while no world exists
// joins the world made later.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shapeKind() const { return shapeKind_; }

    // Triggers report overlaps (OnTriggerEnter/Exit) and never push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The world-space box around the collider at its object's current pose.
    Bounds bounds() const;
    // The enabled Rigidbody on the same object, if any.
    Rigidbody* attachedBody() const;
    Rigidbody* attachedRigidbody() const { return attachedBody(); }

    // A ray against this collider alone, whatever its layer or trigger flag. False when the
    // collider is disabled or its engine has no PhysicsWorld.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    explicit Collider(ColliderShape kind);

    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when a setting that shapes the collider changes.
    void ShapeChanged();

private:
    friend struct PhysicsAccess;

    ColliderShape shapeKind_;
    bool isTrigger_ = false;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace np
