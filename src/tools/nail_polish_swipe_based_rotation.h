#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

// Leans the polish brush against the stroke while it paints: moving back or sideways turns it
// to look against the movement, moving forward keeps its lean, and when painting stops it
// straightens up again (unless another component owns the neutral heading).
class NailPolishSwipeBasedRotation : public np::Component {
public:
    glm::vec3 previousFramePosition{0.0f};
    glm::vec3 thisFramePosition{0.0f};
    bool IsAllowedToRotateWithMovement = false;
    float RotationSpeed = 0.3f;
    float DirectionAllowedToRotate = 0.1f;
    bool shouldStopDefaultRotation = false;

    void RotationStep(float deltaTime);

protected:
    void Start() override;
    void Update() override;
};
