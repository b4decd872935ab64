#include "utilities/rotator.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Utility {

Rotator::Rotator() { RegisterOperation("ResetRotation", [this] { ResetRotation(); }); }

void Rotator::OnEnable() { ResetRotation(); }

void Rotator::ResetRotation() { transform().SetEulerAngles(glm::vec3(0.0f)); }

void Rotator::Update() {
    if (!enableRotation) return;
    const glm::vec3 step = rotateSpeed * static_cast<float>(engine().time().deltaTime);
    if (step != lastStep_) {
        lastStep_ = step;
        lastTurn_ = np::QuaternionFromEuler(step);
    }
    // The same turn as Transform::Rotate in own space, without recomputing it every frame.
    transform().SetLocalRotation(transform().localRotation() * lastTurn_);
}

}  // namespace Utility
