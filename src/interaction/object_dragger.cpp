/*
 * Casts the pointer ray against blockers, then the drag surface, and passes the surface hit to the
 * current draggable.
 */
#include "interaction/object_dragger.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace Interaction {

void ObjectDragger::Interact() {
    np::PhysicsWorld* world = physics();
    np::Ray ray;
    if (!world || !PointerRay(nullptr, ray)) return;
    // A blocker anywhere along the ray stops the drag, even behind the surface; IsDragging then
    // keeps its earlier value.
    if (world->Raycast(ray, hit, RayLength, nonDraggableLayerMask)) return;
    if (!world->Raycast(ray, hit, RayLength, draggableLayerMask)) return;
    if (IDraggable* target = draggable.get()) {
        IsDragging = true;
        target->DragIt(hit.point);
    }
}

void ObjectDragger::SetDraggable(np::GameObject* object) {
    if (!object) return;
    draggable = InterfaceRef<IDraggable>(object->GetComponent<IDraggable>());
}

}  // namespace Interaction
