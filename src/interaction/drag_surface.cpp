#include "interaction/drag_surface.h"

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace Interaction {

void DragSurface::Awake() {
    // Without physics no ray could find the surface; say so quietly rather than warn about a
    // collider that takes part in nothing.
    if (!np::PhysicsWorld::Find(engine())) {
        np::Log::Debug("DragSurface on '" + gameObject().name() + "': the engine has no PhysicsWorld, so the finger cannot drag tools");
        return;
    }
    gameObject().GetOrAddComponent<np::BoxCollider>()->SetSize(size);
}

void DragSurface::OnEnable() {
    np::PhysicsWorld* world = np::PhysicsWorld::Find(engine());
    if (!world) return;
    const int layer = gameObject().layer();
    for (int other = 0; other < np::PhysicsLayers::kCount; ++other) world->IgnoreLayerCollision(layer, other);
}

}  // namespace Interaction
