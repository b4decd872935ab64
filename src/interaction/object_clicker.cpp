/*
 * Casts one ray per call against blockers, then against targets, and calls Clicked() on the object
 * of the first reported target hit. That clickable stays stored until another replaces it or it is
 * reset.
 */
#include "interaction/object_clicker.h"

#include "game_core/hubs/game_hub.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace Interaction {

void ObjectClicker::Interact() {
    const GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (!gm || !gm->isUpgradeActive) {
        np::Log::Debug("returned");
        return;
    }
    np::PhysicsWorld* world = physics();
    np::Ray ray;
    if (!world || !PointerRay(cam.get(), ray)) return;
    // Both queries fill the same buffer, so the blocker test has to finish before target hits are
    // read from it.
    if (world->RaycastNonAlloc(ray, hits.data(), MaxRaycastHits, RayLength, nonClickableLayerMask) > 0) return;
    if (world->RaycastNonAlloc(ray, hits.data(), MaxRaycastHits, RayLength, targetMask) == 0) return;
    np::GameObject* object = hits[0].gameObject();
    if (!object) return;
    if (auto* found = object->GetComponent<IClickable>()) {
        clickable = InterfaceRef<IClickable>(found);
        found->Clicked();
    }
}

// A null object leaves the earlier clickable in place, while an object without an IClickable
// clears it.
void ObjectClicker::SetClickable(np::GameObject* object) {
    if (!object) return;
    clickable = InterfaceRef<IClickable>(object->GetComponent<IClickable>());
}

}  // namespace Interaction
