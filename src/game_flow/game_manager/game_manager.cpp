/*
 * Runs one customer's level from loading to the completion screen, driven mostly by events.
 * Loading reads the stored customer number, releases the last level's objects and places the new
 * model and nail set; Play then sets the request index to 0, and OnActivityFinish moves it on
 * until the requests run out. Spawning, colouring and nail set setup all read the request at that
 * index, so it must be right before they run. customerToolRequest holds the current tool and
 * previousTool the leaving one; when both name the same object, no tool is out. A tool flies in
 * only once it exists and the camera is focused, whichever comes last.
 */
#include "game_flow/game_manager/game_manager.h"

#include "game_flow/level_generation/level_generation_system.h"
#include "game_core/trace/trace_values.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "game_core/vocabulary/pref_keys.h"
#include "game_core/vocabulary/stored_counts.h"
#include "game_flow/game_manager/tool_flight_path.h"
#include "interaction/interactable_entity.h"
#include "interaction/world_interaction_controller.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/color_store_data.h"
#include "nail_model/finished_nail_paint.h"
#include "nail_model/nail_art_state_manager.h"
#include "nail_model/nail_set.h"
#include "nail_model/nail_spawn_point.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tweener.h"
#include "services/sound_manager.h"
#include "tools/filer.h"
#include "tools/nail_art_brush.h"
#include "tools/nail_cutter.h"
#include "tools/nail_polish.h"
#include "tools/offset_tool.h"
#include "ui/game_play_ui_panel.h"
#include "game_core/hubs/ui_manager.h"

