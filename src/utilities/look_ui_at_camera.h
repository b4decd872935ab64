#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace np {
class Transform;
}

namespace Utility {

// Keeps its object (a label or a marker over the 3D scene) facing the main camera every
// frame. Each locked axis then has its local Euler angle set back to 0, in the order x, y, z:
// with `lockY` a label still tilts up or down towards the camera but never turns sideways.
class LookUiAtCamera : public np::Component {
public:
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;

    // The main camera's transform, taken when the object starts (or on the first frame a main
    // camera exists); null while there is none.
    np::Transform* cameraTransform() const;

protected:
    void Start() override;
    void Update() override;

private:
    np::Ref<np::GameObject> camera_;
};

}  // namespace Utility
