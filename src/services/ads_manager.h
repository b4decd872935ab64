#pragma once

#include <string>

#include "game_core/singletons/singleton.h"

namespace NailArt {
struct NailArtData;
struct NailColorsData;
}  // namespace NailArt

namespace Ads {

// The rewarded videos as the game's screens ask for them: one operation per kind of reward,
// each forwarded to the mediation adapter with its reward type. The reward itself comes back as
// an interface event (`OnColorUnlockedRewardedAd`, `OnDecorationClaimed` ...). Lives with the
// gameplay scene; while enabled it answers the locked shape buttons.
class AdsManager : public GameLoop::Singleton<AdsManager> {
public:
    void ShowDoubleRewardedVideo();
    void ShowTipJarRewardedVideo();
    void ShowColorRewardedVideo(const std::string& type, NailArt::NailColorsData* color);
    void ShowNailShapeRewardedVideo(NailArt::NailArtData* shape);
    void ShowDecorationRewardedVideo(const std::string& type, const std::string& identifier);
    void ShowGiftBoxRewardedVideo(const std::string& type, const std::string& giftType, long levelNumber);
    void ShowStoreUpgradeRewardedVideo(const std::string& type, const std::string& itemName);
    bool IsRewardedVideoLoaded() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Ads
