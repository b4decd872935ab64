#pragma once

#include <glm/glm.hpp>

#include "platform/animation/animation_curve.h"
#include "platform/animation/string_hash.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace np {
class Animator;
class Camera;
class GameObject;
}  // namespace np
namespace GameLoop {
struct ToolData;
}

namespace CameraMovement {

// The gameplay camera's behaviour: its animator takes it between the customer view and the
// view of the hands on the table; while a tool is worked it zooms in (the camera is
// orthographic, so the zoom is its orthographic size) and rolls its parent slightly with the
// dragged tool's sideways position, easing back to level when the activity ends. Zoom and tilt
// follow the A/B variable ab_camera_tilt, read on every request; the view moves always run.
//
// When the move to the hands has finished, the animator's frame event calls
// CameraFocusTowardsHands, which tells the level controller (OnCameraFocusedOnHand) that the
// nails are in view.
class CameraMovementManager : public np::Component {
public:
    // Animation parameters, turned into ids once. Only LookAtHand is driven.
    static constexpr int ToolMenu = np::StringToHash("tool_menu");
    static constexpr int LookAtHand = np::StringToHash("look_at_hand");

    static constexpr float kFocusedSize = 5.0f;    // orthographic size while a tool works
    static constexpr float kUnfocusedSize = 6.0f;  // and otherwise
    static constexpr float kZoomSeconds = 1.0f;
    static constexpr float kUntiltSeconds = 1.0f;

    // The two views in world space, authored by the scene; the camera's clips are built from
    // them, so they are also where the camera ends up.
    glm::vec3 customerViewPosition{0.0f};
    glm::vec3 customerViewEuler{0.0f};
    glm::vec3 handsViewPosition{0.0f};
    glm::vec3 handsViewEuler{0.0f};

    // Maps seconds since a zoom began (0..1) to the blend from the start size to the goal.
    np::AnimationCurve focusCurve = np::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The object rolled for the tilt; the camera's own parent when not authored.
    np::Ref<np::GameObject> camParent;
    bool tiltWithTool = false;  // true while an activity runs
    float TiltMultiplier = 0.75f;  // degrees of roll at either end of the tool's range

    // Taken when enabled.
    np::Ref<np::Camera> targetCamera;
    glm::vec3 initialCamPos{0.0f};
    glm::vec3 initialCamAngles{0.0f};

    // UI hub handlers.
    void LookAtNails();
    void LookAtCustomer(int levelNo);
    void CameraFocus(bool _toggleFocus);
    void OnActivityStarted(GameLoop::ToolData* tool, int customerNo);
    void OnActivityCompletion(GameLoop::ToolData* tool);

    // Rolls the parent by the dragged tool's sideways position: delta 0 (the low end of the
    // tool's tilt range) rolls +TiltMultiplier degrees, 1 rolls -TiltMultiplier.
    void TiltCamera(float delta);
    void UnTiltCamera();
    void EnableTiltWithTool();
    void DisableTiltWithTool();
    // Called by the frame event at the end of the move to the hands.
    void CameraFocusTowardsHands();

    np::Animator* cameraAnimator() const { return _cameraAnim.get(); }
    bool lookingAtHands() const;
    bool isZooming() const;
    bool isUntilting() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool TiltEnabled();
    np::Routine Zoom(float fromSize, float toSize);
    np::Routine UnTilt();

    np::Ref<np::Animator> _cameraAnim;
    np::RoutineHandle focusRoutine = 0;
    np::RoutineHandle untiltRoutine_ = 0;
};

}  // namespace CameraMovement
