#pragma once

// A hollow mesh collider kept in Bullet's own triangle-mesh shape: a quantized
// btBvhTriangleMeshShape over the collider's cooked triangles, refitted in part after vertex
// edits (partialRefitTree), and queried with Bullet's triangle callbacks (rays with back faces
// filtered out, convex casts per triangle). Chosen at run time beside the game's own tree so
// that both can be measured in one benchmark run.

#include <memory>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <glm/glm.hpp>

#include "platform/physics/narrowphase/collision_mesh.h"
#include "platform/physics/narrowphase/sweep_tests.h"

namespace np {

class BulletMesh {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // Points Bullet at the cooked arrays of `mesh` (which must outlive this and keep its
    // buffers until the next rebuild) and builds the quantized tree.
    explicit BulletMesh(const phys::CollisionMesh& mesh);

    // After a refit of the cooked mesh: the tree's boxes around `changed` (the mesh's own
    // space) are recomputed; a change that leaves the tree's quantization bounds refits all.
    void Refit(const phys::Aabb& changed);
    // After a rebuild of the cooked mesh (new arrays): the tree is built again in place.
    void Rebuild();

    // Unscaled; the world collides with a btScaledBvhTriangleMeshShape around it.
    btBvhTriangleMeshShape* tree() { return &tree_; }

    // Front faces only. `o`, `d` in the mesh's own space; `t` in units of `d`.
    bool Ray(const glm::vec3& o, const glm::vec3& d, float maxT, float& t, int& triangle) const;
    // A convex shape cast through the mesh in the collider's scaled frame (`from` to `to`),
    // against the triangles that face the motion.
    phys::SweepResult Cast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                           const glm::vec3& scale, phys::SurfaceHit& hit) const;
    // Calls fn(triangle) for the triangles whose boxes meet `box` (the mesh's own space).
    template <class Fn>
    void ForEachInBox(const phys::Aabb& box, Fn&& fn) const {
        struct Visit : btTriangleCallback {
            Fn& f;
            explicit Visit(Fn& fn_) : f(fn_) {}
            void processTriangle(btVector3*, int, int triangle) override { f(triangle); }
        } visit(fn);
        tree_.processAllTriangles(&visit, btVector3(box.lo.x, box.lo.y, box.lo.z),
                                  btVector3(box.hi.x, box.hi.y, box.hi.z));
    }

private:
    const phys::CollisionMesh& mesh_;
    btTriangleIndexVertexArray arrays_;
    mutable btBvhTriangleMeshShape tree_;
    phys::Aabb quantized_;  // the bounds the tree's boxes are quantized in
};

}  // namespace np
