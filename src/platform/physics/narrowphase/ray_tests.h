#pragma once

#include <vector>

#include <glm/glm.hpp>

// Exact ray tests against single shapes, in the shape's own frame. The ray is origin `o` and
// unit direction `d`; a hit reports the distance along the ray, the point and the outward
// surface normal. A ray that starts inside a solid shape does not hit it: the tool tips and
// the camera rays of the game start inside their own colliders, and must not find them.
namespace np::phys {

struct SurfaceHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// Box centred on the origin, axis-aligned, half size `half`.
bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& half, float maxDistance, SurfaceHit& hit);

// Where the ray's line enters and leaves a box (slab test). False when it misses the box or the
// whole overlap lies behind the origin; `enter` may be negative when the origin is inside.
bool RaySlabs(const glm::vec3& o, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi, float& enter,
              float& exit, int& enterAxis);

bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& centre, float radius, float maxDistance,
               SurfaceHit& hit);

// Capsule around segment ab. With `rejectInside` false the caller promises that the origin is
// outside (the sweeps have checked it already).
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float radius,
                float maxDistance, SurfaceHit& hit, bool rejectInside = true);

// Front faces only: the front is the side of cross(b - a, c - a), the mesh's own normal
// direction. `d` need not be unit length; `t` comes in units of `d`. u and v are barycentric
// weights of b and c.
bool RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 float maxT, float& t, float& u, float& v);

// A convex solid given as planes (xyz outward normal, w offset: inside when dot(n, p) <= w).
// `d` need not be unit length; `t` in units of `d`; `plane` says which face was entered.
bool RayConvex(const glm::vec3& o, const glm::vec3& d, const std::vector<glm::vec4>& planes, float maxT, float& t,
               int& plane);

}  // namespace np::phys
