/*
 * Keeps Bullet's triangle tree in step with a cooked mesh and answers ray and convex-cast queries
 * from it. The tree reads the mesh's own vertex and index arrays, so the mesh must be updated
 * first and Refit or Rebuild called after. Both queries let the tree pick candidate triangles and
 * pass them to a local callback that keeps the nearest hit.
 */
#include "platform/physics/bullet/bullet_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace np {

namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

// Strict on every side: a box that only touches the bounds counts as outside, and so does one
// holding a NaN.
bool Inside(const phys::Aabb& box, const phys::Aabb& bounds) {
    for (int i = 0; i < 3; ++i) {
        if (!(box.lo[i] > bounds.lo[i]) || !(box.hi[i] < bounds.hi[i])) return false;
    }
    return true;
}

// Bullet quantizes the tree's boxes within the mesh's bounds grown by one unit.
phys::Aabb QuantizedBounds(const phys::Aabb& b) {
    phys::Aabb q = b;
    q.lo -= glm::vec3(1.0f);
    q.hi += glm::vec3(1.0f);
    return q;
}

}  // namespace

// Nothing is copied: the casts only satisfy Bullet's non-const parameters. `arrays_` has to be
// initialised before `tree_`, which builds from it at once.
BulletMesh::BulletMesh(const phys::CollisionMesh& mesh)
    : mesh_(mesh),
      arrays_(mesh.triangleCount(), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.indices().data())),
              3 * static_cast<int>(sizeof(std::uint32_t)), static_cast<int>(mesh.vertices().size()),
              const_cast<btScalar*>(&mesh.vertices().data()->x), static_cast<int>(sizeof(glm::vec3))),
      tree_(&arrays_, true, true),
      quantized_(QuantizedBounds(mesh.bounds())) {}

void BulletMesh::Refit(const phys::Aabb& changed) {
    if (changed.Empty()) return;
    // With mesh bounds 0 to 2 on an axis the tree covers -1 to 3, so a change reaching 2.5 is
    // refitted in part and one reaching 3 refits everything.
    if (Inside(changed, quantized_)) {
        tree_.partialRefitTree(Bt(changed.lo), Bt(changed.hi));
        return;
    }
    const phys::Aabb& b = mesh_.bounds();
    tree_.refitTree(Bt(b.lo), Bt(b.hi));
    // The full refit requantizes the tree to the current bounds, so the record must follow; a
    // partial refit leaves both alone.
    quantized_ = QuantizedBounds(b);
}

void BulletMesh::Rebuild() {
    btIndexedMesh& part = arrays_.getIndexedMeshArray()[0];
    part.m_numTriangles = mesh_.triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_.indices().data());
    part.m_numVertices = static_cast<int>(mesh_.vertices().size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_.vertices().data());
    // The build quantizes within the local box, so that box has to be recomputed from the new
    // arrays first.
    tree_.recalcLocalAabb();
    tree_.buildOptimizedBvh();
    quantized_ = QuantizedBounds(mesh_.bounds());
}

bool BulletMesh::Ray(const glm::vec3& o, const glm::vec3& d, float maxT, float& t, int& triangle) const {
    struct Nearest : btTriangleRaycastCallback {
        int triangle = -1;
        float fraction = 1.0f;
        Nearest(const btVector3& from, const btVector3& to)
            : btTriangleRaycastCallback(from, to, kF_FilterBackfaces | kF_KeepUnflippedNormal) {}
        // Bullet takes the returned fraction as its new limit and drops farther triangles, so the
        // last report is the nearest.
        btScalar reportHit(const btVector3&, btScalar f, int, int index) override {
            triangle = index;
            fraction = f;
            return f;
        }
    };
    const btVector3 from = Bt(o), to = Bt(o + d * maxT);
    Nearest cb(from, to);
    tree_.performRaycast(&cb, from, to);
    if (cb.triangle < 0) return false;
    // The fraction runs over the whole segment: 0.25 with `maxT` 20 gives `t` 5, whatever the
    // length of `d`.
    t = cb.fraction * maxT;
    triangle = cb.triangle;
    return true;
}

// `hit` is written only when the result is Hit. No component of `scale` may be zero, and a cast
// without motion is a Miss because no triangle faces it.
phys::SweepResult BulletMesh::Cast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                                   const glm::vec3& scale, phys::SurfaceHit& hit) const {
    struct First : btTriangleConvexcastCallback {
        glm::vec3 scale;
        btVector3 motion;
        bool mirror = false;
        bool found = false, overlap = false;
        btVector3 normal, point;
        First(const btConvexShape* s, const btTransform& a, const btTransform& b, const glm::vec3& sc)
            : btTriangleConvexcastCallback(s, a, b, btTransform::getIdentity(), 0.0f),
              scale(sc),
              motion(b.getOrigin() - a.getOrigin()),
              mirror(sc.x * sc.y * sc.z < 0.0f) {}
        void processTriangle(btVector3* tri, int part, int index) override {
            btVector3 t[3] = {tri[0] * Bt(scale), tri[1] * Bt(scale), tri[2] * Bt(scale)};
            // An odd number of negative scales reverses the winding; swapping two corners restores
            // it for the facing test below.
            if (mirror) std::swap(t[1], t[2]);
            // Back faces filtered out: only a triangle that faces the motion can be met.
            if ((t[1] - t[0]).cross(t[2] - t[0]).dot(motion) >= 0.0f) return;
            btTriangleConvexcastCallback::processTriangle(t, part, index);
        }
        btScalar reportHit(const btVector3& n, const btVector3& p, btScalar f, int, int) override {
            if (f <= 0.0f) overlap = true;
            if (!found || f < m_hitFraction) {
                // Unlike the ray callback, the convex base ignores the return value, so the limit
                // must be lowered here.
                m_hitFraction = f;
                normal = n;
                point = p;
                found = true;
            }
            return f;
        }
    };
    First cb(&shape, from, to, scale);
    // The tree is in the mesh's own space: the cast's path and box divided by the scale.
    btTransform rotation = from;
    // The box must be relative to the shape's origin, since the path already carries the position.
    rotation.setOrigin(btVector3(0, 0, 0));
    btVector3 lo, hi;
    shape.getAabb(rotation, lo, hi);
    // A negative scale swaps the ends: -1 and 3 over -2 give 0.5 and -1.5, which min and max below
    // put back in order.
    const glm::vec3 a = Glm(lo) / scale, b = Glm(hi) / scale;
    tree_.performConvexcast(&cb, Bt(Glm(from.getOrigin()) / scale), Bt(Glm(to.getOrigin()) / scale),
                            Bt(glm::min(a, b)), Bt(glm::max(a, b)));
    // Checked first, because an overlapping start also sets `found`.
    if (cb.overlap) return phys::SweepResult::StartOverlap;
    if (!cb.found) return phys::SweepResult::Miss;
    const float length = (to.getOrigin() - from.getOrigin()).length();
    glm::vec3 n = Glm(cb.normal);
    const glm::vec3 d = Glm(cb.motion);
    if (glm::dot(n, d) > 0.0f) n = -n;
    hit.distance = cb.m_hitFraction * length;
    hit.normal = glm::normalize(n);
    hit.point = Glm(cb.point);
    return phys::SweepResult::Hit;
}

}  // namespace np
