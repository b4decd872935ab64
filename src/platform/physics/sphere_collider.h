#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace np {

// A sphere in the object's space. The radius scales with the largest axis of the object's
// lossy scale, so the sphere stays round.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f))
        : Collider(ColliderShape::Sphere), center_(center), radius_(radius) {}

    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace np
