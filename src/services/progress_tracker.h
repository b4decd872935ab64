#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace UI {
class UiManager;
}

namespace Analytics {

// Marks the time in which the player is in a level: from the press of Play until the reward is
// collected. Measures below it in the hierarchy (the paint coverage of the nail layers, the
// cuticles) report their progress to the HUD only while it tracks, so nothing moves the bar
// while a customer is still walking in or already leaving. It sits on the customer's hands, so
// a nail set swapped for another shape in the middle of a level finds the same tracker.
//
// Listens to the interface hub's OnPlayLevelButtonPress and OnCollectRewardButtonPress while
// enabled.
class ProgressTracker : public np::Component {
public:
    ProgressTracker();

    bool isTrackingProgress = false;

    void StartTrackingProgress() { isTrackingProgress = true; }
    void StopTrackingProgress() { isTrackingProgress = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    np::Ref<UI::UiManager> hub_;  // the hub subscribed to; none once it is gone
};

}  // namespace Analytics
