/*
 * Setters for a capsule's settings: radius and height lose their sign, the axis is clamped, and
 * each call reports through ShapeChanged, even for an equal value.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace np {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

}  // namespace np
