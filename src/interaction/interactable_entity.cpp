/*
 * Moves a tool with the player's finger through pick-up, drag and drop, in a mode read afresh from
 * the controller on each call. Attached, the object goes straight to the finger point plus its
 * offset. Detached, a drag builds a target, narrows it by step limit and axis, tests it with a
 * downward ray, and then places the tool or eases it along. When the target is blocked, the tool
 * heads for lastValidatedPoint instead, which drags and drops share and validatedByDrag_ marks as
 * usable.
 */
#include "interaction/interactable_entity.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_movement_manager.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/world_interaction_controller.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace Interaction {

namespace {
// A squared distance, so the tool counts as moving once it is about 0.32 units from previousPos.
constexpr float kMovingThresholdSquared = 0.1f;

// Shortens v to maxLength and keeps its direction: a length of 2 with a limit of 0.5 is scaled by
// 0.25. A zero vector comes back unchanged, without a division, as long as the limit is not
// negative.
glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

// The controller's drag mode and offset; attached with no offset when there is no controller.
struct DragSettings {
    bool detached = false;
    glm::vec3 offsetFromTapPoint{0.0f};
};

DragSettings CurrentDragSettings() {
    DragSettings settings;
    if (const WorldInteractionController* controller = WorldInteractionController::InstanceIfAny()) {
        settings.detached = controller->UseDetachedMovement;
        settings.offsetFromTapPoint = controller->OffsetFromTapPoint;
    }
    return settings;
}
}  // namespace

void InteractableEntity::Awake() {
    interactableObject = np::Ref<np::GameObject>(&gameObject());
    interactableTransform = &transform();
}

void InteractableEntity::Start() { FindCamera(); }

void InteractableEntity::FindCamera() {
    if (np::GameObject* camera = engine().FindWithTag(Enums::Tags::MainCamera)) {
        cameraMovementManager =
            np::Ref<CameraMovement::CameraMovementManager>(camera->GetComponent<CameraMovement::CameraMovementManager>());
    }
}

np::Transform& InteractableEntity::Moved() const {
    // The raw transform pointer is used only while the object reference still holds; before Awake,
    // the component's own transform serves.
    if (interactableObject && interactableTransform) return *interactableTransform;
    return transform();
}

glm::vec3 InteractableEntity::Position() const { return Moved().position(); }

void InteractableEntity::Place(glm::vec3 position) { Moved().SetPosition(position); }

float InteractableEntity::FrameTime() const { return static_cast<float>(engine().time().deltaTime); }

void InteractableEntity::StepTowards(glm::vec3 goal) {
    // The clamp keeps a long frame from overshooting the goal. With a damping of 20, a frame of
    // 0.02 s covers 0.4 of the remaining way, while one of 0.1 s would give 2 and is cut to 1,
    // landing on the goal.
    const float t = std::clamp(MovementDamping * FrameTime(), 0.0f, 1.0f);
    const glm::vec3 from = Position();
    Place(from + (goal - from) * t);
}

void InteractableEntity::PickUp() {
    if (!isInteractable) return;
    isPicked_ = true;
    // Motion is measured from here, so a move made before the pick-up does not count as dragging.
    previousPos = Position();
    OnEnityPicked.Raise();
}

void InteractableEntity::DetectMotion() {
    currentPos = Position();
    const glm::vec3 moved = currentPos - previousPos;
    // previousPos advances only when the threshold is passed, so slow motion adds up: at 0.2 units
    // per call, the first step gives 0.04 and is still, the second gives 0.16 and counts as
    // moving.
    if (glm::dot(moved, moved) > kMovingThresholdSquared) {
        isMoving_ = true;
        previousPos = currentPos;
    } else {
        isMoving_ = false;
    }
}

void InteractableEntity::DragIt(glm::vec3 point) {
    if (!isInteractable) return;
    const DragSettings settings = CurrentDragSettings();
    if (!settings.detached) {
        // Runs before Place, so it judges the position left by the previous step, not the one
        // about to be set.
        DetectMotion();
        Place(point + pickupOffset);
        return;
    }

    const glm::vec3 wanted = point + settings.offsetFromTapPoint + pickupOffset;
    targetPoint = wanted;
    if (isLimitedMovement) {
        const glm::vec3 from = Position();
        targetPoint = from + ClampMagnitude(wanted - from, kMaxStepPerFrame);
    }
    // A zero axis is skipped because normalizing it would divide by zero. With the axis (1, 0, 0),
    // a target of (2, 1, 3) becomes (2, 1, 0).
    if (UseAxisForMovement && glm::dot(AxisOfMovement, AxisOfMovement) > 0.0f) {
        // Along the axis through the world origin; the height is left as it was.
        const glm::vec3 axis = glm::normalize(AxisOfMovement);
        const float height = targetPoint.y;
        targetPoint = axis * glm::dot(targetPoint, axis);
        targetPoint.y = height;
    }

    const bool valid = ValidateOffsetTapPoint(targetPoint, UseOverlappingPrevention);
    if (valid) {
        lastValidatedPoint = targetPoint;
        validatedByDrag_ = true;
    } else {
        // LastValidPoint is called first so that lastValidatedPoint holds the tool's own position
        // if no drag has validated one, even when the walk stops at its first candidate.
        TryToMoveValidatedPointCloser(LastValidPoint(), targetPoint);
    }
    if (DampMovement) {
        StepTowards(valid ? targetPoint : lastValidatedPoint);
    } else {
        // Undamped, the limited and axis-held target only decides validity.
        Place(valid ? wanted : lastValidatedPoint);
    }
    // Comes after the move, because the tilt is taken from the tool's new x.
    TiltCamera();
}

