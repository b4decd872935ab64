/*
 * Keeps a box's centre and size, and reports each set through ShapeChanged.
 */
#include "platform/physics/box_collider.h"

namespace np {

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

}  // namespace np
