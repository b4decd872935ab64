/*
 * Passes each request for a rewarded video on to the mediation singleton and keeps no state of its
 * own. Where the caller gives no type, a fixed one is added here: "doublereward", "tip" or
 * "nail_shape". These strings must match those compared in MediationPluginManager::Grant, or the
 * video ends with nothing granted. Presses on locked shapes arrive through an interface event,
 * subscribed to only between OnEnable and OnDisable.
 */
#include "services/ads_manager.h"

#include "game_core/hubs/ui_manager.h"
#include "services/mediation_plugin_manager.h"

namespace Ads {

namespace {
MediationPluginManager& Adapter() { return *MediationPluginManager::Instance(); }
}  // namespace

void AdsManager::OnEnable() {
    UI::UiManager::Instance()->OnNailShapeUnlockedButtonPress.Add(this, &AdsManager::ShowNailShapeRewardedVideo);
}

void AdsManager::OnDisable() {
    // The interface manager may already be gone when this is disabled; then there is no
    // subscription left to take back.
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) {
        ui->OnNailShapeUnlockedButtonPress.Remove(this, &AdsManager::ShowNailShapeRewardedVideo);
    }
}

void AdsManager::ShowDoubleRewardedVideo() { Adapter().ShowDoubleRewardedVideo("doublereward"); }
void AdsManager::ShowTipJarRewardedVideo() { Adapter().ShowTipJarRewardedVideo("tip"); }
void AdsManager::ShowColorRewardedVideo(const std::string& type, NailArt::NailColorsData* color) {
    Adapter().ShowColorRewardedVideo(type, color);
}
void AdsManager::ShowNailShapeRewardedVideo(NailArt::NailArtData* shape) {
    Adapter().ShowNailShapeRewardedVideo("nail_shape", shape);
}
void AdsManager::ShowDecorationRewardedVideo(const std::string& type, const std::string& identifier) {
    Adapter().ShowDecorationRewardedVideo(type, identifier);
}
void AdsManager::ShowGiftBoxRewardedVideo(const std::string& type, const std::string& giftType, long levelNumber) {
    Adapter().ShowGiftBoxRewardedVideo(type, giftType, levelNumber);
}
void AdsManager::ShowStoreUpgradeRewardedVideo(const std::string& type, const std::string& itemName) {
    Adapter().ShowStoreUpgradeRewardedVideo(type, itemName);
}
bool AdsManager::IsRewardedVideoLoaded() const { return Adapter().IsRewardedVideoLoaded(); }

}  // namespace Ads
