/*
 * Turns UI hub events and named operations into three kinds of camera motion. The view moves only
 * set the animator's look_at_hand bool, and the controller's clips do the travelling. Zoom and
 * untilt are routines that advance once per frame; each has its own handle, which is stopped
 * before a new run so that two runs never write the same value. Tilt is written directly on each
 * drag, on the camera's parent, so it adds to whatever the animator does to the camera itself.
 * Tilting works only between activity start and completion, which the tiltWithTool flag tracks.
 */
#include "camera/camera_movement_manager.h"

#include <algorithm>

#include "camera/camera_view_animation.h"
#include "game_core/hubs/game_hub.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "game_core/hubs/ui_manager.h"

namespace CameraMovement {

// The header hashes its own copies of the parameter names, so renaming one in only one place stops
// the build here instead of leaving a bool that drives nothing.
static_assert(CameraMovementManager::LookAtHand == np::StringToHash(CameraViewAnimation::kLookAtHand));
static_assert(CameraMovementManager::ToolMenu == np::StringToHash(CameraViewAnimation::kToolMenu));

void CameraMovementManager::Awake() {
    // The clip's last-frame event finds this operation by name, so both sides use the same
    // constant.
    RegisterOperation(CameraViewAnimation::kArrivedAtHandsOperation, [this] { CameraFocusTowardsHands(); });
    RegisterOperation("UnTiltCamera", [this] { UnTiltCamera(); });
    RegisterOperation("EnableTiltWithTool", [this] { EnableTiltWithTool(); });
    RegisterOperation("DisableTiltWithTool", [this] { DisableTiltWithTool(); });
}

void CameraMovementManager::OnEnable() {
    _cameraAnim = gameObject().GetComponent<np::Animator>();
    targetCamera = gameObject().GetComponent<np::Camera>();
    if (!camParent && transform().parent()) camParent = &transform().parent()->gameObject();
    // World-space pose of the parent, read before any tilt of this enabling has rolled it.
    if (np::GameObject* parent = camParent.get()) {
        initialCamPos = parent->transform().position();
        initialCamAngles = parent->transform().eulerAngles();
    }

    UI::UiManager* ui = UI::UiManager::Instance();
    ui->OnPlayLevelButtonPress.Add(this, &CameraMovementManager::LookAtNails);
    ui->OnLevelComplete.Add(this, &CameraMovementManager::LookAtCustomer);
    ui->OnCameraFocus.Add(this, &CameraMovementManager::CameraFocus);
    ui->OnActivityStarted.Add(this, &CameraMovementManager::OnActivityStarted);
    ui->OnActivityCompleted.Add(this, &CameraMovementManager::OnActivityCompletion);
}

void CameraMovementManager::OnDisable() {
    // The hub may already be gone at shutdown, hence InstanceIfAny here where OnEnable uses
    // Instance. Each Remove mirrors an Add in OnEnable; a new subscription needs both.
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) {
        ui->OnPlayLevelButtonPress.Remove(this, &CameraMovementManager::LookAtNails);
        ui->OnLevelComplete.Remove(this, &CameraMovementManager::LookAtCustomer);
        ui->OnCameraFocus.Remove(this, &CameraMovementManager::CameraFocus);
        ui->OnActivityStarted.Remove(this, &CameraMovementManager::OnActivityStarted);
        ui->OnActivityCompleted.Remove(this, &CameraMovementManager::OnActivityCompletion);
    }
}

bool CameraMovementManager::TiltEnabled() { return Enums::AbTestingManager::ab_camera_tilt != 0; }

// Reports the requested view, not the arrival: the bool turns true as soon as LookAtNails sets it,
// while the move is still running.
bool CameraMovementManager::lookingAtHands() const {
    const np::Animator* anim = _cameraAnim.get();
    return anim && anim->HasParameter(LookAtHand) && anim->GetBool(LookAtHand);
}

// The handle keeps its value after the zoom ends, so a non-zero handle alone doesn't mean a zoom
// is running; the scheduler has to be asked.
bool CameraMovementManager::isZooming() const { return focusRoutine && engine().scheduler().IsRunning(focusRoutine); }

bool CameraMovementManager::isUntilting() const {
    return untiltRoutine_ && engine().scheduler().IsRunning(untiltRoutine_);
}

// --- Views ---------------------------------------------------------------------------------

void CameraMovementManager::LookAtNails() {
    np::Animator* anim = _cameraAnim.get();
    if (!anim) {
        np::Log::Debug("CameraMovementManager on \"" + name() + "\": no animator on the camera, so it cannot move to the hands");
        return;
    }
    anim->SetBool(LookAtHand, true);
}

