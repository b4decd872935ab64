#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.h"

namespace Utility {

// Spins its object in its own space at `rotateSpeed` degrees per second per axis while
// `enableRotation` is on. Enabling it squares the object up with the world first.
class Rotator : public np::Component {
public:
    Rotator();

    bool enableRotation = false;
    glm::vec3 rotateSpeed{0.0f};

    void EnableRotation(bool enable) { enableRotation = enable; }
    // World rotation back to none.
    void ResetRotation();

protected:
    void OnEnable() override;
    void Update() override;

private:
    // The turn of the last frame; frames of equal length reuse it.
    glm::vec3 lastStep_{0.0f};
    glm::quat lastTurn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Utility
