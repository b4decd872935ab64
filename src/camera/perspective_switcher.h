#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class Camera;
}

namespace CameraMovement {

class MatrixBlender;

// Blends its camera between a perspective and an orthographic projection through the
// MatrixBlender on the same object. From its first frame the camera shows the perspective
// projection. The gameplay camera does not carry one: its look is orthographic.
class PerspectiveSwitcher : public np::Component {
public:
    static constexpr float kBlendEase = 8.0f;

    float fov = 60.0f;
    float near = 0.3f;
    float far = 1000.0f;
    float orthographicSize = 50.0f;
    // Set at start from the screen size.
    float aspect = 1.0f;
    glm::mat4 ortho{1.0f};
    glm::mat4 perspective{1.0f};
    np::Ref<MatrixBlender> blender;
    bool orthoOn = false;
    np::Ref<np::Camera> m_camera;

    // Blends to the perspective projection in 0.3 s; the camera counts as perspective 0.4 s later.
    void SwitchToPerspective();
    // Blends to the orthographic projection in 0.2 s; the camera counts as orthographic 0.3 s later.
    void SwitchToOrthographic();
    void SwitchCameraSettingToOrtho();
    void SwitchCameraSettingToPerspective();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace CameraMovement