void CameraMovementManager::LookAtCustomer(int) {
    np::Animator* anim = _cameraAnim.get();
    if (!anim) {
        np::Log::Debug("CameraMovementManager on \"" + name() + "\": no animator on the camera, so it cannot move to the customer");
        return;
    }
    // The animator has to run for the bool to have an effect, so it is enabled first.
    anim->SetEnabled(true);
    anim->SetBool(LookAtHand, false);
}

void CameraMovementManager::CameraFocusTowardsHands() {
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnCameraFocusedOnHand.Raise();
}

// --- Zoom ----------------------------------------------------------------------------------

void CameraMovementManager::CameraFocus(bool _toggleFocus) {
    if (!TiltEnabled() || !targetCamera) return;
    StopRoutine(focusRoutine);
    // From wherever the last zoom left the size, so a new request never jumps.
    focusRoutine = StartRoutine(Zoom(targetCamera->orthographicSize, _toggleFocus ? kFocusedSize : kUnfocusedSize));
}

// Blends by the curve over elapsed game time, starting on the next frame. From 6 to 5 with the
// default curve, 0.5 s gives blend 0.5 and size 5.5. The clamp keeps an authored curve that
// overshoots from passing either size.
np::Routine CameraMovementManager::Zoom(float fromSize, float toSize) {
    double elapsed = 0.0;
    while (true) {
        co_await np::Wait::NextFrame();
        elapsed += engine().time().deltaTime;
        const float blend = std::clamp(focusCurve.Evaluate(static_cast<float>(elapsed)), 0.0f, 1.0f);
        // Looked up again each frame, because the camera can disappear while the routine waits.
        if (np::Camera* camera = targetCamera.get()) camera->orthographicSize = glm::mix(fromSize, toSize, blend);
        // Tested after the write, so the frame that reaches kZoomSeconds still applies its blend.
        if (elapsed >= kZoomSeconds) break;
    }
}

// --- Tilt ----------------------------------------------------------------------------------

void CameraMovementManager::OnActivityStarted(GameLoop::ToolData*, int) { EnableTiltWithTool(); }

void CameraMovementManager::OnActivityCompletion(GameLoop::ToolData*) { DisableTiltWithTool(); }

void CameraMovementManager::EnableTiltWithTool() { tiltWithTool = true; }

void CameraMovementManager::DisableTiltWithTool() {
    // Cleared before the untilt starts, so a late drag is ignored by TiltCamera and can't stop the
    // easing.
    tiltWithTool = false;
    UnTiltCamera();
}

void CameraMovementManager::TiltCamera(float delta) {
    if (!TiltEnabled() || !tiltWithTool) return;
    np::GameObject* parent = camParent.get();
    if (!parent) return;
    // The next activity's tool may be dragged before the last one's untilt has finished;
    // the drag wins.
    StopRoutine(untiltRoutine_);
    // With the default 0.75 multiplier, delta 0.25 rolls +0.375 degrees and 0.5 is level. Values
    // outside 0..1 count as the nearest end.
    const float t = std::clamp(delta, 0.0f, 1.0f);
    parent->transform().SetEulerAngles({0.0f, 0.0f, glm::mix(TiltMultiplier, -TiltMultiplier, t)});
}

void CameraMovementManager::UnTiltCamera() {
    // An inactive object starts no routine; the parent then keeps its current roll.
    if (!TiltEnabled() || !camParent || !gameObject().activeInHierarchy()) return;
    StopRoutine(untiltRoutine_);
    untiltRoutine_ = StartRoutine(UnTilt());
}

// Eases from the rotation found at the start, kept fixed in `from`, so progress is even over
// kUntiltSeconds.
np::Routine CameraMovementManager::UnTilt() {
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    np::GameObject* parent = camParent.get();
    const glm::quat from = parent ? parent->transform().rotation() : level;
    double p = 0.0;
    while (p < kUntiltSeconds) {
        if (np::GameObject* rig = camParent.get()) {
            rig->transform().SetRotation(glm::slerp(from, level, static_cast<float>(p / kUntiltSeconds)));
        }
        co_await np::Wait::NextFrame();
        p += engine().time().deltaTime;
    }
    // The loop ends without drawing p = kUntiltSeconds, so the exact level rotation is set here
    // and no rest of the roll remains.
    if (np::GameObject* rig = camParent.get()) rig->transform().SetRotation(level);
}

}  // namespace CameraMovement
