#include "camera/camera_movement_manager.h"

#include <algorithm>

#include "game_flow/game_manager/game_manager.h"
#include "platform/engine.h"
#include "platform/scene/transform.h"
#include "ui/ui_manager.h"

namespace CameraMovement {

void CameraMovementManager::Awake() {
    RegisterOperation("CameraFocusTowardsHands", [this] { CameraFocusTowardsHands(); });
}

void CameraMovementManager::OnEnable() {
    UI::UiManager* ui = UI::UiManager::Instance();
    ui->OnPlayLevelButtonPress.Add(this, &CameraMovementManager::LookAtNails);
    ui->OnLevelComplete.Add(this, &CameraMovementManager::LookAtCustomer);
    ui->OnActivityStarted.Add(this, &CameraMovementManager::OnActivityStarted);
    ui->OnActivityCompleted.Add(this, &CameraMovementManager::OnActivityCompletion);
}

void CameraMovementManager::OnDisable() {
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) {
        ui->OnPlayLevelButtonPress.Remove(this, &CameraMovementManager::LookAtNails);
        ui->OnLevelComplete.Remove(this, &CameraMovementManager::LookAtCustomer);
        ui->OnActivityStarted.Remove(this, &CameraMovementManager::OnActivityStarted);
        ui->OnActivityCompleted.Remove(this, &CameraMovementManager::OnActivityCompletion);
    }
}

void CameraMovementManager::LookAtNails() {
    lookAtHand_ = true;
    StopRoutine(move_);
    move_ = StartRoutine(MoveTo(handsViewPosition, np::QuaternionFromEuler(handsViewEuler), true));
}

void CameraMovementManager::LookAtCustomer(int) {
    lookAtHand_ = false;
    StopRoutine(move_);
    move_ = StartRoutine(MoveTo(customerViewPosition, np::QuaternionFromEuler(customerViewEuler), false));
}

void CameraMovementManager::CameraFocusTowardsHands() {
    if (GameLoop::GameManager* gm = GameLoop::GameManager::InstanceIfAny()) gm->OnCameraFocusedOnHand.Raise();
}

void CameraMovementManager::OnActivityStarted(GameLoop::ToolData*, int) { tiltWithTool = true; }

void CameraMovementManager::OnActivityCompletion(GameLoop::ToolData*) { tiltWithTool = false; }

np::Routine CameraMovementManager::MoveTo(glm::vec3 position, glm::quat rotation, bool announceArrival) {
    np::Transform& t = transform();
    const glm::vec3 fromPos = t.position();
    const glm::quat fromRot = t.rotation();
    double elapsed = 0.0;
    while (elapsed < moveDuration) {
        co_await np::Wait::NextFrame();
        elapsed += engine().time().deltaTime;
        const float f = moveDuration > 0 ? std::clamp(static_cast<float>(elapsed / moveDuration), 0.0f, 1.0f) : 1.0f;
        const float eased = f * f * (3.0f - 2.0f * f);  // smooth start and stop
        t.SetPosition(glm::mix(fromPos, position, eased));
        t.SetRotation(glm::slerp(fromRot, rotation, eased));
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (announceArrival) CameraFocusTowardsHands();
}

}  // namespace CameraMovement
