#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ref.h"

namespace np {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the object that receives the callback.
struct ContactPoint {
    glm::vec3 point{0.0f};        // on the other collider's surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from the other collider towards this one
    float separation = 0.0f;      // negative while they interpenetrate
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A contact as one object's components hear about it: who the other side is and where they
// touch. The references read as none once their target is destroyed (a listener earlier in the
// same delivery may have destroyed it); layer() keeps the value it had at the step.
class Collision {
public:
    Collider* collider() const { return other_.get(); }
    GameObject* gameObject() const { return otherObject_.get(); }
    Transform* transform() const;
    Rigidbody* rigidbody() const { return otherBody_.get(); }
    int layer() const { return otherLayer_; }

    // Deepest first. Exits carry none.
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<size_t>(index)); }
    const std::vector<ContactPoint>& contacts() const { return contacts_; }

    // This side's velocity minus the other's, at the end of the step.
    glm::vec3 relativeVelocity() const { return relativeVelocity_; }
    // Sum of the impulses the solver applied to push this side away from the other in the step.
    glm::vec3 impulse() const { return impulse_; }

private:
    friend struct PhysicsAccess;
    Ref<Collider> other_;
    Ref<GameObject> otherObject_;
    Ref<Rigidbody> otherBody_;
    int otherLayer_ = 0;
    std::vector<ContactPoint> contacts_;
    glm::vec3 relativeVelocity_{0.0f};
    glm::vec3 impulse_{0.0f};
};

// Implemented by components that want to hear about contacts of their object's colliders.
// After every physics step the world calls, on every enabled component of both objects that
// implements it:
//   OnCollisionEnter  in the first step in which two solid colliders touch
//   OnCollisionStay   in every further step while they touch (a body asleep on another
//                     still touches it)
//   OnCollisionExit   in the first step in which they no longer touch, or after one of them
//                     was disabled or lost its place (not when the other was destroyed)
//   OnTriggerEnter / Stay / Exit  the same for pairs in which either collider is a trigger
// Contacts need a body (kinematic or dynamic) on at least one side. Listeners may destroy
// objects, disable colliders or move things; the rest of the delivery skips whatever is gone.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace np
