/*
 * Gives the game one shared object made up of public event members, which code reaches through the
 * Singleton accessors. Instance() finds the hub or creates it on a hidden object, while
 * InstanceIfAny() may return null. One macro generates the members, fixing the trace name and
 * argument types of each. The instance ends with its scene, so a hub obtained afterwards is a
 * different object with events of its own.
 */
#pragma once

#include <string>
#include <vector>

#include "game_core/singletons/singleton.h"
#include "game_core/trace/trace_values.h"
#include "platform/events/hub_event.h"

namespace np {
class Texture;
}
namespace GameLoop {
struct ToolData;
}
namespace NailArt {
// Events carry these two as pointers, so a declaration is enough here. Their ToTraceJson overloads
// are declared in catalogue_trace_values.h.
struct NailArtData;
struct NailColorsData;
}  // namespace NailArt
namespace ToolStore {
struct UnlockItemData;
}

namespace UI {

// The interface event hub: screens, tools, the level controller, the camera, the customer and
// the services talk about interface matters only through these events. It holds no other
// state. Every raise is traced under the hub name "ui".
class UiManager : public GameLoop::Singleton<UiManager> {
public:
    template <class... Args>
    using UiEvent = np::HubEvent<Args...>;

// The member's name doubles as its trace name: NP_UI_EVENT(OnPageChanged, int) becomes
// UiEvent<int> OnPageChanged{"ui", "OnPageChanged"}. Renaming a member therefore changes the trace
// too. With no types after the name the result is UiEvent<>.
#define NP_UI_EVENT(name, ...) UiEvent<__VA_ARGS__> name{"ui", #name};
    NP_UI_EVENT(OnPlayLevelButtonPress)
    NP_UI_EVENT(OnCollectRewardButtonPress)
    NP_UI_EVENT(OnSkipVipCustomerButtonPress)
    NP_UI_EVENT(OnGotoToolStoreButtonPress)
    NP_UI_EVENT(OnBackToMainMenuButtonPress)
    NP_UI_EVENT(OnShowRateUsScreen)
    NP_UI_EVENT(OnUpgradeModeActivated, bool)
    NP_UI_EVENT(OnCustomerSatDown)
    NP_UI_EVENT(OnCurrentPageTurning, int)
    NP_UI_EVENT(OnPageChanged, int)
    NP_UI_EVENT(OnShowMainMenuScreen)
    NP_UI_EVENT(OnShowSettingScreen)
    NP_UI_EVENT(OnGiftBoxScreen)
    NP_UI_EVENT(OnNailPolishHold)
    NP_UI_EVENT(OnNailPolishLeft)
    NP_UI_EVENT(OnItemUnlocked, ToolStore::UnlockItemData*)
    NP_UI_EVENT(OnLevelStarted, int)
    NP_UI_EVENT(OnActivityStarted, GameLoop::ToolData*, int)
    NP_UI_EVENT(OnTotalActivitiesReceivedFromCustomer, const std::vector<GameLoop::ToolData*>&)
    NP_UI_EVENT(OnGameLaunched)
    NP_UI_EVENT(OnAllActivitiesFinished)
    NP_UI_EVENT(OnReinforcementVoiceInitiated, const std::string&)
    NP_UI_EVENT(OnPositiveReinforcementRemoved)
    NP_UI_EVENT(OnSelfPortraitTaken, const np::Texture*)
    NP_UI_EVENT(OnActivityCompleted, GameLoop::ToolData*)
    NP_UI_EVENT(OnActivityCompletedButWait)
    NP_UI_EVENT(OnVipCustomerArrived)
    NP_UI_EVENT(OnRewardDoubleCallBack)
    NP_UI_EVENT(OnColorUnlockedRewardedAd, NailArt::NailColorsData*)
    NP_UI_EVENT(OnTipJarRewardedVideoCompleted)
    NP_UI_EVENT(OnLevelComplete, int)
    NP_UI_EVENT(OnDecorationClaimed)
    NP_UI_EVENT(OnGiftBoxClaimed)
    NP_UI_EVENT(OnNailShapeUnlockedButtonPress, NailArt::NailArtData*)
    NP_UI_EVENT(OnNailShapeRewardedVideoCompleted, NailArt::NailArtData*)
    NP_UI_EVENT(ShowSalesDayCompleteUI)
    NP_UI_EVENT(HideSalesDayCompleteUI)
    NP_UI_EVENT(OnCameraFocus, bool)
    NP_UI_EVENT(OnDecorationUIShow)
    NP_UI_EVENT(OnDecorationUIHide)
#undef NP_UI_EVENT
};

}  // namespace UI
