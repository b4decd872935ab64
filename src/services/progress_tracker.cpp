/*
 * Switches the tracking flag by two interface events: the press of Play turns it on, collecting
 * the reward turns it off. Both switches are also registered as operations under their own names.
 */
#include "services/progress_tracker.h"

#include "game_core/hubs/ui_manager.h"

namespace Analytics {

ProgressTracker::ProgressTracker() {
    RegisterOperation("StartTrackingProgress", [this] { StartTrackingProgress(); });
    RegisterOperation("StopTrackingProgress", [this] { StopTrackingProgress(); });
}

void ProgressTracker::OnEnable() {
    UI::UiManager* ui = UI::UiManager::Instance();
    if (!ui) return;
    // Remembers the very hub subscribed to, so OnDisable unsubscribes from that one and not from
    // whatever Instance() would return by then.
    hub_ = np::Ref<UI::UiManager>(ui);
    ui->OnPlayLevelButtonPress.Add(this, &ProgressTracker::StartTrackingProgress);
    ui->OnCollectRewardButtonPress.Add(this, &ProgressTracker::StopTrackingProgress);
}

void ProgressTracker::OnDisable() {
    // A hub that ended with its scene took its subscriptions with it.
    if (UI::UiManager* ui = hub_.get()) {
        ui->OnPlayLevelButtonPress.Remove(this, &ProgressTracker::StartTrackingProgress);
        ui->OnCollectRewardButtonPress.Remove(this, &ProgressTracker::StopTrackingProgress);
    }
    hub_ = nullptr;
}

}  // namespace Analytics
