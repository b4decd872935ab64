#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
}

// Keeps the polish brush pointing at one spot of the parlour (the object tagged
// "ToolGlobalTarget"), as a hand holding it from one side would, wherever it is dragged.
class NailPolishScreenBasedRotation : public np::Component {
public:
    np::Ref<np::GameObject> ToolGlobalTarget;
    float RotateSpeed = 1.0f;
    bool UseSlowInSlowOutRotation = false;

    void RotationStep(float deltaTime);

protected:
    void Start() override;
    void Update() override;
};
