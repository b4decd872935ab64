#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "interaction/interactor_interfaces.h"
#include "platform/events/event.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_layers.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace np

namespace Interaction {

// A draggable entity that moves its physics body by velocity instead of placing its object, so
// that it still collides on the way to the finger. It stops short at the first collider of the
// allowed layers between the body and the finger.
class InteractablePhysicsEntity : public np::Component,
                                  public IPickable,
                                  public IDraggable,
                                  public IDroppable,
                                  public np::CollisionListener {
public:
    glm::vec3 pickupOffset{0.0f};
    // Taken when the component wakes: its own object, body and collider.
    np::Ref<np::GameObject> interactableObject;
    np::Transform* interactableTransform = nullptr;
    np::Ref<np::Rigidbody> interactableRigidbody;
    np::Ref<np::Collider> InteractableCollider;
    // Everything it has touched, each once.
    std::vector<np::Ref<np::Collider>> SuspectedCollidersThisInteractableShouldNotOverlap;
    np::LayerMask LayersThisInteractableCanColliderWith;
    // Kept for whoever asks; nothing here depends on it.
    bool isInteractable = true;
    np::Event<> OnEnityPicked;
    np::Event<> OnEnityDrop;
    glm::vec3 previousPos{0.0f};
    glm::vec3 currentPos{0.0f};

    void SetInteractable(bool toggle) { isInteractable = toggle; }
    bool GetInteractable() const { return isInteractable; }

    bool IsPicked() const override { return isPicked_; }
    void SetIsPicked(bool picked) override { isPicked_ = picked; }
    void PickUp() override;
    bool IsMoving() const override { return isMoving_; }
    void SetIsMoving(bool moving) override { isMoving_ = moving; }
    void DragIt(glm::vec3 point) override;
    // Places the object at the point's x and y, keeping its own z.
    void SnapIt(glm::vec3 point) override;
    void DropIt(glm::vec3 point) override;

    // Gives the body the velocity that takes it to the position in one physics step.
    static void MovePositionWithCollisionsEnabled(glm::vec3 position, np::Rigidbody& body);

    void OnCollisionEnter(const np::Collision& collision) override;

protected:
    void Awake() override;

private:
    np::Transform& Moved() const;
    np::Rigidbody* Body();

    bool isPicked_ = false;
    bool isMoving_ = false;
};

}  // namespace Interaction
