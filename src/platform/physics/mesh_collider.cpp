#include "platform/physics/mesh_collider.h"

#include "platform/physics/bullet/physics_state.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

namespace np {

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    assigned_ = true;
    // Even the same mesh: the caller says it changed, so look again now rather than trusting
    // the revision alone.
    PhysicsAccess::State(*this).forceRecook = true;
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::OnEnable() {
    if (!assigned_) {
        if (auto* filter = gameObject().GetComponent<MeshFilter>()) mesh_ = filter->sharedMesh();
        assigned_ = true;
    }
    Collider::OnEnable();
}

}  // namespace np
