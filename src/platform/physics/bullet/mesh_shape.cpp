#include "platform/physics/bullet/mesh_shape.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace np {

MeshShape::MeshShape(const phys::CollisionMesh& mesh) : mesh_(mesh) {
    // A concave type that Bullet handles only through processAllTriangles (the "custom" slot is
    // taken by signed-distance shapes in this Bullet).
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    setMargin(0.0f);
}

void MeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                    const btVector3& aabbMax) const {
    const glm::vec3 scale(scaling_.x(), scaling_.y(), scaling_.z());
    phys::Aabb query;
    query.Add(glm::vec3(aabbMin.x(), aabbMin.y(), aabbMin.z()));
    query.Add(glm::vec3(aabbMax.x(), aabbMax.y(), aabbMax.z()));
    const phys::Aabb box = phys::UnscaledBox(query, scale);
    mesh_.bvh().ForEachInBox(box, [&](int tri) {
        glm::vec3 a, b, c;
        mesh_.Triangle(tri, a, b, c);
        // Leaves hold a few triangles: skip the ones that are not near, before Bullet's costly
        // per-triangle test.
        phys::Aabb own;
        own.Add(a);
        own.Add(b);
        own.Add(c);
        if (!own.Overlaps(box)) return;
        a *= scale;
        b *= scale;
        c *= scale;
        btVector3 corners[3] = {btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z)};
        callback->processTriangle(corners, 0, tri);
    });
}

void MeshShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    const phys::Aabb& b = mesh_.bounds();
    if (b.Empty()) {
        aabbMin = aabbMax = t.getOrigin();
        return;
    }
    btVector3 lo, hi;
    for (int i = 0; i < 3; ++i) {
        const float x = b.lo[i] * scaling_[i], y = b.hi[i] * scaling_[i];
        lo[i] = std::min(x, y);
        hi[i] = std::max(x, y);
    }
    btTransformAabb(lo, hi, getMargin(), t, aabbMin, aabbMax);
}

void MeshShape::calculateLocalInertia(btScalar /*mass*/, btVector3& inertia) const { inertia.setValue(0, 0, 0); }

}  // namespace np
