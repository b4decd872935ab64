#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.h"

namespace np {

struct BodyState;

// How AddForce changes the velocity. Force and Acceleration act over the next physics step
// (velocity += force / mass * step, or += acceleration * step); Impulse and VelocityChange act
// at once (velocity += impulse / mass, or += change).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete checks contacts at the end of each step. The continuous modes also sweep fast
// bodies along their motion so that a small sliver flung hard does not pass through what it
// meets; all three continuous modes work the same way here.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Axes a body may not move along or turn about.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = ((1u << 1) | (1u << 2) | (1u << 3)) | ((1u << 4) | (1u << 5) | (1u << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// A physics body for its object, made of the solid colliders on the same object (their
// offsets and scale included; the centre of mass is the object's origin).
//
// Dynamic bodies move under gravity, forces and contacts, and their object's transform follows
// the body after every step; moving the transform by hand teleports the body, keeping its
// velocity. Kinematic bodies are moved by the game: they follow their transform (a teleport,
// with no velocity), or MovePosition/MoveRotation, which move them through the next step with
// the velocity that takes, so that they push dynamic bodies on the way.
//
// Drag slows the body every step: velocity *= 1 / (1 + drag * step), the same for angular drag.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    // Turning a kinematic body dynamic starts it at rest.
    void SetKinematic(bool kinematic);
    float mass() const { return mass_; }
    // Clamped to at least 1e-7.
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // World units per second. Setting the velocity of a kinematic body has no effect.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Where the body should be after the next step (see the class note).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // The body's pose as the physics sees it (the transform's pose before the body exists).
    glm::vec3 position() const;
    glm::quat rotation() const;

    // A body that has rested for a while sleeps until something touches or moves it.
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    void Changed();

    bool kinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    glm::vec3 velocity_{0.0f};         // until the body exists in the world
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};  // Force and Acceleration, for the next step
    std::unique_ptr<BodyState> state_;
};

}  // namespace np