namespace GameLoop {

using Enums::AbTestingManager;
using Enums::ActivityType;
using Enums::LevelType;
using Enums::NailPolishColorSelection;

namespace {
// Where a leaving tool flies to, off screen.
constexpr glm::vec3 kToolExitPosition{65.0f, -1.29f, -8.14f};

// Gives null both for an empty reference and for an object without the component, so callers need
// just one test before using the nail set.
Prefabs::NailSet::NailSet* NailSetOf(const np::Ref<np::GameObject>& nailSet) {
    return nailSet ? nailSet->GetComponent<Prefabs::NailSet::NailSet>() : nullptr;
}

// The current nail set's filing guide (a leaving customer's set may still be in the scene).
np::GameObject* FilingGuideOf(const np::Ref<np::GameObject>& nailSet) {
    if (!nailSet) return nullptr;
    // Looks at direct children only and takes the first match, so a guide nested deeper in the set
    // is not found.
    for (np::Transform* child : nailSet->transform().children()) {
        if (child->gameObject().CompareTag("FilingGuide")) return &child->gameObject();
    }
    return nullptr;
}
}  // namespace

void GameManager::Awake() {
    RegisterOperation("PlayNextLevel", [this] { PlayNextLevel(); });
    RegisterOperation("StartGameActivity", [this] { StartGameActivity(); });
    RegisterOperation("GameEnds", [this] { GameEnds(); });
    RegisterOperation("PlayPositiveReinforcementWithText", [this] { PlayPositiveReinforcementWithText(); });
    RegisterOperation("PlayNegativeReinforcementWithText", [this] { PlayNegativeReinforcementWithText(); });
    RegisterOperation("CheckIfWeShouldPlayPositiveSoundEfect", [this] { CheckIfWeShouldPlayPositiveSoundEfect(); });
    RegisterOperation("PlayLevelEndVoiceOvers", [this] { PlayLevelEndVoiceOvers(); });
    RegisterOperation("PlayMenuClickHaptic", [this] { PlayMenuClickHaptic(); });
}

void GameManager::OnEnable() {
    // The controller lives as long as the scene and never unsubscribes.
    if (subscribed_) return;
    // Without this flag a second OnEnable could add the handlers again, and one OnActivityFinish
    // would then advance the request index twice and skip an activity.
    subscribed_ = true;
    UI::UiManager* ui = UI::UiManager::Instance();
    ui->OnPlayLevelButtonPress.Add(this, &GameManager::StartGameActivity);
    ui->OnCollectRewardButtonPress.Add(this, &GameManager::PlayNextLevel);
    ui->OnSkipVipCustomerButtonPress.Add(this, &GameManager::SkipVipCustomer);
    OnNailShapeChanged.Add(this, &GameManager::SelectTheNailShapeModelsOnHands);
    OnBasePaintStarted.Add(this, &GameManager::StartBasePaintingWithTool);
    OnActivityFinishButWait.Add(this, &GameManager::WaitForActivityToFinishByUser);
    OnActivityFinish.Add(this, &GameManager::StartNextActivity);
    OnGameFinish.Add(this, &GameManager::GameComplete);
    OnCameraFocusedOnHand.Add(this, &GameManager::CameraHasArrivedToFocus);
    OnPaintColorChanged.Add(this, &GameManager::OnColorChanged);
    OnCurrentActivityProgress.Add(this, &GameManager::SetCurrentActivityProgress);
}

void GameManager::Start() {
    enableCustomerFeedback = AbTestingManager::ab_customerfeedback == 1;
    // Raised before loading, so listeners hear of the launch before the first OnLevelStarted.
    UI::UiManager::Instance()->OnGameLaunched.Raise();
    LoadDataFromGameAsset();
}

// --- Persisted counters --------------------------------------------------------------------

int GameManager::lastForcedRVLevel() const {
    return Enums::StoredCount(engine().prefs().GetInt(Enums::PrefKeys::LastForcedRvLevel, 0));
}

void GameManager::SetLastForcedRVLevel(int value) {
    engine().prefs().SetInt(Enums::PrefKeys::LastForcedRvLevel, value);
    engine().prefs().Save();
}

int GameManager::ConsecutiveLevelsPlayed() {
    // The stored value wins: the field is refreshed from the preferences on each call, so a change
    // made there directly is picked up too.
    consecutiveLevelsPlayed = Enums::StoredCount(engine().prefs().GetInt(Enums::PrefKeys::ConsecutiveLevelsPlayed, 0));
    return consecutiveLevelsPlayed;
}

void GameManager::SetConsecutiveLevelsPlayed(int value) {
    // The field and the preferences are written together, and saved at once, so the two agree
    // after the call.
    consecutiveLevelsPlayed = value;
    engine().prefs().SetInt(Enums::PrefKeys::ConsecutiveLevelsPlayed, value);
    engine().prefs().Save();
}

// --- Steps 1 and 2: load --------------------------------------------------------------------

void GameManager::LoadDataFromGameAsset() {
    if (!levelStatus) {
        np::Log::Error("GameManager has no progress record (levelStatus); cannot load a customer");
        return;
    }
    // The record must be loaded before CurrentLevel is read, as that number decides which customer
    // comes next.
    levelStatus->LoadData();
    currentCustomerNo = levelStatus->gameGlobalSetting.CurrentLevel();
    CalculateSalesDay();
    // Must come before the new customer is loaded: loading overwrites the references to the old
    // model and nail set, and the old model could then no longer be destroyed from here.
    ReleaseLevelObjects();
    LoadCustomerFromLevelGenerationSystem();
}

void GameManager::ReleaseLevelObjects() {
    np::Engine& e = engine();
    // Her nails stay painted as she leaves, but only the renderer's copy of the paint is kept.
    if (nailSetPrefabSpawned) Prefabs::NailSet::KeepNailPaintOnlyForDrawing(*nailSetPrefabSpawned);
    // The leaving customer is still walking away, so it goes last.
    if (customerToolRequest) e.Destroy(customerToolRequest.get(), 1.0);
    // After a tool has been sent out, previousTool and customerToolRequest can be the same object;
    // the comparison keeps it from being destroyed twice.
    if (previousTool && previousTool != customerToolRequest) e.Destroy(previousTool.get(), 1.0);
    // The nail set hangs under a spawn point inside the customer model, so it goes with the model
    // and needs no call of its own.
    if (customerModelSpawned) e.Destroy(customerModelSpawned.get(), 5.0);
    if (nailDecorationSpawned) e.Destroy(nailDecorationSpawned.get(), 1.0);
}

void GameManager::LoadCustomerFromLevelGenerationSystem() {
    UI::UiManager* ui = UI::UiManager::Instance();
    // When the lookup fails customerData stays null, which makes StartGameActivity and
    // CurrentToolData return early.
    customerData = LevelGenerationSystem::LevelGenerationSystem::Instance()->GetCustomerData(currentCustomerNo);
    if (!customerData) {
        np::Log::Error("no customer for number " + std::to_string(currentCustomerNo));
        return;
    }
    // Both previews are set before OnLevelStarted is raised, so its listeners can already read
    // what this customer asks for.
    AssignPreviewNailShape();
    AssignPreviewNailPolishColor();
    ui->OnLevelStarted.Raise(currentCustomerNo);

    // Cleared first, so that a customer without a prefab does not leave the reference on the model
    // that is walking away.
    customerModelSpawned = nullptr;
    if (customerData->customerPrefab) {
        const glm::vec3 at = customerSpawnPoint ? customerSpawnPoint->transform().position() : glm::vec3(0.0f);
        // The quaternion takes w first, so (1, 0, 0, 0) means no rotation. Without a spawn point
        // the customer stands unrotated at the origin.
        const glm::quat facing = customerSpawnPoint ? customerSpawnPoint->transform().rotation() : glm::quat(1, 0, 0, 0);
        customerModelSpawned = engine().Instantiate(*customerData->customerPrefab, at, facing);
    }
    if (customerData->IsVip) {
        // Only this event waits 1.5 seconds; the rest of the load goes on in the same call.
        engine().scheduler().Call(1.5, [] { UI::UiManager::Instance()->OnVipCustomerArrived.Raise(); }, this,
                                  "OnVipCustomerArrived");
    }
    ui->OnTotalActivitiesReceivedFromCustomer.Raise(customerData->CustomerToolRequests);

    // Both are cleared before the search, so a customer without a model or anchor ends up with no
    // nail set rather than with the previous customer's.
    nailPrefabSpawnPoint = nullptr;
    nailSetPrefabSpawned = nullptr;
    if (customerModelSpawned) {
        if (auto* anchor = customerModelSpawned->GetComponentInChildren<Prefabs::NailSet::NailSpawnPoint>(true)) {
            nailPrefabSpawnPoint = &anchor->gameObject();
        }
    }
    if (nailPrefabSpawnPoint && customerData->nailSetPrefab) {
        nailSetPrefabSpawned =
            engine().InstantiateUnder(*customerData->nailSetPrefab, nailPrefabSpawnPoint->transform());
    } else {
        np::Log::Warning("customer " + std::to_string(currentCustomerNo) + " has no nail set to place");
    }
    // Raised after the model and nail set are placed, so listeners can use both. It is also raised
    // when there was no nail set to place, so they must allow for a null one.
    OnGameStarted.Raise(customerData);
    if (auto* nailSet = NailSetOf(nailSetPrefabSpawned)) {
        nailSet->CheckIfAnythingToDoForFirstTimeInNailSet(customerData->CustomerToolRequests);
    }
}

// --- Steps 4 to 7: activities -------------------------------------------------------------

ToolData* GameManager::CurrentToolData() const {
    if (!customerData) return nullptr;
    const auto& requests = customerData->CustomerToolRequests;
    // After the last activity the index equals the list size: with three requests it ends at 3 and
    // this gives null. StartNextActivity relies on that to ignore a late finish.
    if (_customerRequestIndex < 0 || _customerRequestIndex >= static_cast<int>(requests.size())) return nullptr;
    return requests[static_cast<size_t>(_customerRequestIndex)];
}

void GameManager::StartGameActivity() {
    if (!customerData) return;
    if (customerData->CustomerToolRequests.empty()) {
        np::Log::Error("Add Some Activities in Customer");
        return;
    }
    // Both start methods read CurrentToolData, so the index must be back at 0 before either runs.
    _customerRequestIndex = 0;
    switch (customerData->levelType) {
        case LevelType::NailArt: StartNailArtAcitvity(); break;
        case LevelType::Custom: StartSalonActivity(); break;
        default: break;  // time-management levels are never played
    }
}

void GameManager::StartNailArtAcitvity() {
    // No tool is spawned here. In a nail art level the first one comes with OnBasePaintStarted or
    // with the choice of a shape. The request list is known to be non-empty, as StartGameActivity
    // has checked it.
    ToolData* first = CurrentToolData();
    UI::UiManager::Instance()->OnActivityStarted.Raise(first, currentCustomerNo);
    if (auto* nailSet = NailSetOf(nailSetPrefabSpawned)) nailSet->SetNailSetAccordingToNailArtLevel();
}

void GameManager::MakeToolPartsNotInteractable() {
    if (!customerToolRequest) return;
    // The tool stays locked while it flies in; AfterToolInsideCameraBounds unlocks the same three
    // components on arrival. A tool has only some of them, so each is looked up separately.
    if (auto* entity = customerToolRequest->GetComponent<Interaction::InteractableEntity>()) entity->SetInteractable(false);
    if (auto* cutter = customerToolRequest->GetComponent<NailCutter>()) cutter->IsInteractable = false;
    if (auto* filer = customerToolRequest->GetComponent<Filer>()) filer->isInteractable = false;
}

void GameManager::SpawnCurrentTool() {
    ToolData* tool = CurrentToolData();
    // All three references are cleared together, so an early return below leaves no component of
    // an older tool behind. Callers get here with no tool out or with the old one kept in
    // previousTool, so no tool is lost.
    customerToolRequest = nullptr;
    _toolInteractAbleEntity = nullptr;
    _nailCutterInteractAbleEntity = nullptr;
    if (!tool || !tool->ToolPrefab) return;
    // The shape list is the shape step's only tool.
    if (tool->currentActivityType == ActivityType::NailArt_ShapeSelection) return;
    const glm::vec3 at = toolSpawnPoint ? toolSpawnPoint->transform().position() : glm::vec3(0.0f);
    customerToolRequest = engine().Instantiate(*tool->ToolPrefab, at);
    if (customerToolRequest) {
        _toolInteractAbleEntity = customerToolRequest->GetComponent<Interaction::InteractableEntity>();
        _nailCutterInteractAbleEntity = customerToolRequest->GetComponent<NailCutter>();
    }
}

void GameManager::StartSalonActivity() {
    ToolData* activity = CurrentToolData();
    if (!activity) return;
    UI::UiManager* ui = UI::UiManager::Instance();

    // The outgoing tool is locked before it leaves, so it cannot be used on its way out. This must
    // happen before customerToolRequest is cleared below, because MakeToolGoOutsideScreen copies
    // it into previousTool.
    if (customerToolRequest) {
        failToPerformActivityCorrectly = false;
        if (_toolInteractAbleEntity) _toolInteractAbleEntity->SetInteractable(false);
        if (_nailCutterInteractAbleEntity) _nailCutterInteractAbleEntity->IsInteractable = false;
        MakeToolGoOutsideScreen(false);
    }

    const ActivityType type = activity->currentActivityType;
    // Filing waits for a shape only when the customer has no "NailCutter" request; with one, the
    // file comes at once like other tools.
    if (type == ActivityType::NailCutting || type == ActivityType::NailArt_ShapeSelection ||
        (type == ActivityType::NailFiling && !customerData->HasToolDataNamed("NailCutter"))) {
        // The tool comes once the player has chosen a nail shape; the shape step itself has none.
        ui->OnActivityStarted.Raise(activity, currentCustomerNo);
        // customerToolRequest may still point at the leaving tool here. As it equals previousTool,
        // HasToolOfCurrentActivity reports none, and the shape choice then spawns the new tool.
        return;
    }

    customerToolRequest = nullptr;
    const auto panel = AbTestingManager::ab_color_panel_always_visible;
    const bool waitsForColour = type == ActivityType::NailPainting || type == ActivityType::NailArtBasePaint ||
                                type == ActivityType::NailArt_StencilSelection;
    // With Once, the three colour steps get no tool yet, and StartBasePaintingWithTool brings it
    // later. For example, Once with NailPainting spawns nothing here, while Once with NailFiling
    // spawns the file. Always and AutoHide spawn in both cases.
    if (panel == NailPolishColorSelection::Always || panel == NailPolishColorSelection::AutoHide ||
        (panel == NailPolishColorSelection::Once && !waitsForColour)) {
        SpawnCurrentTool();
    }

    ui->OnActivityStarted.Raise(activity, currentCustomerNo);
    // From here on the steps allow for a missing tool, so they also run when the spawn was held
    // back. The nail set is configured for the activity either way.
    MakeToolPartsNotInteractable();
    MakeToolComeInsideScreen();
    AssignColorIfNailPolish();
    SetupNailSetActivity();
    UpdateInteractionControllerAboutTool();
}

void GameManager::StartBasePaintingWithTool() {
    // A base paint that follows a shape step may have brought its brush already.
    if (HasToolOfCurrentActivity()) return;
    SpawnCurrentTool();
    if (_toolInteractAbleEntity) _toolInteractAbleEntity->SetInteractable(false);
    MakeToolComeInsideScreen();
    AssignColorIfNailPolish();
    UpdateInteractionControllerAboutTool();
}

void GameManager::SelectTheNailShapeModelsOnHands(NailArt::NailArtData* shape) {
    if (!shape || !customerData) return;
    const np::ObjectTemplate* tmpl = nullptr;
    if (auto* shapes = NailArt::NailArtStateManager::InstanceIfAny()) tmpl = shapes->GetNailArtPrefabById(shape->Identifier);
    // Removes the worn nail set but not the anchor it hangs under, so the anchor can be found
    // again below and take the new set.
    if (nailPrefabSpawnPoint) engine().DestroyAllChildren(nailPrefabSpawnPoint->transform());
    nailPrefabSpawnPoint = nullptr;
    if (customerModelSpawned) {
        if (auto* anchor = customerModelSpawned->GetComponentInChildren<Prefabs::NailSet::NailSpawnPoint>(true)) {
            nailPrefabSpawnPoint = &anchor->gameObject();
        }
    }
    nailSetPrefabSpawned = nullptr;
    if (tmpl && nailPrefabSpawnPoint) {
        nailSetPrefabSpawned = engine().InstantiateUnder(*tmpl, nailPrefabSpawnPoint->transform());
    } else {
        np::Log::Error("no nail set template for the shape \"" + shape->Identifier + "\"");
    }
    if (auto* nailSet = NailSetOf(nailSetPrefabSpawned)) {
        // The new set starts from its template, so it is put into its nail art state and then
        // brought in line with the customer's requests before a tool works on it.
        nailSet->SetNailSetAccordingToNailArtLevel();
        nailSet->RefreshNailSetAsPerActivities(customerData->CustomerToolRequests);
    }
    if (HasToolOfCurrentActivity()) {
        // The shape changed again while the tool was out (or in the hand): it stays and works
        // on the new nails.
        SetupNailSetActivity();
    } else {
        // The same order as in StartSalonActivity: spawn, lock, fly in, colour, configure the
        // nails, then hand the tool to the interaction controller. For a shape step the spawn
        // yields nothing and the tool steps have nothing to act on.
        SpawnCurrentTool();
        MakeToolPartsNotInteractable();
        MakeToolComeInsideScreen();
        AssignColorIfNailPolish();
        SetupNailSetActivity();
        UpdateInteractionControllerAboutTool();
    }
    FinishShapeStepSoon();
}

void GameManager::FinishShapeStepSoon() {
    const ToolData* step = CurrentToolData();
    // Shape choices made during cutting or filing also come through here; those activities are not
    // ended by the choice.
    if (!step || step->currentActivityType != ActivityType::NailArt_ShapeSelection) return;
    constexpr double kShapeStepEndDelay = 0.8;
    // Index and customer are remembered so that the delayed call can tell whether the same step is
    // still running.
    const int index = _customerRequestIndex;
    const CustomerData* customer = customerData;
    // A second choice before the step ends does not end it twice.
    if (shapeStepEnding_ == index) return;
    // With the shape step at index 0, the first choice stores 0 and a second one within 0.8
    // seconds returns above. When the call fires the value goes back to -1, and OnActivityFinish
    // is raised once.
    shapeStepEnding_ = index;
    engine().scheduler().Call(
        kShapeStepEndDelay,
        [this, index, customer] {
            if (shapeStepEnding_ == index) shapeStepEnding_ = -1;
            // If the step has moved on or another customer has been loaded, raising the event
            // would finish an activity the player has not done.
            if (customerData != customer || _customerRequestIndex != index) return;
            const ToolData* running = CurrentToolData();
            if (running && running->currentActivityType == ActivityType::NailArt_ShapeSelection) OnActivityFinish.Raise();
        },
        this, "FinishShapeStep");
}

void GameManager::StartNextActivity() {
    ToolData* finished = CurrentToolData();
    if (!finished) {
        // Nothing is running (before Play, or after the last activity): nothing to advance.
        np::Log::Warning("an activity finished while none was running; ignored");
        return;
    }
    Sounds::SoundManager::Play(activityCompleteSound);
    UI::UiManager* ui = UI::UiManager::Instance();
    // Raised before the index moves, so listeners asking for the current activity still get the
    // finished one.
    ui->OnActivityCompleted.Raise(finished);

    ++_customerRequestIndex;
    // With three requests, finishing the one at index 1 gives 2 and starts the last; finishing
    // that gives 3 and falls through to the level end. Later activities take the salon path in
    // nail art levels too.
    if (_customerRequestIndex < static_cast<int>(customerData->CustomerToolRequests.size())) {
        StartSalonActivity();
        return;
    }
    // When a decoration is offered the level does not end here. The tool leaves with false, and
    // OnDecorationUiOff raises OnAllActivitiesFinished and OnGameFinish instead, so neither is
    // raised twice.
    if (currentCustomerNo >= AbTestingManager::ab_decoration_items_min_level &&
        customerData->HasToolDataNamed("NailPolish")) {
        engine().scheduler().Call(1.0, [this] { ShowDecorationUI(); }, this, "ShowDecorationUI");
        ui->OnDecorationUIShow.Raise();
        MakeToolGoOutsideScreen(false);
        return;
    }
    ui->OnAllActivitiesFinished.Raise();
    // Passing true also raises OnGameFinish, which schedules the completion screen through
    // GameComplete.
    MakeToolGoOutsideScreen(true);
}

void GameManager::WaitForActivityToFinishByUser() { UI::UiManager::Instance()->OnActivityCompletedButWait.Raise(); }

void GameManager::SetupNailSetActivity() {
    auto* nailSet = NailSetOf(nailSetPrefabSpawned);
    ToolData* activity = CurrentToolData();
    // CurrentToolData returns null without a customer, so a non-null activity also proves that
    // customerData can be read.
    if (nailSet && activity) nailSet->ConfigureNailSetForActivity(activity, customerData->CustomerToolRequests);
}

void GameManager::UpdateInteractionControllerAboutTool() {
    // Must follow SpawnCurrentTool, since it passes on whatever tool is current at that moment, or
    // null when there is none.
    Interaction::WorldInteractionController::Instance()->UpdateSpecificDragableEntity(customerToolRequest.get());
}

// --- Tool flights ---------------------------------------------------------------------------

void GameManager::CameraHasArrivedToFocus() {
    // Set before the call below, which returns at once while the flag is false. A tool spawned
    // before the camera arrived starts its flight from here.
    _isCameraFocused = true;
    MakeToolComeInsideScreen();
}

void GameManager::MakeToolComeInsideScreen() {
    // Called both after a spawn and when the camera arrives; the call that finds both conditions
    // met starts the flight.
    if (!_isCameraFocused || !customerToolRequest) return;
    np::GameObject* tool = customerToolRequest.get();
    glm::vec3 target = toolTargetInGamePosition;
    bool aimed = false;
    if (tool->GetComponent<Filer>()) {
        // The file starts at the first guide point, pointing into the nail.
        if (np::GameObject* guide = FilingGuideOf(nailSetPrefabSpawned); guide && guide->transform().childCount() > 0) {
            np::Transform* point = guide->transform().GetChild(0);
            tool->transform().SetRotation(np::LookRotation(point->forward(), glm::vec3(0, 1, 0)));
            // A guide point replaces the general target completely, and the tool's own offset is
            // then left out. A file without a guide, or with an empty one, uses the general target
            // plus its offset like other tools.
            target = point->position();
            aimed = true;
        }
    }
    if (!aimed) {
        if (auto* offset = tool->GetComponent<OffsetTool>()) target += offset->offsetValue;
    }
    np::Tweener& tweens = np::Tweener::Of(engine());
    // Round the fingers, not across them (see ToolFlightPath).
    const ToolFlightPath path{tool->transform().position(), target};
    // The callbacks hold a Ref and test it, because the tool may be destroyed while the flight is
    // still running.
    np::Ref<np::GameObject> ref(tool);
    // The tween runs from 0 to 1 in one second, and that value is the place along the path. Start
    // and target are copied into the path, so later changes to them do not bend a running flight.
    const np::TweenId id = tweens.Value(0.0f, 1.0f, 1.0f, [ref, path](float t) {
        if (ref) ref->transform().SetPosition(path.At(t));
    }, tool);
    tweens.SetEase(id, np::Ease::OutCirc);
    tweens.OnComplete(id, [this, ref] {
        if (ref) AfterToolInsideCameraBounds(ref.get());
    });
}

void GameManager::AfterToolInsideCameraBounds(np::GameObject* tool) {
    // Undoes the lock set by MakeToolPartsNotInteractable, so the player can use the tool only
    // from its arrival on.
    if (auto* entity = tool->GetComponent<Interaction::InteractableEntity>()) entity->SetInteractable(true);
    if (auto* filer = tool->GetComponent<Filer>()) filer->isInteractable = true;
    if (auto* cutter = tool->GetComponent<NailCutter>()) cutter->IsInteractable = true;
}

void GameManager::MakeToolGoOutsideScreen(bool isLast) {
    // customerToolRequest is left as it is. That both references now name one object is what marks
    // the tool as leaving. Without a tool previousTool becomes null and no flight starts.
    previousTool = customerToolRequest;
    if (np::GameObject* tool = previousTool.get()) {
        np::Tweener& tweens = np::Tweener::Of(engine());
        tweens.CancelAll(*tool);  // a tool still flying in turns round
        const np::TweenId id = tweens.Move(tool->transform(), kToolExitPosition, 1.0f);
        tweens.SetEase(id, np::Ease::InCirc);
        np::Ref<np::GameObject> ref(tool);
        tweens.OnComplete(id, [ref] {
            // The tool is only hidden at the end of its flight; ReleaseLevelObjects destroys the
            // one still referenced when the next customer loads.
            if (ref) ref->SetActive(false);
        });
    }
    // Raised at once rather than when the flight ends, and also when there was no tool to send
    // out.
    if (isLast) OnGameFinish.Raise();
}

void GameManager::AssignColorIfNailPolish() {
    if (!customerToolRequest || !nailColorsDatabase) return;
    // Polish and brush share the PaintToolColor base, so the rest of the method treats them alike.
    // Any other tool leaves here without a colour.
    PaintToolColor* paintTool = customerToolRequest->GetComponent<NailPolish>();
    if (!paintTool) paintTool = customerToolRequest->GetComponent<NailArtBrush>();
    if (!paintTool || nailColorsDatabase->nailColorOptions.empty()) return;
    auto* colours = NailArt::ColorDataManager::InstanceIfAny();
    // When the palette shows once, the colour was chosen before the tool came: the tool paints
    // that one, and the customer judges what it paints.
    NailArt::NailColorsData* chosen = nullptr;
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::Once && colours) {
        chosen = colours->GetCurrentBasePaint();
    }
    // The first palette colour is the fallback, also in Once mode when no base paint has been
    // chosen. front() needs the check for an empty list above.
    NailArt::NailColorsData& color = chosen ? *chosen : *nailColorsDatabase->nailColorOptions.front();
    // Recorded even if the player never touches the palette, since CheckIfUsingSameNailPolishColor
    // compares this id with the requested one.
    selectedColorId = color.colorId;
    // Stays null when there is no colour manager or store data; the tool is then set up with the
    // plain colour alone.
    const np::Texture* paint = nullptr;
    if (colours && colours->colorRefData) paint = colours->colorRefData->GetNailPaintFromId(color.colorId).get();
    paintTool->InitializeNailColor(paint, color.nailPolishColor);
    paintTool->paintingColorId = color.colorId;
    if (GamePlayUiPanel) GamePlayUiPanel->ShowColorInBrush(selectedColorId);
}

