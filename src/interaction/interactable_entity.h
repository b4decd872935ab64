#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "interaction/interactor_interfaces.h"
#include "platform/events/event.h"
#include "platform/physics/physics_layers.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
class Transform;
}  // namespace np
namespace CameraMovement {
class CameraMovementManager;
}

namespace Interaction {

// The draggable entity every tool carries: it follows the player's finger. Attached, the tool
// sits on the finger; detached (the interaction controller's UseDetachedMovement), it keeps the
// offset from the first touch, can be limited per frame, held to an axis, kept out of forbidden
// areas and smoothed, and it tilts the camera with its sideways position.
//
// While not interactable, picks, drags and drops do nothing; the level controller keeps a tool
// non-interactable while it flies in and out. Tools may change isInteractable, DampMovement and
// MovementDamping at any time; the next drag step uses the new values.
class InteractableEntity : public np::Component, public IPickable, public IDraggable, public IDroppable {
public:
    static constexpr float kMaxStepPerFrame = 0.5f;   // world units, limited movement and drops
    static constexpr float kValidationStep = 0.01f;   // world units, border walk
    static constexpr float kValidationHeight = 2000.0f;

    // Added to every drag and drop point.
    glm::vec3 pickupOffset{0.0f};
    // The object moved: this component's own, taken when it wakes.
    np::Ref<np::GameObject> interactableObject;
    np::Transform* interactableTransform = nullptr;
    bool isInteractable = true;
    np::Event<> OnEnityPicked;  // after a successful PickUp
    np::Event<> OnEnityDrop;    // at the end of a successful DropIt
    glm::vec3 previousPos{0.0f};
    glm::vec3 currentPos{0.0f};
    bool DampMovement = false;
    float MovementDamping = 20.0f;  // per second
    bool shouldSkipDropIt = false;
    float tiltCamRangeMin = -1.0f;  // world x of no tilt
    float tiltCamRangeMax = 4.0f;   // world x of full tilt
    glm::vec3 targetPoint{0.0f};
    // Until the first drag step has validated a point, the tool's own position is the last
    // valid one: a tap too quick for any drag step then drops the tool where it is.
    glm::vec3 lastValidatedPoint{0.0f};
    np::Ref<CameraMovement::CameraMovementManager> cameraMovementManager;
    bool UseOverlappingPrevention = false;
    bool UseAxisForMovement = false;
    glm::vec3 AxisOfMovement{1.0f, 0.0f, 0.0f};
    float raycastMaxDistance = 5000.0f;
    np::LayerMask nonDraggableLayerMask;  // forbidden areas
    bool isLimitedMovement = false;

    void SetInteractable(bool toggle) { isInteractable = toggle; }
    bool GetInteractable() const { return isInteractable; }
    bool IsInteractable() const { return isInteractable; }

    // IPickable
    bool IsPicked() const override { return isPicked_; }
    void SetIsPicked(bool picked) override { isPicked_ = picked; }
    void PickUp() override;
    bool IsMoving() const override { return isMoving_; }
    void SetIsMoving(bool moving) override { isMoving_ = moving; }
    // IDraggable
    void DragIt(glm::vec3 point) override;
    void SnapIt(glm::vec3 /*point*/) override {}
    // IDroppable
    void DropIt(glm::vec3 point) override;

    // True when nothing forbidden lies below the point (or up to 2000 units above it); always
    // true without prevention.
    bool ValidateOffsetTapPoint(glm::vec3 PointToValidate, bool useOverlappingPrevention) const;
    // Walks from the start towards the drag point in 0.01 steps and keeps the last valid
    // candidate in lastValidatedPoint, so the tool slides along the border of a forbidden area.
    void TryToMoveValidatedPointCloser(glm::vec3 lastValidatedPointToBringCloser, glm::vec3 DragPoint);

    // The tilt last asked of the camera (0 at tiltCamRangeMin, 1 at tiltCamRangeMax), if any.
    std::optional<float> requestedCameraTilt() const { return requestedTilt_; }

protected:
    void Awake() override;
    void Start() override;

private:
    np::Transform& Moved() const;
    glm::vec3 Position() const;
    void Place(glm::vec3 position);
    void DetectMotion();
    // One damped step towards the goal.
    void StepTowards(glm::vec3 goal);
    float FrameTime() const;
    void TiltCamera();
    void FindCamera();
    // lastValidatedPoint, or where the tool is while no drag step has validated one.
    glm::vec3 LastValidPoint();

    bool isPicked_ = false;
    bool isMoving_ = false;
    bool validatedByDrag_ = false;
    std::optional<float> requestedTilt_;
};

}  // namespace Interaction
