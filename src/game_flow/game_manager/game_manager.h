#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game_flow/progress/game_setting_data.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/nail_decoration_database.h"
#include "game_core/records/sale_day.h"
#include "game_core/records/sales_day_data.h"
#include "game_core/hubs/game_hub.h"
#include "game_core/singletons/singleton.h"
#include "game_core/vocabulary/activity_identifier.h"
#include "game_core/vocabulary/color_id.h"
#include "platform/math/color.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"
#include "services/voice_over.h"

namespace np {
class Texture;
}
namespace NailArt {
struct NailArtData;
class ColorStoreData;
}  // namespace NailArt
namespace Interaction {
class InteractableEntity;
}
namespace UI {
class GamePlayUiPanel;
}
class NailCutter;

namespace GameLoop {

// The level controller: one level is one customer. It loads the customer for the stored
// customer number, places the customer and the nail set, walks the requested activities in
// order when Play is pressed, and after the reward advances the stored customer number and
// loads the next customer. It is the game hub (`GameHub`): it owns the game's central events
// (traced under the hub "game") and the level state the other parts read, declared there so
// that those parts see them without depending on the controller.
class GameManager : public Singleton<GameManager, GameHub> {
public:
    // --- Authored (set by the scene) ---------------------------------------------------------
    GameGlobalSetting* levelStatus = nullptr;
    np::Ref<np::GameObject> customerSpawnPoint;
    np::Ref<np::GameObject> toolSpawnPoint;
    // When null, AssignPreviewNailPolishColor returns early and nailPolishPreviewColor keeps its
    // value.
    NailArt::ColorStoreData* nailColorsDatabase = nullptr;
    // When null, no decoration can be offered or placed, and ShowDecorationUI goes straight to the
    // end of the level.
    NailDecorationDatabase* nailDecorationDatabase = nullptr;
    np::Ref<UI::GamePlayUiPanel> GamePlayUiPanel;
    // The voice-over pools may be empty: no line is spoken then, but the routines with text still
    // wait and raise their removal event.
    std::vector<Sounds::VoiceOver> positiveReinforcementsVoiceOvers;
    std::vector<Sounds::VoiceOver> negativeReinforcementsVoiceOvers;
    std::vector<Sounds::VoiceOver> levelEndVoiceOvers;
    std::string activityCompleteSound;
    std::string menuClickHaptic = "light";
    glm::vec3 toolTargetInGamePosition{1.32f, 9.95f, -8.927f};
    float levelCompleteUIDelay = 3.0f;
    int triggerGiftBoxAfterConsecutiveLevels = 4;
    // Authored days. When this is null, or no authored day covers the customer number,
    // CalculateSalesDay uses a generated day.
    SalesDayData* saleDayData = nullptr;
    // The generated day, filled by CalculateSalesDay from the preferences or from a newly started
    // day. CurrentSaleDayRecord returns it whenever the index selects no authored day.
    SaleDay saleDayForRandomLevels;

    // --- State other parts read ----------------------------------------------------------
    int currentCustomerNo = 0;
    np::Ref<np::GameObject> customerModelSpawned;
    np::Ref<np::GameObject> nailSetPrefabSpawned;
    np::Ref<np::GameObject> customerToolRequest;
    np::Ref<np::GameObject> previousTool;
    np::Ref<np::GameObject> nailDecorationSpawned;
    np::Ref<np::GameObject> nailPrefabSpawnPoint;
    bool failToPerformActivityCorrectly = false;
    NailArt::NailArtData* randomTargetNail = nullptr;
    Enums::ColorID selectedColorId = Enums::ColorID::None;
    // Position in saleDayData->salesDays, or -1 while a generated day is running.
    int currentSalesDayIndex = 0;
    // The number of the day, not its position in the list. Locked shapes and colours are requested
    // only when it is above 2.
    int currentSalesDay = 0;

    int TriggerGiftBoxAfterConsecutiveLevels() const { return triggerGiftBoxAfterConsecutiveLevels; }
    // Customer number of the latest locked request made in mode 0, shared by the shape and colour
    // rules. Both want a gap above 1: after 12, customer 13 is too early and customer 14
    // qualifies.
    int lastForcedRVLevel() const;
    void SetLastForcedRVLevel(int value);
    int ConsecutiveLevelsPlayed();
    void SetConsecutiveLevelsPlayed(int value);
    bool isCameraFocused() const { return _isCameraFocused; }
    bool isPlayingNegativeVoiceOver() const { return _isPlayingNegVoiceOver; }