// --- Steps 8 and 9: level end and next level ------------------------------------------------

void GameManager::GameComplete() {
    // Reset so that the next level's first tool waits until the camera has focused on the hand
    // again.
    _isCameraFocused = false;
    // Her nails are finished: from the next drawn frame on, their paint is held only for
    // drawing, so that it is gone from memory before the next customer's set is built.
    if (nailSetPrefabSpawned) Prefabs::NailSet::KeepNailPaintOnlyForDrawing(*nailSetPrefabSpawned);
    engine().scheduler().Call(levelCompleteUIDelay, [this] { ShowCompleteUI(); }, this, "ShowCompleteUI");
}

void GameManager::ShowCompleteUI() { UI::UiManager::Instance()->OnLevelComplete.Raise(currentCustomerNo); }

// Raises the same event as the normal end of a level, so GameComplete runs in both cases.
void GameManager::GameEnds() { OnGameFinish.Raise(); }

void GameManager::PlayNextLevel() {
    if (!levelStatus) return;
    GameSettingData& progress = levelStatus->gameGlobalSetting;
    // Only the stored number moves here. If it goes from 7 to 8, currentCustomerNo stays 7 until
    // LoadDataFromGameAsset reads the record again.
    progress.SetCurrentLevel(Enums::SaturatingAdd(progress.CurrentLevel(), 1));
    engine().scheduler().Call(1.0, [this] { AddTipsToTipJar(); }, this, "AddTipsToTipJar");
    // Runs one second after the tips are added, so the sale day check comes after them.
    engine().scheduler().Call(2.0, [this] { CheckIfSaleDayComplete(); }, this, "CheckIfSaleDayComplete");
}

