/*
 * Turns the pointer position at release into a drop point on the target layers and passes it to
 * the current droppable.
 */
#include "interaction/object_dropper.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace Interaction {

void ObjectDropper::Interact() {
    np::PhysicsWorld* world = physics();
    np::Ray ray;
    if (!world || !PointerRay(nullptr, ray)) return;
    // On either early return DropIt is not called, so the object's own picked state stays
    // unchanged.
    if (world->Raycast(ray, hit, RayLength, nonDraggableLayerMask)) return;
    if (!world->Raycast(ray, hit, RayLength, targetMask)) return;
    if (IDroppable* target = droppable.get()) target->DropIt(hit.point);
}

void ObjectDropper::SetDroppable(np::GameObject* object) {
    if (!object) return;
    droppable = InterfaceRef<IDroppable>(object->GetComponent<IDroppable>());
}

}  // namespace Interaction
