/*
 * Start picks the mesh to follow, and Update then recalculates its normals each frame and arranges
 * for RefreshCollider to hand it to the collider. With a dispatcher the refresh happens later than
 * the Update that asked for it; without one it happens inside Update.
 */
#include "utilities/collider_update.h"

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/threading/main_thread_dispatcher.h"

namespace Utility {

void ColliderUpdate::Start() {
    np::MeshCollider* collider = objectMeshCollider.get();
    if (!collider) {
        np::Log::Warning("ColliderUpdate on \"" + name() + "\": no mesh collider is set; nothing to keep up to date");
        return;
    }
    // The mesh that is drawn wins; the collider's own mesh is used only when its object has no
    // mesh filter.
    if (auto* filter = collider->gameObject().GetComponent<np::MeshFilter>()) {
        deformingMesh = filter->mesh();
    } else {
        deformingMesh = collider->sharedMesh();
    }
    if (!deformingMesh) {
        np::Log::Warning("ColliderUpdate on \"" + name() + "\": the object \"" + collider->name() +
                         "\" of its mesh collider has no mesh; nothing to keep up to date");
    }
}

void ColliderUpdate::Update() {
    if (!deformingMesh) return;
    deformingMesh->RecalculateNormals();
    np::MainThreadDispatcher* dispatcher = np::MainThreadDispatcher::Find(engine());
    if (!dispatcher) {
        // Update comes here every frame, so the flag keeps the warning to a single log entry.
        if (!warnedNoDispatcher_) {
            warnedNoDispatcher_ = true;
            np::Log::Warning("ColliderUpdate on \"" + name() +
                             "\": the engine has no main-thread dispatcher; the collider is refreshed at once instead");
        }
        RefreshCollider();
        return;
    }
    // The worker touches nothing of the game: it only hands the refresh back.
    np::Ref<ColliderUpdate> self(this);
    // The component may be destroyed before the queued refresh runs; the Ref then gives null and
    // the refresh is dropped.
    dispatcher->RunOnWorker([dispatcher, self] {
        dispatcher->Enqueue([self] {
            if (ColliderUpdate* live = self.get()) live->RefreshCollider();
        });
    });
}

void ColliderUpdate::RefreshCollider() {
    np::MeshCollider* collider = objectMeshCollider.get();
    if (!collider) return;
    collider->SetMesh(nullptr);
    collider->SetMesh(deformingMesh);
    ++refreshes_;
}

}  // namespace Utility
