#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace Interaction {

// The invisible plane the finger is projected onto while dragging a tool: a thin box collider
// on its object's layer (set the layer before adding this) that nothing collides with, so
// cut-off nail pieces and tools pass through it; only rays that ask for its layer find it.
class DragSurface : public np::Component {
public:
    DragSurface() = default;
    explicit DragSurface(glm::vec3 boxSize) : size(boxSize) {}

    glm::vec3 size{30.0f, 0.02f, 30.0f};  // world units, read when it wakes
    // The collider is made when it wakes, in an engine that has a PhysicsWorld.

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Interaction
