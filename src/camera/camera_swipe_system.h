#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tweener.h"

namespace np {
class Animator;
}

namespace CameraMovement {

// Keeps the number of the menu page the camera shows (1 = main menu, 2 = tool view) and turns
// pages when the main menu asks. Lives on the camera rig; the main menu's panels fade out on
// OnCurrentPageTurning (the page being left) and take over on OnPageChanged (the page arrived
// at). The player cannot swipe between pages by hand.
class CameraSwipeSystem : public np::Component {
public:
    static constexpr int kMainMenuPage = 1;
    static constexpr int kToolPage = 2;
    static constexpr float kPageTurnSeconds = 1.0f;

    // The camera's animator, switched on when play starts; this object's own when not authored.
    np::Ref<np::Animator> animator;
    // Rig x per page, authored; index 1 is the main menu.
    std::vector<float> pageValues;

    void TurnOnCameraAnimation();
    void TurnOffCameraAnimationAndEnableHandSwipe();
    void TurnPageAutomaticallyToMainMenu();
    void TurnPageAutomaticallyToTool();
    void InformOthersAboutPageChange(int page);

    int currentPageNo() const { return _currentPageNo; }
    bool shouldStop() const { return _shouldStop; }
    bool isMovingAutomatic() const { return _isMovingAutomatic; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ArrivedAtMainMenu();

    int _currentPageNo = kMainMenuPage;
    bool _shouldStop = false;
    bool _isMovingAutomatic = false;
    bool subscribed_ = false;
    np::TweenId pageMove_ = np::kNoTween;
};

}  // namespace CameraMovement
