#pragma once

#include <string>

#include "game_core/singletons/singleton.h"
#include "platform/events/event.h"
#include "services/gift_box_data.h"

namespace NailArt {
struct NailArtData;
struct NailColorsData;
}  // namespace NailArt

namespace Ads {

class RewardedVideoService;

// The game's side of the ad-mediation service for rewarded videos: it keeps one video loaded
// (retrying a failed load after 2, 4, 8 ... 64 s), shows it when a screen asks, pauses the game
// while it plays, and turns "reward received" into the interface event that grants the reward.
// One instance survives scene changes. The service itself is plugged in (`UseService`); the
// gameplay screen plugs in its offline sponsored break.
class MediationPluginManager : public GameLoop::SingletonPersistent<MediationPluginManager> {
public:
    // The reward type of the video being shown; empty when none.
    std::string rewardedVideoType;
    NailArt::NailColorsData* nailColorDataForReward = nullptr;
    NailArt::NailArtData* nailShapeToUnlock = nullptr;
    std::string storeItemtoUpgrade;
    std::string decorationIdClaimed;
    GiftBoxData giftBoxClaimedData;
    int retryAttempt = 0;

    // Raised for an "upgrade" reward with the item's name (the upgrade mode unlocks it).
    np::Event<const std::string&> OnUpgradeUnlocked;

    // Plugs in the service (none unplugs it); a new service is asked for a video at once.
    void UseService(RewardedVideoService* service);
    RewardedVideoService* service() const { return service_; }
    bool IsRewardedVideoLoaded() const;
    // Whether the game is paused for a video now.
    bool isShowingVideo() const { return paused_; }

    void ShowDoubleRewardedVideo(const std::string& type);
    void ShowTipJarRewardedVideo(const std::string& type);
    void ShowColorRewardedVideo(const std::string& type, NailArt::NailColorsData* color);
    void ShowNailShapeRewardedVideo(const std::string& type, NailArt::NailArtData* shape);
    void ShowDecorationRewardedVideo(const std::string& type, const std::string& identifier);
    void ShowGiftBoxRewardedVideo(const std::string& type, const std::string& giftType, long levelNumber);
    void ShowStoreUpgradeRewardedVideo(const std::string& type, const std::string& itemName);

    // The seconds before the next load after `failures` failed loads in a row.
    static double RetryDelayAfter(int failures);

    // The service's notifications.
    void OnRewardedAdLoaded();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdDisplayFailed();
    void OnRewardedAdHidden();
    void OnRewardedAdReceivedReward();

protected:
    void OnDestroy() override;

private:
    // Common to every show: whether a video may be shown now; pauses the game when it may.
    bool BeginShow(const std::string& placement, bool loadIfNotReady);
    void Show();
    void Grant(const std::string& type);
    void PauseGame();
    void ResumeGame();
    void LoadVideo();
    void CountWatchedVideo();

    RewardedVideoService* service_ = nullptr;
    bool paused_ = false;
};

}  // namespace Ads
