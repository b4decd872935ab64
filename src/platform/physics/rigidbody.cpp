/*
 * Keeps a body's settings in the component and passes them on to its Bullet body when there is
 * one. Gravity and velocity go to Bullet directly, mass, constraints and similar settings go
 * through Changed and wait for the next sync, and forces and move targets are held until
 * PhysicsWorld steps. Getters for pose and velocity prefer Bullet's values and fall back to the
 * transform or the stored copies.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/bullet/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace np {

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>(*this)) {}

Rigidbody::~Rigidbody() {
    // A world destroyed earlier has cleared both fields, so this does not reach into it.
    if (state_->world && state_->registered) state_->world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    // With no world yet, nothing happens here; the PhysicsWorld constructor picks up active bodies
    // itself.
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) world->Register(*this);
}

void Rigidbody::OnDisable() {
    if (state_->world) state_->world->Unregister(*this);
}

void Rigidbody::Changed() {
    if (state_->world) state_->world->MarkChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!kinematic) {
        // Both copies are zeroed, because velocity() reads Bullet's when the body exists and the
        // stored one otherwise.
        velocity_ = angularVelocity_ = glm::vec3(0.0f);
        if (state_->rigid) {
            state_->rigid->setLinearVelocity(btVector3(0, 0, 0));
            state_->rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    // Forces gathered before the switch are dropped in both directions.
    pendingAcceleration_ = glm::vec3(0.0f);
    Changed();
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the divisions by mass_ in AddForce away from zero: SetMass(0) stores 1e-7.
    mass_ = std::max(mass, 1e-7f);
    Changed();
}

// Needs no Changed call, because Step reads the drag afresh each time.
void Rigidbody::SetDrag(float drag) { drag_ = std::max(drag, 0.0f); }

void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (state_->rigid && state_->world) {
        state_->rigid->setGravity(use ? ToBt(state_->world->gravity()) : btVector3(0, 0, 0));
        state_->rigid->activate(true);
    }
}

// True only when all three rotation axes are frozen; FreezeRotationX alone gives false.
bool Rigidbody::freezeRotation() const { return HasConstraint(constraints_, RigidbodyConstraints::FreezeRotation); }

void Rigidbody::SetFreezeRotation(bool freeze) {
    const auto bits = static_cast<std::uint32_t>(constraints_);
    const auto rotation = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeRotation);
    // Position bits survive: FreezePositionY (4) becomes 116 when freezing and 4 again when
    // released.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? (bits | rotation) : (bits & ~rotation)));
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    if (freezeRotation()) angularVelocity_ = glm::vec3(0.0f);
    Changed();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == ccdMode_) return;
    ccdMode_ = mode;
    Changed();
}

glm::vec3 Rigidbody::velocity() const { return state_->rigid ? ToGlm(state_->rigid->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (kinematic_) return;
    velocity_ = velocity;
    if (state_->rigid) {
        state_->rigid->setLinearVelocity(ToBt(velocity));
        state_->rigid->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return state_->rigid ? ToGlm(state_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (kinematic_) return;
    angularVelocity_ = velocity;
    if (state_->rigid) {
        // The angular factor is zero on axes Bullet may not turn the body about, so a frozen axis
        // gets no spin.
        state_->rigid->setAngularVelocity(ToBt(velocity) * state_->rigid->getAngularFactor());
        state_->rigid->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        // Force 10 on mass 2 adds 5 here, which a step of 0.02 turns into 0.1 of velocity.
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        // Starts from the current velocity, so several impulses between two steps add up.
        case ForceMode::Impulse: SetVelocity(velocity() + force / mass_); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!state_->rigid) {
        transform().SetPosition(position);
        return;
    }
    if (!state_->hasMoveTarget && !state_->moveRotation) state_->moveRotationTarget = rotation();
    state_->hasMoveTarget = true;
    // Only stored, so position() gives the old place until the step; a later call replaces the
    // target.
    state_->movePosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!state_->rigid) {
        transform().SetRotation(rotation);
        return;
    }
    // Step uses movePosition whenever there is a target, so a rotation alone must fill in the
    // current position or the body would jump to an old one.
    if (!state_->hasMoveTarget) state_->movePosition = position();
    state_->hasMoveTarget = true;
    state_->moveRotation = true;
    state_->moveRotationTarget = glm::normalize(rotation);
}

glm::vec3 Rigidbody::position() const {
    return state_->rigid ? ToGlm(state_->rigid->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return state_->rigid ? glm::normalize(ToGlm(state_->rigid->getWorldTransform().getRotation()))
                         : transform().rotation();
}

bool Rigidbody::IsSleeping() const {
    // False as well while there is no Bullet body.
    return state_->rigid && state_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (state_->rigid) state_->rigid->activate(true);
}

}  // namespace np