void InteractableEntity::TiltCamera() {
    const float range = tiltCamRangeMax - tiltCamRangeMin;
    if (range == 0.0f) return;
    // Sorting the bounds lets the range run either way, since std::clamp needs the lower one
    // first. With -1 to 4, an x of 1.5 gives a tilt of 0.5.
    const float x = std::clamp(Position().x, std::min(tiltCamRangeMin, tiltCamRangeMax),
                               std::max(tiltCamRangeMin, tiltCamRangeMax));
    requestedTilt_ = (x - tiltCamRangeMin) / range;
    // Looks again on each call while the reference is empty, so a camera that appears after Start
    // is still picked up. The requested tilt is stored even if there is none.
    if (!cameraMovementManager) FindCamera();
    if (CameraMovement::CameraMovementManager* camera = cameraMovementManager.get()) camera->TiltCamera(*requestedTilt_);
}

void InteractableEntity::DropIt(glm::vec3 point) {
    // A skipped drop also leaves the tool marked as picked and raises no event.
    if (shouldSkipDropIt || !isInteractable) return;
    isPicked_ = false;
    const DragSettings settings = CurrentDragSettings();
    if (!settings.detached) {
        Place(point + pickupOffset);
    } else {
        const glm::vec3 from = Position();
        const glm::vec3 wanted = point + settings.offsetFromTapPoint + pickupOffset;
        // A detached drop is limited to one step of 0.5 units whether or not isLimitedMovement is
        // set.
        targetPoint = from + ClampMagnitude(wanted - from, kMaxStepPerFrame);
        // If the target is blocked, the tool stays where it is, and the drop event is still
        // raised.
        if (ValidateOffsetTapPoint(targetPoint, UseOverlappingPrevention)) {
            if (DampMovement) {
                lastValidatedPoint = targetPoint;
                validatedByDrag_ = true;
                StepTowards(point + settings.offsetFromTapPoint);
            } else {
                Place(LastValidPoint());
            }
        }
    }
    OnEnityDrop.Raise();
}

glm::vec3 InteractableEntity::LastValidPoint() {
    if (!validatedByDrag_) lastValidatedPoint = Position();
    return lastValidatedPoint;
}

bool InteractableEntity::ValidateOffsetTapPoint(glm::vec3 PointToValidate, bool useOverlappingPrevention) const {
    if (!useOverlappingPrevention) return true;
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    if (!world) return true;
    const np::Ray down(PointToValidate + glm::vec3(0.0f, kValidationHeight, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
    // The ray starts 2000 units above the point, so with the default length of 5000 it reaches
    // 3000 below it.
    return !world->Raycast(down, raycastMaxDistance, nonDraggableLayerMask);
}

void InteractableEntity::TryToMoveValidatedPointCloser(glm::vec3 lastValidatedPointToBringCloser, glm::vec3 DragPoint) {
    const glm::vec3 towards = DragPoint - lastValidatedPointToBringCloser;
    const float distance = glm::length(towards);
    if (distance <= 0.0f) return;
    const glm::vec3 direction = towards / distance;
    const float steps = distance / kValidationStep;
    // The first candidate is the start itself. A distance of 0.035 gives 3.5 steps, so offsets 0,
    // 0.01, 0.02 and 0.03 are tried.
    for (int i = 0; static_cast<float>(i) < steps; ++i) {
        const glm::vec3 candidate = lastValidatedPointToBringCloser + direction * (static_cast<float>(i) * kValidationStep);
        // Stopping at the first blocked candidate keeps the tool from jumping across a forbidden
        // area to free ground behind it.
        if (!ValidateOffsetTapPoint(candidate, true)) break;
        lastValidatedPoint = candidate;
        validatedByDrag_ = true;
    }
}

}  // namespace Interaction
