#pragma once

#include <glm/glm.hpp>

#include "platform/math/geometry.h"
#include "platform/physics/bullet/physics_state.h"
#include "platform/physics/narrowphase/sweep_tests.h"
#include "platform/physics/raycast_hit.h"

// One query against one collider, at the pose and with the cooked geometry the world last
// synced. Hits come back in world space with the collider filled in.
namespace np::phys {

bool RayCollider(const Collider& c, const ColliderState& s, const Ray& ray, float maxDistance, RaycastHit& hit);

SweepResult SphereSweepCollider(const Collider& c, const ColliderState& s, const glm::vec3& centre, float radius,
                                const glm::vec3& direction, float maxDistance, RaycastHit& hit);

SweepResult BoxSweepCollider(const Collider& c, const ColliderState& s, const Obb& box, const glm::vec3& direction,
                             float maxDistance, RaycastHit& hit);

bool SphereOverlapsCollider(const Collider& c, const ColliderState& s, const glm::vec3& centre, float radius);

}  // namespace np::phys
