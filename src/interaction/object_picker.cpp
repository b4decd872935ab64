/*
 * Finds the pickable object under the press and starts its pick-up. Blockers are queried before
 * targets and the buffer is reused, so the hits read at the end belong to targets.
 */
#include "interaction/object_picker.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace Interaction {

void ObjectPicker::Interact() {
    np::PhysicsWorld* world = physics();
    np::Ray ray;
    if (!world || !PointerRay(nullptr, ray)) return;
    if (world->RaycastNonAlloc(ray, hits.data(), MaxRaycastHits, RayLength, nonPickableLayerMask) > 0) return;
    if (world->RaycastNonAlloc(ray, hits.data(), MaxRaycastHits, RayLength, targetMask) == 0) return;
    // The query's own order, not the nearest: what was enabled first wins.
    np::GameObject* object = hits[0].gameObject();
    if (!object) return;
    if (auto* found = object->GetComponent<IPickable>()) {
        // Set before PickUp, so listeners of the pick event can already read it; a miss keeps the
        // previous value.
        pickable = InterfaceRef<IPickable>(found);
        found->PickUp();
    }
}

void ObjectPicker::SetPickable(np::GameObject* object) {
    if (!object) return;
    pickable = InterfaceRef<IPickable>(object->GetComponent<IPickable>());
}

}  // namespace Interaction
