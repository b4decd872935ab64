#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace np {

// A box in the object's space: `center` and full `size`, both scaled by the object's lossy
// scale and turned with its rotation.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    BoxCollider(const glm::vec3& center, const glm::vec3& size) : Collider(ColliderShape::Box), center_(center), size_(size) {}

    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& size() const { return size_; }
    // Negative sizes count as their absolute values.
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace np
