#pragma once

#include <glm/glm.hpp>

#include "platform/physics/narrowphase/ray_tests.h"

// Exact sweeps of a sphere or an oriented box along a straight line against single shapes.
// The moving shape starts at its pose and travels `maxDistance` along the unit direction `d`.
// A hit gives the distance travelled until first contact, the contact point on the target and
// the target's surface normal there, facing the moving shape. A target that the moving shape
// already touches or overlaps at the start is reported as StartOverlap, never as a hit: the
// game's sweeps start inside the tool's own collider and must look past it.
namespace np::phys {

enum class SweepResult { Miss, Hit, StartOverlap };

// An oriented box: centre, three unit axes (columns) and half size along each.
struct Obb {
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.5f};
};

SweepResult SweepSphereSphere(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                              const glm::vec3& centre, float radius, SurfaceHit& hit);
SweepResult SweepSphereCapsule(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                               const glm::vec3& a, const glm::vec3& b, float radius, SurfaceHit& hit);
// The box is axis-aligned and centred on the origin (work in its frame).
SweepResult SweepSphereBox(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                           const glm::vec3& half, SurfaceHit& hit);
// Mesh triangles are one-sided like the rays: only a triangle whose front faces the motion
// can be hit, but touching either side at the start counts as an overlap.
SweepResult SweepSphereTriangle(const glm::vec3& c, float r, const glm::vec3& d, float maxDistance,
                                const glm::vec3& a, const glm::vec3& b, const glm::vec3& cc, SurfaceHit& hit);

SweepResult SweepBoxTriangle(const Obb& box, const glm::vec3& d, float maxDistance, const glm::vec3& a,
                             const glm::vec3& b, const glm::vec3& c, SurfaceHit& hit);
SweepResult SweepBoxBox(const Obb& box, const glm::vec3& d, float maxDistance, const Obb& target, SurfaceHit& hit);

}  // namespace np::phys