void GameManager::ResetLevels() {
    if (levelStatus) levelStatus->ResetSetting();
}

// --- Small queries and forwards -----------------------------------------------------------

void GameManager::OnColorChanged(const np::Texture*, np::Color, Enums::ColorID id) { selectedColorId = id; }

bool GameManager::CheckIfUsingSameNailPolishColor() const {
    // Nail art levels are judged by the stencil's base colour, others by the preview polish. If
    // the one that applies is missing, the answer is false, even when a colour is selected.
    if (customerData && customerData->levelType == LevelType::NailArt) {
        return customerData->stencilDesign && selectedColorId == customerData->stencilDesign->baseColorId;
    }
    return nailPolishPreviewColor && selectedColorId == nailPolishPreviewColor->colorId;
}

void GameManager::SetCurrentActivityProgress(float progress) {
    if (GamePlayUiPanel) GamePlayUiPanel->SetCurrentActivityProgress(progress);
}

// Without a panel the count is 0, which callers cannot tell apart from having no stars left.
int GameManager::GetNailRemoverStarsLeft() { return GamePlayUiPanel ? GamePlayUiPanel->GetNailRemoverStarsLeft() : 0; }

std::string GameManager::GetPaintedSprite(const std::string& identifier) {
    return LevelGenerationSystem::LevelGenerationSystem::Instance()->GetPaintedSprite(identifier);
}

void GameManager::PlayMenuClickHaptic() { np::Haptics::Instance().Play(menuClickHaptic); }

}  // namespace GameLoop
