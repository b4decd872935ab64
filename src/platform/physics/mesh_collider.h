#pragma once

#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace np {

// A triangle mesh as a collider, in the object's space (every sub-mesh counts).
//
// Non-convex mesh colliders are hollow and one-sided: rays and sweeps meet a triangle only
// from its front, the side its normal faces (cross(b - a, c - a), as Mesh computes normals).
// They are meant for static objects and kinematic bodies; a dynamic body can only collide
// through convex colliders. With `convex` set, the collider is the convex hull of the
// vertices: solid, and fit for dynamic bodies (the nail cutter's slivers).
//
// The collider follows its mesh: an edit of the vertices is picked up before the next query or
// physics step. When the triangle list and the vertex count are unchanged the tree over the
// triangles is refitted, which costs little for a few moved vertices (the filer moves one per
// step); otherwise it is rebuilt. Assigning the mesh again, even the same one, does the same
// at once; SetMesh(nullptr) empties the collider without forgetting what it had cooked.
// With no mesh given, the collider takes the MeshFilter's shared mesh when first enabled.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    explicit MeshCollider(std::shared_ptr<Mesh> mesh, bool convex = false)
        : Collider(ColliderShape::Mesh), mesh_(std::move(mesh)), assigned_(true), convex_(convex) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    // How often the collider has rebuilt and refitted its triangles (for benchmarks and checks).
    struct CookStats {
        int rebuilds = 0;
        int refits = 0;
    };
    const CookStats& cookStats() const { return stats_; }

protected:
    void OnEnable() override;

private:
    friend struct PhysicsAccess;

    std::shared_ptr<Mesh> mesh_;
    bool assigned_ = false;
    bool convex_ = false;
    CookStats stats_;
};

}  // namespace np
