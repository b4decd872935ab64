#pragma once

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include "platform/physics/narrowphase/collision_mesh.h"

namespace np {

// Bullet's view of a mesh collider: hands out the triangles of our own tree, so that refits
// and rebuilds of the mesh need nothing from Bullet but a new bounding box. Scale is applied
// to the triangles as they are handed out.
class MeshShape : public btConcaveShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit MeshShape(const phys::CollisionMesh& mesh);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override { scaling_ = scaling; }
    const btVector3& getLocalScaling() const override { return scaling_; }
    // Meant for static and kinematic use: no inertia of its own.
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
    const char* getName() const override { return "ParlourMesh"; }

private:
    const phys::CollisionMesh& mesh_;
    btVector3 scaling_{1, 1, 1};
};

}  // namespace np
