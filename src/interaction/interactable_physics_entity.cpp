/*
 * Turns drag points into motion of a physics body. A drag call first judges from the transform how
 * far the object has come, then casts a ray from the body towards the wanted point and sets a
 * velocity; the physics step does the actual moving, so a drag sees the effect of earlier calls,
 * not its own. Snapping and dropping write the transform directly instead.
 */
#include "interaction/interactable_physics_entity.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace Interaction {

namespace {
// Compared with a squared distance, so the object must be about 0.32 units from the reference
// point to count as moving.
constexpr float kMovingThresholdSquared = 0.1f;
}

void InteractablePhysicsEntity::Awake() {
    interactableObject = np::Ref<np::GameObject>(&gameObject());
    interactableTransform = &transform();
    interactableRigidbody = np::Ref<np::Rigidbody>(gameObject().GetComponent<np::Rigidbody>());
    InteractableCollider = np::Ref<np::Collider>(gameObject().GetComponent<np::Collider>());
}

np::Transform& InteractablePhysicsEntity::Moved() const {
    if (interactableObject && interactableTransform) return *interactableTransform;
    return transform();
}

np::Rigidbody* InteractablePhysicsEntity::Body() {
    // A body added after this component woke is picked up on first use.
    if (!interactableRigidbody) interactableRigidbody = np::Ref<np::Rigidbody>(gameObject().GetComponent<np::Rigidbody>());
    return interactableRigidbody.get();
}

void InteractablePhysicsEntity::PickUp() {
    isPicked_ = true;
    // The reference starts at the pick position, so the first drag does not count travel from an
    // earlier gesture.
    previousPos = Moved().position();
    OnEnityPicked.Raise();
}

void InteractablePhysicsEntity::DragIt(glm::vec3 point) {
    currentPos = Moved().position();
    const glm::vec3 moved = currentPos - previousPos;
    // The reference advances only past the threshold, so slow steps add up: at 0.2 units a call
    // the first gives 0.04 and the second 0.16, which counts.
    if (glm::dot(moved, moved) > kMovingThresholdSquared) {
        isMoving_ = true;
        previousPos = currentPos;
    } else {
        isMoving_ = false;
    }

    np::Rigidbody* body = Body();
    if (!body) return;
    const glm::vec3 wanted = point + pickupOffset;
    glm::vec3 goal = wanted;
    const glm::vec3 towards = wanted - body->position();
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    if (world && glm::dot(towards, towards) > 0.0f) {
        np::RaycastHit hit;
        if (world->Raycast(np::Ray(body->position(), towards), hit, np::PhysicsWorld::kInfinity,
                           LayersThisInteractableCanColliderWith)) {
            goal = hit.point;
        }
    }
    MovePositionWithCollisionsEnabled(goal, *body);
}

void InteractablePhysicsEntity::SnapIt(glm::vec3 point) {
    np::Transform& moved = Moved();
    moved.SetPosition({point.x, point.y, moved.position().z});
}

void InteractablePhysicsEntity::DropIt(glm::vec3 point) {
    // Cleared before the event, so listeners already see the object as released and in place.
    isPicked_ = false;
    Moved().SetPosition(point + pickupOffset);
    OnEnityDrop.Raise();
}

void InteractablePhysicsEntity::MovePositionWithCollisionsEnabled(glm::vec3 position, np::Rigidbody& body) {
    const double step = body.gameObject().engine().time().fixedDeltaTime;
    // A zero step would divide by zero below. With a step of 0.02 s, a gap of 0.1 units gives 5
    // units per second.
    if (step <= 0.0) return;
    body.SetVelocity((position - body.position()) / static_cast<float>(step));
}

void InteractablePhysicsEntity::OnCollisionEnter(const np::Collision& collision) {
    np::Collider* other = collision.collider();
    if (!other) return;
    auto& seen = SuspectedCollidersThisInteractableShouldNotOverlap;
    const bool known = std::any_of(seen.begin(), seen.end(), [other](const np::Ref<np::Collider>& c) { return c.get() == other; });
    if (!known) seen.emplace_back(other);
}

}  // namespace Interaction
