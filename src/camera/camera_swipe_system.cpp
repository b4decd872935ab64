/*
 * Tracks the current menu page and announces page turns to the UI hub in two steps:
 * OnCurrentPageTurning with the page being left, then OnPageChanged with the page reached. Going
 * to the tool page raises both in one call, while going back to the main menu slides the rig and
 * raises the second only on arrival. The play and reward buttons just reset the state to the main
 * menu page without raising either event.
 */
#include "camera/camera_swipe_system.h"

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "game_core/hubs/ui_manager.h"

namespace CameraMovement {

// Subscribed once for the life of the scene, from the first frame on.
void CameraSwipeSystem::Start() {
    if (!animator) animator = gameObject().GetComponent<np::Animator>();
    UI::UiManager* ui = UI::UiManager::Instance();
    ui->OnPlayLevelButtonPress.Add(this, &CameraSwipeSystem::TurnOnCameraAnimation);
    ui->OnGotoToolStoreButtonPress.Add(this, &CameraSwipeSystem::TurnPageAutomaticallyToTool);
    ui->OnBackToMainMenuButtonPress.Add(this, &CameraSwipeSystem::TurnPageAutomaticallyToMainMenu);
    ui->OnCollectRewardButtonPress.Add(this, &CameraSwipeSystem::TurnOffCameraAnimationAndEnableHandSwipe);
    // Lets OnDestroy skip the removal when the object is destroyed before Start ever ran.
    subscribed_ = true;
}

void CameraSwipeSystem::OnDestroy() {
    if (!subscribed_) return;
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) {
        ui->OnPlayLevelButtonPress.Remove(this, &CameraSwipeSystem::TurnOnCameraAnimation);
        ui->OnGotoToolStoreButtonPress.Remove(this, &CameraSwipeSystem::TurnPageAutomaticallyToTool);
        ui->OnBackToMainMenuButtonPress.Remove(this, &CameraSwipeSystem::TurnPageAutomaticallyToMainMenu);
        ui->OnCollectRewardButtonPress.Remove(this, &CameraSwipeSystem::TurnOffCameraAnimationAndEnableHandSwipe);
    }
    subscribed_ = false;
}

void CameraSwipeSystem::TurnOnCameraAnimation() {
    _currentPageNo = kMainMenuPage;
    _shouldStop = true;
    if (np::Animator* anim = animator.get()) anim->SetEnabled(true);
    _isMovingAutomatic = false;
}

// Changes only the page state; the animator stays as it is.
void CameraSwipeSystem::TurnOffCameraAnimationAndEnableHandSwipe() {
    _shouldStop = false;
    _currentPageNo = kMainMenuPage;
    _isMovingAutomatic = false;
}

void CameraSwipeSystem::TurnPageAutomaticallyToMainMenu() {
    // Raised before _currentPageNo changes, since listeners expect the page being left.
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) ui->OnCurrentPageTurning.Raise(_currentPageNo);
    _isMovingAutomatic = true;
    _currentPageNo = kMainMenuPage;

    np::Tweener* tweener = np::Tweener::Find(engine());
    // Index 1 needs at least two entries: with one entry, 1 <= 1 holds and the move is skipped.
    // The arrival is still announced, otherwise the main menu's panel would never take over.
    if (pageValues.size() <= static_cast<size_t>(kMainMenuPage) || !tweener) {
        np::Log::Debug("CameraSwipeSystem on \"" + name() + "\": " +
                       (tweener ? "pageValues has no main menu entry (index 1)" : "no Tweener runs") +
                       "; the page changes without moving the camera");
        ArrivedAtMainMenu();
        return;
    }
    // The main menu's panel takes over only once the camera is back in place.
    tweener->Cancel(pageMove_);
    // Only x is tweened. The id is kept so that a repeated request can cancel this move before
    // starting its own.
    pageMove_ = tweener->MoveX(transform(), pageValues[kMainMenuPage], kPageTurnSeconds).OnComplete([this] {
        ArrivedAtMainMenu();
    });
}

void CameraSwipeSystem::ArrivedAtMainMenu() {
    // Raised before the flag is cleared, so listeners still see isMovingAutomatic() as true.
    InformOthersAboutPageChange(kMainMenuPage);
    _isMovingAutomatic = false;
}

void CameraSwipeSystem::TurnPageAutomaticallyToTool() {
    UI::UiManager* ui = UI::UiManager::InstanceIfAny();
    if (ui) ui->OnCurrentPageTurning.Raise(_currentPageNo);
    // Set between the two events, so currentPageNo() already gives the tool page to listeners of
    // OnPageChanged. The rig doesn't move for this turn.
    _currentPageNo = kToolPage;
    InformOthersAboutPageChange(kToolPage);
}

void CameraSwipeSystem::InformOthersAboutPageChange(int page) {
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) ui->OnPageChanged.Raise(page);
}

}  // namespace CameraMovement