    // --- Level lifecycle ---------------------------------------------------------------
    void StartGameActivity();
    void StartSalonActivity();
    void StartNailArtAcitvity();
    void StartNextActivity();
    void StartBasePaintingWithTool();
    void SelectTheNailShapeModelsOnHands(NailArt::NailArtData* shape);
    void MakeToolComeInsideScreen();
    void MakeToolGoOutsideScreen(bool isLast);
    void AssignColorIfNailPolish();
    void SetupNailSetActivity();
    void UpdateInteractionControllerAboutTool();
    void WaitForActivityToFinishByUser();
    void GameComplete();
    void ShowCompleteUI();
    void GameEnds();
    void PlayNextLevel();
    void LoadDataFromGameAsset();
    void LoadCustomerFromLevelGenerationSystem();
    void CameraHasArrivedToFocus();
    void OnColorChanged(const np::Texture* texture, np::Color color, Enums::ColorID id);
    bool CheckIfUsingSameNailPolishColor() const override;
    void SetCurrentActivityProgress(float progress);
    int GetCurrentActivityIndex() const { return _customerRequestIndex; }
    int GetNailRemoverStarsLeft();
    std::string GetPaintedSprite(const std::string& identifier);
    void PlayMenuClickHaptic() override;
    NailArt::NailArtData* RequestedNailShape() const override { return randomTargetNail; }
    int CurrentCustomerNumber() const override { return currentCustomerNo; }
    Enums::ColorID SelectedColorId() const override { return selectedColorId; }
    void ResetLevels();
    ToolData* CurrentToolData() const;

    // --- Requests ------------------------------------------------------------------------
    void AssignPreviewNailShape();
    // Call after AssignPreviewNailShape for the same customer, because it reads what the shape
    // rule has just written.
    void AssignPreviewNailPolishColor();

    // --- Decoration ----------------------------------------------------------------------
    void ShowDecorationUI();
    void OnDecorationUiOff() override;
    NailDecorationData* GetRandomDecoration();
    void PutDecorationOnNail(NailDecorationData* decoration) override;

    // --- Sales days, tips and VIP customers -----------------------------------------------
    void CalculateSalesDay();
    // Takes the customer number from the stored progress again before the day is worked out.
    void IncrementSalesDay();
    void AddTipsToTipJar();
    void CheckIfSaleDayComplete();
    void OnSalesDayCompleted();
    void SkipVipCustomer();
    // The record of the current day: the generated one when the index is -1.
    const SaleDay& CurrentSaleDayRecord() const;

    // --- Spoken feedback ---------------------------------------------------------------
    void PlayPositiveReinforcementOnlySound() override;
    void PlayNegativeReinforcementOnlySound();
    void PlayPositiveReinforcementWithText();
    void PlayNegativeReinforcementWithText();
    void CheckIfWeShouldPlayPositiveSoundEfect();
    void PlayLevelEndVoiceOvers();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void SpawnCurrentTool();
    // Whether the tool of the running activity is out (not one that is leaving).
    bool HasToolOfCurrentActivity() const { return customerToolRequest && customerToolRequest != previousTool; }
    // The shape step of a level ends with the choice, once the new nails and the customer's
    // reaction have shown.
    void FinishShapeStepSoon();
    void MakeToolPartsNotInteractable();
    void AfterToolInsideCameraBounds(np::GameObject* tool);
    void ReleaseLevelObjects();
    np::Routine PlayPositiveReinforcement();
    np::Routine PlayNegativeReinforcement();
    np::Routine AfterDelay(double seconds, void (GameManager::*step)());

    int _customerRequestIndex = 0;
    int shapeStepEnding_ = -1;  // the index of the shape step whose end is on its way
    bool _isCameraFocused = false;
    // True while a negative line with text is running; PlayNegativeReinforcementWithText ignores
    // further requests until it clears.
    bool _isPlayingNegVoiceOver = false;
    bool subscribed_ = false;
    int consecutiveLevelsPlayed = 0;
    np::Ref<Interaction::InteractableEntity> _toolInteractAbleEntity;
    np::Ref<NailCutter> _nailCutterInteractAbleEntity;
};

}  // namespace GameLoop
