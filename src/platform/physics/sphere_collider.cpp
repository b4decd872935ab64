/*
 * Stores the sphere's centre and a non-negative radius, calling ShapeChanged() only after the new
 * value is in place.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

namespace np {

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

}  // namespace np
