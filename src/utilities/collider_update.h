#pragma once

#include <memory>

#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Utility {

// Keeps a mesh collider on the shape of a mesh that is being deformed (a nail being filed),
// so that touches and tools meet the surface as it looks now.
//
// When the object starts it takes the mesh of the object that carries `objectMeshCollider`
// (that object's own copy) as `deformingMesh`. Every frame it recalculates the mesh's normals
// and has the collider refreshed: the refresh goes through the main-thread dispatcher, by way
// of a worker task that only queues it back, and runs on the main thread at the next
// dispatch. The refresh empties the collider and gives it `deformingMesh` again.
class ColliderUpdate : public np::Component {
public:
    np::Ref<np::MeshCollider> objectMeshCollider;

    // Taken when the object starts.
    std::shared_ptr<np::Mesh> deformingMesh;

    // Refreshes made so far (the dispatcher runs them).
    int refreshCount() const { return refreshes_; }

protected:
    void Start() override;
    void Update() override;

private:
    void RefreshCollider();

    int refreshes_ = 0;
    bool warnedNoDispatcher_ = false;
};

}  // namespace Utility
