/*
 * Switches a camera between two projection matrices that Start builds once from the viewport's
 * aspect. Each switch hands the goal matrix to the MatrixBlender and schedules a named operation
 * that sets the camera's orthographic flag after the blend is over. Start has to run before a
 * switch, because it fills in the matrices and finds the blender.
 */
#include "camera/perspective_switcher.h"

#include "camera/matrix_blender.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace CameraMovement {

void PerspectiveSwitcher::Awake() {
    // Invoke looks up the two setting operations by these names, so the strings must match those
    // in the switch methods.
    RegisterOperation("SwitchToPerspective", [this] { SwitchToPerspective(); });
    RegisterOperation("SwitchToOrthographic", [this] { SwitchToOrthographic(); });
    RegisterOperation("SwitchCameraSettingToOrtho", [this] { SwitchCameraSettingToOrtho(); });
    RegisterOperation("SwitchCameraSettingToPerspective", [this] { SwitchCameraSettingToPerspective(); });
}

void PerspectiveSwitcher::Start() {
    if (!m_camera) m_camera = gameObject().GetComponent<np::Camera>();
    if (!blender) blender = gameObject().GetComponent<MatrixBlender>();
    if (!blender) np::Log::Debug("PerspectiveSwitcher on \"" + name() + "\": no MatrixBlender on the object; switches only mark the camera");
    aspect = engine().viewport().aspect();
    // orthographicSize is half the view height: size 5 at aspect 2 spans 10 units high and 20
    // wide.
    ortho = np::Camera::Orthographic(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                     orthographicSize, near, far);
    perspective = np::Camera::Perspective(fov, aspect, near, far);
    if (np::Camera* camera = m_camera.get()) {
        camera->SetProjectionMatrix(perspective);
    } else {
        np::Log::Debug("PerspectiveSwitcher on \"" + name() + "\": no camera to switch");
    }
    orthoOn = false;
}

void PerspectiveSwitcher::SwitchToPerspective() {
    orthoOn = false;
    if (MatrixBlender* b = blender.get()) b->BlendToMatrix(perspective, 0.3f, kBlendEase, false);
    // Due 0.1 s after the 0.3 s blend ends, so the flag doesn't change in mid-blend.
    Invoke("SwitchCameraSettingToPerspective", 0.4f);
}

void PerspectiveSwitcher::SwitchToOrthographic() {
    orthoOn = true;
    // Reversed easing, 1 - (1 - t / 0.2)^ease, mirrors the curve used towards perspective. The
    // flag again follows 0.1 s after the end.
    if (MatrixBlender* b = blender.get()) b->BlendToMatrix(ortho, 0.2f, kBlendEase, true);
    Invoke("SwitchCameraSettingToOrtho", 0.3f);
}

void PerspectiveSwitcher::SwitchCameraSettingToOrtho() {
    if (np::Camera* camera = m_camera.get()) camera->orthographic = true;
}

void PerspectiveSwitcher::SwitchCameraSettingToPerspective() {
    if (np::Camera* camera = m_camera.get()) camera->orthographic = false;
}

}  // namespace CameraMovement
