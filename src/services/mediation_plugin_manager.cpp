/*
 * Takes a rewarded video from the press to the reward. Each public show method passes BeginShow,
 * which pauses the game, then stores the type and what is to be unlocked, and starts the video;
 * the service's events later bring the reward, the resume and the next load. The state describes a
 * single video, so a new one is refused while the game is paused for another. A service must be
 * attached with UseService before anything can load or show.
 */
#include "services/mediation_plugin_manager.h"

#include <algorithm>
#include <cmath>

#include "game_core/hubs/ui_manager.h"
#include "game_core/trace/catalogue_trace_values.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/stored_counts.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"
#include "services/rewarded_video_service.h"
#include "services/sound_manager.h"

namespace Ads {

namespace {
constexpr int kLongestRetryExponent = 6;  // retries settle at one every 64 s
}  // namespace

// Doubles the wait with each failure in a row, the exponent held between 1 and 6: one failure
// gives 2 s, three give 8 s, six or more give 64 s. A count of zero or less also gives 2 s.
double MediationPluginManager::RetryDelayAfter(int failures) {
    return std::pow(2.0, std::min(kLongestRetryExponent, std::max(1, failures)));
}

// Moves the handlers from the old service to the new one and asks for a first video. The old
// service must still be alive here, since its events are touched. Passing the current service
// again changes nothing, so no handler is added twice; null only detaches.
void MediationPluginManager::UseService(RewardedVideoService* service) {
    if (service_ == service) return;
    if (service_) {
        service_->OnRewardedAdLoaded.RemoveAllOf(this);
        service_->OnRewardedAdLoadFailed.RemoveAllOf(this);
        service_->OnRewardedAdDisplayFailed.RemoveAllOf(this);
        service_->OnRewardedAdHidden.RemoveAllOf(this);
        service_->OnRewardedAdReceivedReward.RemoveAllOf(this);
    }
    // A video that was showing on the old service ends with it: the game must not stay paused.
    if (paused_) ResumeGame();
    service_ = service;
    if (!service_) return;
    service_->OnRewardedAdLoaded.Add(this, &MediationPluginManager::OnRewardedAdLoaded);
    service_->OnRewardedAdLoadFailed.Add(this, &MediationPluginManager::OnRewardedAdLoadFailed);
    service_->OnRewardedAdDisplayFailed.Add(this, &MediationPluginManager::OnRewardedAdDisplayFailed);
    service_->OnRewardedAdHidden.Add(this, &MediationPluginManager::OnRewardedAdHidden);
    service_->OnRewardedAdReceivedReward.Add(this, &MediationPluginManager::OnRewardedAdReceivedReward);
    LoadVideo();
}

// Detaching takes the handlers off the service, which could otherwise call into a destroyed
// object, and ends a pause still in force.
void MediationPluginManager::OnDestroy() { UseService(nullptr); }

bool MediationPluginManager::IsRewardedVideoLoaded() const { return service_ && service_->IsRewardedAdReady(); }

void MediationPluginManager::LoadVideo() {
    if (service_) service_->LoadRewardedAd();
}

// --- Keeping a video loaded --------------------------------------------------------------------

void MediationPluginManager::OnRewardedAdLoaded() { retryAttempt = 0; }

void MediationPluginManager::OnRewardedAdLoadFailed() {
    // The cap keeps the counter from overflowing over a long run of failures; the delay stops
    // growing at the sixth anyway.
    retryAttempt = std::min(retryAttempt + 1, 1000);
    const double delay = RetryDelayAfter(retryAttempt);
    np::Log::Warning("rewarded video failed to load (" + std::to_string(retryAttempt) + " in a row); trying again in " +
                     std::to_string(static_cast<int>(delay)) + " s");
    // Goes through LoadVideo, which does nothing if the service has been detached by the time the
    // delay is over.
    engine().scheduler().Call(delay, [this] { LoadVideo(); }, this, "LoadRewardedAd", true);
}

void MediationPluginManager::OnRewardedAdDisplayFailed() {
    np::Log::Warning("rewarded video \"" + rewardedVideoType + "\" could not be shown; loading another");
    ResumeGame();
    LoadVideo();
}

void MediationPluginManager::OnRewardedAdHidden() {
    // Has no effect when the reward came first and already resumed the game. A video closed
    // without a reward is resumed here.
    ResumeGame();
    LoadVideo();
}

// --- Showing -------------------------------------------------------------------------------

bool MediationPluginManager::BeginShow(const std::string& placement, bool loadIfNotReady) {
    np::Log::Debug("RV_Ad_Click " + placement);
    // An ad_reward of 0 turns off all videos, before a load is even asked for.
    if (Enums::AbTestingManager::ad_reward == 0) return false;
    if (paused_) return false;  // one video at a time: a second press while one plays is ignored
    if (!IsRewardedVideoLoaded()) {
        np::Log::Debug("no rewarded video is ready for \"" + placement + "\"");
        if (loadIfNotReady) LoadVideo();
        return false;
    }
    // From here the game stands still, so a caller that gets true must go on to Show; the
    // service's events end the pause.
    PauseGame();
    return true;
}

void MediationPluginManager::Show() {
    np::Log::Debug("RV_Ad_Start " + rewardedVideoType);
    // No null check is needed: BeginShow returns true only if a service is attached and has a
    // video ready.
    service_->ShowRewardedAd();
}

void MediationPluginManager::ShowDoubleRewardedVideo(const std::string& type) {
    // The type is stored only once BeginShow agrees, here and in the methods below. A refused
    // press must not overwrite the type or the item of the video now playing, whose reward is
    // still to come.
    if (!BeginShow("Double_Reward", false)) return;
    rewardedVideoType = type;
    Show();
}

void MediationPluginManager::ShowTipJarRewardedVideo(const std::string& type) {
    if (!BeginShow("Tip_Jar_Reward", false)) return;
    rewardedVideoType = type;
    Show();
}

void MediationPluginManager::ShowColorRewardedVideo(const std::string& type, NailArt::NailColorsData* color) {
    if (!BeginShow("Color_Unlock", true)) return;
    rewardedVideoType = type;
    // Only the pointer is kept, so the colour data must outlive the video: Grant hands it on when
    // the reward arrives.
    nailColorDataForReward = color;
    Show();
}

void MediationPluginManager::ShowNailShapeRewardedVideo(const std::string& type, NailArt::NailArtData* shape) {
    if (!BeginShow("Nail_Shape_Unlock", false)) return;
    rewardedVideoType = type;
    nailShapeToUnlock = shape;
    Show();
}

void MediationPluginManager::ShowDecorationRewardedVideo(const std::string& type, const std::string& identifier) {
    if (!BeginShow("Claim_Decoration_Item", false)) return;
    rewardedVideoType = type;
    decorationIdClaimed = identifier;
    Show();
}

void MediationPluginManager::ShowGiftBoxRewardedVideo(const std::string& type, const std::string& giftType,
                                                      long levelNumber) {
    if (!BeginShow("Claim_Gift_Box", false)) return;
    rewardedVideoType = type;
    // The event raised for a gift box carries no argument, so the gift type and level stay in this
    // field.
    giftBoxClaimedData = {giftType, levelNumber};
    Show();
}

void MediationPluginManager::ShowStoreUpgradeRewardedVideo(const std::string& type, const std::string& itemName) {
    if (!BeginShow("Upgrade_Store", false)) return;
    rewardedVideoType = type;
    storeItemtoUpgrade = itemName;
    Show();
}

// --- Reward ----------------------------------------------------------------------------------

void MediationPluginManager::OnRewardedAdReceivedReward() {
    // The type is copied and cleared before granting, so a second reward event for the same video
    // finds it empty and unlocks nothing more.
    const std::string type = rewardedVideoType;
    rewardedVideoType.clear();
    Grant(type);
    CountWatchedVideo();
    ResumeGame();
}

void MediationPluginManager::Grant(const std::string& type) {
    if (type.empty()) return;
    np::Log::Debug("RV_Ad_End " + type);
    UI::UiManager* ui = UI::UiManager::Instance();
    if (type == "doublereward") {
        ui->OnRewardDoubleCallBack.Raise();
    } else if (type == "tip") {
        ui->OnTipJarRewardedVideoCompleted.Raise();
    } else if (type == "color") {
        ui->OnColorUnlockedRewardedAd.Raise(nailColorDataForReward);
    } else if (type == "nail_shape") {
        ui->OnNailShapeRewardedVideoCompleted.Raise(nailShapeToUnlock);
    } else if (type == "decoration") {
        ui->OnDecorationClaimed.Raise();
    } else if (type == "gift_box") {
        ui->OnGiftBoxClaimed.Raise();
    } else if (type == "upgrade") {
        // Raised on this object's own event, while the other rewards go out through the interface
        // manager.
        OnUpgradeUnlocked.Raise(storeItemtoUpgrade);
    } else {
        np::Log::Warning("rewarded video of the unknown type \"" + type + "\" finished; nothing to grant");
    }
}

void MediationPluginManager::CountWatchedVideo() {
    np::PreferenceStore& prefs = engine().prefs();
    const int watched = Enums::SaturatingAdd(Enums::StoredCount(prefs.GetInt(Enums::PrefKeys::WatchRewarded, 0)), 1);
    prefs.SetInt(Enums::PrefKeys::WatchRewarded, watched);
    prefs.Save();
}

// --- Pausing the game --------------------------------------------------------------------------

void MediationPluginManager::PauseGame() {
    paused_ = true;
    // Zero stops scaled time, so whatever must run during a video cannot depend on it.
    engine().time().timeScale = 0.0;
    if (auto* sounds = Sounds::SoundManager::InstanceIfAny()) sounds->PauseAllSounds();
}

void MediationPluginManager::ResumeGame() {
    // Reward and hidden events can both end the same video. Only the first one resumes; a repeat
    // would overwrite a time scale set since then. Time returns to 1.0, whatever it was before the
    // pause.
    if (!paused_) return;
    paused_ = false;
    engine().time().timeScale = 1.0;
    if (auto* sounds = Sounds::SoundManager::InstanceIfAny()) sounds->ResumeAllSounds();
}

}  // namespace Ads
