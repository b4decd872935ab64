#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace np {

// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z): `height` is the full
// length including both caps. The height scales with the object's scale on that axis, the
// radius with the larger of the other two, so the caps stay round. A height below twice the
// radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(float radius, float height, int direction = 1, const glm::vec3& center = glm::vec3(0.0f))
        : Collider(ColliderShape::Capsule), center_(center), radius_(radius), height_(height), direction_(direction) {}

    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are clamped.
    void SetDirection(int direction);

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace np
