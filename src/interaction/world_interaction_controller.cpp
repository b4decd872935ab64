/*
 * Runs one pointer gesture at a time through press, hold and release. Press lets the picker and
 * clicker act, settles on a target object and measures its offset from the touched surface point;
 * held frames record drag points and run the dragger; release hands the target to the dropper and
 * then forgets it. The interactors are looked up once at start on the same object, and a missing
 * one is skipped. The target, points and offset are public state that the dragged object can read
 * during the gesture.
 */
#include "interaction/world_interaction_controller.h"

#include "interaction/interactable_entity.h"
#include "interaction/object_clicker.h"
#include "interaction/object_dragger.h"
#include "interaction/object_dropper.h"
#include "interaction/object_picker.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

namespace Interaction {

// Takes effect at the next press, since a gesture under way keeps its targetGameObject. Pinning
// null leaves presses without a target until another object is pinned or the mode is switched
// back.
void WorldInteractionController::UpdateSpecificDragableEntity(np::GameObject* alwaysConnectedObjectForDragging) {
    AlwaysDragSpecificObject = true;
    AlwaysConnectedObject = np::Ref<np::GameObject>(alwaysConnectedObjectForDragging);
}

// With dragRange at 10, the points (0, 0) and (6, 8) are exactly 10 apart and give false; (0, 0)
// and (9, 12) are 15 apart and give true.
bool WorldInteractionController::IsInRange(glm::vec2 clickPoint, glm::vec2 point) const {
    return glm::distance(clickPoint, point) > dragRange;
}

bool WorldInteractionController::IsPointerOverUIObject() const {
    const np::UiSystem* ui = np::UiSystem::Find(engine());
    // Without a UI system nothing counts as interface, so the pointer reaches the world.
    if (!ui) return false;
    if (ui->IsPointerOverUi(-1) || ui->IsPointerOverUi(0)) return true;
    // A touch that has just begun is over the interface when its finger (the first, id 0) is.
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    if (pointer && pointer->touchCount() > 0 && pointer->firstTouchPhase() == np::PointerInput::TouchPhase::Began) {
        return ui->IsPointerOverUi(0);
    }
    return false;
}

np::GameObject* WorldInteractionController::GetGameObject(IPickable* pickable) {
    // IPickable knows nothing of components, so the cast crosses over to the component side of the
    // same object.
    auto* component = dynamic_cast<np::Component*>(pickable);
    if (!component || !component->IsAlive()) return nullptr;
    return &component->gameObject();
}

void WorldInteractionController::ResetInteractables() {
    if (ObjectPicker* picker = objectPicker.get()) picker->ResetPickable();
    if (ObjectDragger* dragger = objectDragger.get()) dragger->ResetDraggable();
    if (ObjectDropper* dropper = objectDropper.get()) dropper->ResetDroppbale();
    targetGameObject = nullptr;
}

void WorldInteractionController::Start() { FindInteractors(); }

void WorldInteractionController::FindInteractors() {
    objectPicker = np::Ref<ObjectPicker>(gameObject().GetComponent<ObjectPicker>());
    objectDragger = np::Ref<ObjectDragger>(gameObject().GetComponent<ObjectDragger>());
    objectDropper = np::Ref<ObjectDropper>(gameObject().GetComponent<ObjectDropper>());
    objectClicker = np::Ref<ObjectClicker>(gameObject().GetComponent<ObjectClicker>());
}

// The press is tested before the hold, so the frame in which the button goes down runs Press alone
// and dragging starts on a later frame.
void WorldInteractionController::Update() {
    if (IsPointerOverUIObject()) return;
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    if (!pointer) return;
    if (pointer->GetMouseButtonDown()) {
        Press(pointer->mousePosition());
    } else if (pointer->GetMouseButton()) {
        // Saved before dragPoint is overwritten: held frames at x = 100 and then x = 104 leave
        // previousDragPoint at 100 and dragPoint at 104.
        previousDragPoint = dragPoint;
        dragPoint = pointer->mousePosition();
        if (ObjectDragger* dragger = objectDragger.get()) dragger->Interact();
    } else if (pointer->GetMouseButtonUp()) {
        Release();
    }
}

void WorldInteractionController::Press(glm::vec2 position) {
    ObjectPicker* picker = objectPicker.get();
    // Must run before GetPickable is read below. Picking and clicking happen even with a pinned
    // object; the pin only changes which object becomes the target.
    if (picker) picker->Interact();
    if (ObjectClicker* clicker = objectClicker.get()) clicker->Interact();

    // A pinned object that has been destroyed reads as none.
    np::GameObject* target = AlwaysDragSpecificObject ? AlwaysConnectedObject.get()
                                                      : GetGameObject(picker ? picker->GetPickable() : nullptr);
    // A press made while the object cannot be worked (a tool still flying in) is not a drag
    // of it: the offset taken now would throw the tool off when it arrives. The next press is.
    if (target) {
        // Objects without an InteractableEntity pass this test and can be dragged.
        if (const auto* entity = target->GetComponent<InteractableEntity>(); entity && !entity->IsInteractable())
            target = nullptr;
    }
    // Assigned even when null, so a press that finds nothing also drops the former target.
    targetGameObject = np::Ref<np::GameObject>(target);
    if (ObjectDragger* dragger = objectDragger.get()) dragger->SetDraggable(target);
    tapPoint = position;
    if (!target) return;

    // The offset keeps the object where it is relative to the finger for the whole gesture.
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    const np::Camera* camera = np::Camera::main();
    if (!world || !camera) return;
    np::RaycastHit hit;
    if (world->Raycast(camera->ScreenPointToRay(tapPoint), hit, raycastMaxDistance, draggableLayerMask)) {
        // An object at (2, 1, 0) touched at surface point (1.5, 0, 0) gets the offset (0.5, 1, 0);
        // adding it to a later surface point keeps the same grip.
        OffsetFromTapPoint = target->transform().position() - hit.point;
    }
}

void WorldInteractionController::Release() {
    if (ObjectDragger* dragger = objectDragger.get()) dragger->IsDragging = false;
    if (ObjectDropper* dropper = objectDropper.get()) {
        // The dropper needs its object before Interact hands over the release point, and the
        // target must still be set here, so ResetInteractables comes last.
        dropper->SetDroppable(targetGameObject.get());
        dropper->Interact();
    }
    ResetInteractables();
}

}  // namespace Interaction
