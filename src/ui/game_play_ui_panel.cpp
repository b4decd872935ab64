/*
 * Runs the gameplay HUD from events of the UiManager and the GameHub: which controls an activity
 * shows, when they take touches, and what the done button confirms. An activity's controls need
 * both a started tool and a camera focused on the hand; whichever comes second applies them
 * through ApplyActivityControls. The done button works as a small state machine: a wait arms it,
 * one press disarms it, and in nail-art levels currentStencilNo decides whether that press ends
 * the base paint, a stencil or the whole stencil step. currActivityNum and activitiesCount are
 * kept in step with those presses so the button can tell the last one.
 */
#include "ui/game_play_ui_panel.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/records/customer_data.h"
#include "game_core/records/tool_data.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "services/sound_manager.h"
#include "ui/game_play_progress_bar.h"
#include "game_core/hubs/ui_manager.h"
#include "ui/ui_paint_change_button.h"

namespace UI {

using Enums::AbTestingManager;
using Enums::ActivityType;
using Enums::NailPolishColorSelection;

namespace {
// Delays and fades are in seconds. The flash waits this long after the activities have finished.
constexpr double kFlashDelay = 2.5;
constexpr float kFlashFade = 0.4f;
// Time between confirming the last stencil and announcing the end of its activity.
constexpr double kLastStencilFinishDelay = 2.5;
}  // namespace

// The GameHub must already exist, since it is not looked for again later; without it the panel
// still follows the UiManager's events.
void GamePlayUiPanel::Awake() {
    // Subscribed for the life of the scene.
    UiManager* ui = UiManager::Instance();
    ui->OnPlayLevelButtonPress.Add(this, &GamePlayUiPanel::OnLevelStarted);
    ui->OnGameLaunched.Add(this, &GamePlayUiPanel::OnGameLaunched);
    ui->OnLevelComplete.Add(this, &GamePlayUiPanel::OnGameComplete);
    ui->OnActivityCompletedButWait.Add(this, &GamePlayUiPanel::ShowActivityCompleteButton);
    ui->OnCollectRewardButtonPress.Add(this, &GamePlayUiPanel::OnCollectButtonPress);
    ui->OnAllActivitiesFinished.Add(this, &GamePlayUiPanel::RemoveGameUiAccordingly);
    ui->OnActivityStarted.Add(this, &GamePlayUiPanel::SetupNailPolishColors);
    ui->OnNailPolishLeft.Add(this, &GamePlayUiPanel::TurnOnNailPolishUi);
    ui->OnNailPolishHold.Add(this, &GamePlayUiPanel::TurnOffNailPolishUi);
    ui->OnDecorationUIShow.Add(this, &GamePlayUiPanel::OnDecorationUiOn);
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnCameraFocusedOnHand.Add(this, &GamePlayUiPanel::DisplayUiAccordingly);
        gm->OnNailShapeChangeStarted.Add(this, &GamePlayUiPanel::TurnOffProgressBar);
        gm->OnNailShapeChanged.Add(this, &GamePlayUiPanel::StartNailCutting);
        gm->OnGameStarted.Add(this, &GamePlayUiPanel::CheckTypeOfLevel);
        gm->OnActivityFinish.Add(this, &GamePlayUiPanel::OnActivityFinished);
        // The three handlers of this event touch separate state (the palette's slide, the panel
        // position flag and the brush colour), so they do not depend on their order.
        gm->OnPaintColorChanged.Add(this, &GamePlayUiPanel::RemoveColorChoiceIfNeeded);
        gm->OnPaintColorChanged.Add(this, &GamePlayUiPanel::PutCustomerPanelToInitialPos);
        gm->OnPaintColorChanged.Add(this, &GamePlayUiPanel::RememberBrushColor);
        gm->OnBasePaintCompleted.Add(this, &GamePlayUiPanel::BringColorChoiceBackIfNeeded);
    } else {
        np::Log::Warning("HUD \"" + name() + "\" found no level controller; it will not follow the activities");
    }
    // The press handler hangs on the Button component, so a done object without one can be shown
    // but never confirmed, hence the error.
    if (np::GameObject* done = activityCompleteButton.get()) {
        if (auto* button = done->GetComponent<np::Button>()) {
            button->onClick.Add(this, &GamePlayUiPanel::ActivityCompleteButtonPress);
        } else {
            np::Log::Error("HUD \"" + name() + "\": the done button \"" + done->name() + "\" has no Button to press");
        }
    }
}

// Mirrors the hub subscriptions of Awake, and an event added there needs its line here, or the hub
// would call into a destroyed panel. One RemoveAllOf per event is enough even where several
// handlers were added.
void GamePlayUiPanel::OnDestroy() {
    if (UiManager* ui = UiManager::InstanceIfAny()) {
        ui->OnPlayLevelButtonPress.RemoveAllOf(this);
        ui->OnGameLaunched.RemoveAllOf(this);
        ui->OnLevelComplete.RemoveAllOf(this);
        ui->OnActivityCompletedButWait.RemoveAllOf(this);
        ui->OnCollectRewardButtonPress.RemoveAllOf(this);
        ui->OnAllActivitiesFinished.RemoveAllOf(this);
        ui->OnActivityStarted.RemoveAllOf(this);
        ui->OnNailPolishLeft.RemoveAllOf(this);
        ui->OnNailPolishHold.RemoveAllOf(this);
        ui->OnDecorationUIShow.RemoveAllOf(this);
    }
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnCameraFocusedOnHand.RemoveAllOf(this);
        gm->OnNailShapeChangeStarted.RemoveAllOf(this);
        gm->OnNailShapeChanged.RemoveAllOf(this);
        gm->OnGameStarted.RemoveAllOf(this);
        gm->OnActivityFinish.RemoveAllOf(this);
        gm->OnPaintColorChanged.RemoveAllOf(this);
        gm->OnBasePaintCompleted.RemoveAllOf(this);
    }
}

void GamePlayUiPanel::OnGameLaunched() { Hide(); }

// --- Level ---------------------------------------------------------------------------------

void GamePlayUiPanel::OnLevelStarted() {
    // The counters are reset before the customer is looked up, so the early return below still
    // leaves a clean start. activitiesCount then stays 0, which never equals currActivityNum + 1,
    // and the button reads "Next" throughout.
    Show();
    brushColorId = Enums::ColorID::None;
    SetNailPolishUiTakesTouches(true);
    correctNailPolishColorButtonIndex = 0;
    currActivityNum = 0;
    // A new level's first colour choice announces its base paint again.
    UiPaintChangeButton::isInvokedBasePaintEvent = false;
    activitiesCount = 0;
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (!gm || !gm->customerData) return;
    const GameLoop::CustomerData& customer = *gm->customerData;
    activitiesCount = static_cast<int>(customer.CustomerToolRequests.size());
    // One request already stands for the stencil step, hence the minus one. Two requests with
    // three stencils give 2 + 3 - 1 = 4 confirmations.
    if (customer.levelType == Enums::LevelType::NailArt && customer.stencilDesign) {
        // The stencil step is confirmed once per stencil.
        activitiesCount += static_cast<int>(customer.stencilDesign->stencilsCompleteDesign.size()) - 1;
    }
}

// A null customer counts as an ordinary level. currentStencilNo has to be 0 here because the first
// done press of a nail-art level is taken as the end of the base paint.
void GamePlayUiPanel::CheckTypeOfLevel(GameLoop::CustomerData* customer) {
    isNailArtLevel = customer && customer->levelType == Enums::LevelType::NailArt;
    currentStencilNo = 0;
    // A new customer has chosen no shape yet, however the last visit ended.
    IsNailShapeSelected = false;
}

void GamePlayUiPanel::OnGameComplete(int) {
    IsNailShapeSelected = false;
    Hide();
}

void GamePlayUiPanel::OnCollectButtonPress() { HideActivityCompleteButton(); }

// Clearing the camera flag makes the next activity's controls wait for a new focus on the hand.
void GamePlayUiPanel::RemoveGameUiAccordingly() {
    HideActivityCompleteButton();
    SetPaletteActive(false);
    HideShapeList();
    _isCameraFocused = false;
    engine().scheduler().Call(kFlashDelay, [this] { Flash(); }, this, "Flash");
}

// Clears the same controls as the end of the activities, but schedules no flash.
void GamePlayUiPanel::OnDecorationUiOn() {
    HideActivityCompleteButton();
    SetPaletteActive(false);
    HideShapeList();
    _isCameraFocused = false;
}

// Shows the image at full strength and fades it to nothing, then switches the object off.
void GamePlayUiPanel::Flash() {
    np::Image* flash = flashImg.get();
    if (!flash) return;
    flash->gameObject().SetActive(true);
    flash->SetAlpha(1.0f);
    np::Tweener* tweener = np::Tweener::Find(engine());
    // With no tweener nothing would fade the image, so it is switched off at once rather than left
    // covering the view.
    if (!tweener) {
        flash->gameObject().SetActive(false);
        return;
    }
    // The fade may outlast the image, so the callback holds a Ref and tests it instead of keeping
    // the raw pointer.
    np::Ref<np::Image> ref(flash);
    np::UiTweens::Fade(*tweener, *flash, 0.0f, kFlashFade).OnComplete([ref] {
        if (ref) ref->gameObject().SetActive(false);
    });
}

// --- Activity controls -----------------------------------------------------------------------

void GamePlayUiPanel::SetupNailPolishColors(GameLoop::ToolData* tool, int) {
    // Stored before any check, because DisplayUiAccordingly reads it when the camera arrives. A
    // null tool therefore also clears the previous one, and the camera then brings up no controls.
    _currentActivity = tool;
    // Every treatment starts with the palette and Done taking touches, even when the last
    // one ended (or its tool was taken away) while the finger still held the brush.
    SetNailPolishUiTakesTouches(true);
    if (!tool) return;
    const ActivityType type = tool->currentActivityType;
    // In Once mode the palette slides away after a choice, so each of these steps has to begin
    // without a colour from the step before.
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::Once &&
        (type == ActivityType::NailPainting || type == ActivityType::NailArtBasePaint ||
         type == ActivityType::NailArt_StencilSelection)) {
        brushColorId = Enums::ColorID::None;  // no tool paints until a colour is chosen
    }
    // Until a shape is chosen there is no filing or cutting progress to show. StartNailCutting
    // sets the flag and brings the bar back.
    if (!IsNailShapeSelected && (type == ActivityType::NailFiling || type == ActivityType::NailCutting)) {
        if (GamePlayProgressBar* bar = gameProgressBar.get()) bar->ToggleOffProgressBarUi(false);
    }
    // If the camera is not there yet, DisplayUiAccordingly applies the controls later. The true
    // marks a call made by the activity's start, which the base paint treats differently.
    if (_isCameraFocused) ApplyActivityControls(tool, true);
}

// Uses the tool stored by the latest activity start; if none has started, only the flag is set and
// SetupNailPolishColors applies the controls itself.
void GamePlayUiPanel::DisplayUiAccordingly() {
    _isCameraFocused = true;
    ApplyActivityControls(_currentActivity, false);
}

// startedByActivity is true when the activity began with the camera already focused, and false
// when the camera's arrival triggers the call. Only the base paint case looks at it.
void GamePlayUiPanel::ApplyActivityControls(GameLoop::ToolData* tool, bool startedByActivity) {
    if (!tool) return;
    ApplyShapeListControls(tool);
    switch (tool->currentActivityType) {
        // The palette is activated before it slides, so the movement is seen from its first frame.
        case ActivityType::NailPainting:
            SetPaletteActive(true);
            SlidePalette(true);
            PopulateColorsFromDatabase();
            break;
        case ActivityType::NailPaintRemoving:
        case ActivityType::NailFiling:
        case ActivityType::NailCutting:
        case ActivityType::CuticleRemoving:
        case ActivityType::NailArt_ShapeSelection:
            SetPaletteActive(false);
            break;
        case ActivityType::NailArtBasePaint:
            // The base paint's controls wait for the camera, unless a shape step before it
            // already brought the camera to the hands.
            if (startedByActivity && !IsNailShapeSelected) break;
            // The palette goes off first because the next call may raise OnBasePaintStarted before
            // switching it on; handlers of that event find it hidden.
            SetPaletteActive(false);
            StartNailPolishActivityAfterShape();
            break;
        // Other types, such as the stencil selection, keep the palette as the previous step left
        // it.
        default:
            break;
    }
}

// In the Always and AutoHide modes the base paint counts as started as soon as its controls
// appear. In Once mode no event is raised here, as the brush has no colour until the player picks
// one.
void GamePlayUiPanel::StartNailPolishActivityAfterShape() {
    const auto mode = AbTestingManager::ab_color_panel_always_visible;
    if (mode == NailPolishColorSelection::Always || mode == NailPolishColorSelection::AutoHide) {
        if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnBasePaintStarted.Raise();
    }
    SetPaletteActive(true);
    SlidePalette(true);
    PopulateColorsFromDatabase();
}

void GamePlayUiPanel::TurnOffProgressBar() {
    if (GamePlayProgressBar* bar = gameProgressBar.get()) bar->ToggleOffProgressBarUi(false);
}

// The flag must be set here so that a filing or cutting activity started afterwards does not hide
// the progress bar again. Passing true shows the bar, with its fill back at zero.
void GamePlayUiPanel::StartNailCutting(NailArt::NailArtData*) {
    IsNailShapeSelected = true;
    CloseShapeChoice();
    SlideShapeList(false);
    if (GamePlayProgressBar* bar = gameProgressBar.get()) bar->ToggleOffProgressBarUi(true);
}

void GamePlayUiPanel::SetCurrentActivityProgress(float progress) {
    currentActivityProgress = progress;
    if (GamePlayProgressBar* bar = gameProgressBar.get()) bar->SetCurrentActivityProgress(progress);
}

// Counts the finished activity, which ShowActivityCompleteButton compares with the total. Touches
// are restored too, in case the activity ended while the brush was held and no release followed.
void GamePlayUiPanel::OnActivityFinished() {
    ++currActivityNum;
    SetNailPolishUiTakesTouches(true);
    // The button belonged to the activity that just ended, however it ended.
    HideActivityCompleteButton();
}

// --- The palette's visibility ----------------------------------------------------------------

void GamePlayUiPanel::SetPaletteActive(bool on) {
    if (np::GameObject* palette = nailPaintPallet.get()) palette->SetActive(on);
}

// Tells whether the palette is active, not whether it is on screen: one that has slid out below
// the edge still counts as shown.
bool GamePlayUiPanel::isPaletteShown() const {
    const np::GameObject* palette = nailPaintPallet.get();
    return palette && palette->activeInHierarchy();
}

// Sliding changes position only and never the active state, so callers switch the palette on or
// off through SetPaletteActive.
void GamePlayUiPanel::SlidePalette(bool in) {
    np::GameObject* palette = nailPaintPallet.get();
    if (!palette) return;
    auto* rect = palette->GetComponent<np::RectTransform>();
    if (!rect) return;
    np::Tweener* tweener = np::Tweener::Find(engine());
    const glm::vec2 shown{0.0f, paletteShownY};
    const glm::vec2 hidden{0.0f, paletteHiddenY};
    // A slide still running is cancelled first; otherwise two tweens would pull the same rect
    // towards different places.
    if (tweener) tweener->Cancel(paletteSlide_);
    paletteSlide_ = np::kNoTween;
    // Without a tweener the palette jumps straight to its end position, so it stays usable.
    if (!tweener) {
        rect->SetAnchoredPosition(in ? shown : hidden);
        return;
    }
    if (in) {
        // From its start below the screen.
        rect->SetAnchoredPosition(hidden);
        paletteSlide_ = np::UiTweens::AnchorMove(*tweener, *rect, shown, 0.5f).SetEase(np::Ease::OutBack);
    } else {
        // Leaves from wherever the palette stands, so interrupting the slide in causes no jump.
        paletteSlide_ = np::UiTweens::AnchorMove(*tweener, *rect, hidden, 0.35f).SetEase(np::Ease::InBack);
    }
}

// The bar's own image and its CanvasGroup are switched together, so that neither the background
// nor the colour buttons inside the group catch a finger. The done button's face follows the same
// switch.
void GamePlayUiPanel::SetNailPolishUiTakesTouches(bool takes) {
    if (np::Image* bar = nailPolishPaintBar.get()) {
        bar->raycastTarget = takes;
        if (auto* group = bar->gameObject().GetComponent<np::CanvasGroup>()) group->blocksRaycasts = takes;
    }
    if (np::Image* face = activityDoneFace.get()) face->raycastTarget = takes;
}

// While the brush is held, a stroke can pass over the palette and the done button without pressing
// them. In AutoHide mode the palette also leaves the view until TurnOnNailPolishUi returns it.
void GamePlayUiPanel::TurnOffNailPolishUi() {
    SetNailPolishUiTakesTouches(false);
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::AutoHide) SlidePalette(false);
}

void GamePlayUiPanel::TurnOnNailPolishUi() {
    SetNailPolishUiTakesTouches(true);
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::AutoHide) SlidePalette(true);
}

// Once mode offers one choice per step: picking a colour sends the palette away, and
// BringColorChoiceBackIfNeeded returns it for the next step.
void GamePlayUiPanel::RemoveColorChoiceIfNeeded(const np::Texture*, np::Color, Enums::ColorID) {
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::Once) SlidePalette(false);
}

void GamePlayUiPanel::PutCustomerPanelToInitialPos(const np::Texture*, np::Color, Enums::ColorID) {
    onColorSelectionPos = false;
}

void GamePlayUiPanel::RememberBrushColor(const np::Texture*, np::Color, Enums::ColorID id) { brushColorId = id; }

// Reached in two ways: through OnBasePaintCompleted, and directly from the done press after each
// stencil but the last.
void GamePlayUiPanel::BringColorChoiceBackIfNeeded() {
    if (AbTestingManager::ab_color_panel_always_visible == NailPolishColorSelection::Once) SlidePalette(true);
}

// --- The done-or-next button -----------------------------------------------------------------

void GamePlayUiPanel::ShowActivityCompleteButton() {
    np::GameObject* button = activityCompleteButton.get();
    if (!button) return;
    // currActivityNum counts steps already finished, so the one now waiting is number
    // currActivityNum + 1. With four steps and three finished, 4 == 3 + 1 makes this the last.
    const bool last = activitiesCount == currActivityNum + 1;
    if (np::Image* picture = activityDoneImg.get()) picture->sprite = last ? doneSpr : nextSpr;
    if (np::Text* label = activityDoneLabel.get()) label->text = last ? "Done" : "Next";
    // Read before activation, so a repeated call refreshes the face and arms the button again
    // without replaying the pop.
    const bool wasShown = button->activeSelf();
    button->SetActive(true);
    waitingForDone_ = true;
    if (wasShown) return;
    if (np::Tweener* tweener = np::Tweener::Find(engine())) {
        // Pops up from a little smaller: big enough to press from the first frame.
        button->transform().SetLocalScale(glm::vec3(0.6f));
        tweener->Scale(button->transform(), 1.0f, 0.45f).SetEase(np::Ease::OutBack);
    }
}

// Disarms as well as hides, so a late press finds waitingForDone_ false and is ignored.
void GamePlayUiPanel::HideActivityCompleteButton() {
    waitingForDone_ = false;
    if (np::GameObject* button = activityCompleteButton.get()) button->SetActive(false);
}

void GamePlayUiPanel::ActivityCompleteButtonPress() {
    // One press confirms one step: a second press before the next wait does nothing.
    if (!waitingForDone_) return;
    // Returns before anything is hidden or counted, so the button stays armed when there is no
    // hub.
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (!gm) {
        np::Log::Error("done pressed without a level controller to tell");
        return;
    }
    Sounds::SoundManager::PlayButtonClick();
    gm->PlayMenuClickHaptic();
    // Hidden before the hub is told, so the step is already disarmed while the handlers of
    // ActivityDonePressed run.
    HideActivityCompleteButton();
    gm->ActivityDonePressed.Raise();
    ToggleGlowOfCorrectButton(false);
    ++correctNailPolishColorButtonIndex;
    ToggleGlowOfCorrectButton(true);

    // currentStencilNo counts earlier presses in this level. Press 0 ends the base paint and falls
    // through to the code below; press s, from 1 on, confirms stencil s and returns inside this
    // block.
    if (isNailArtLevel) {
        const int s = currentStencilNo;
        currentStencilNo = s + 1;
        if (s > 0) {
            // Stencils share one activity, so no OnActivityFinish arrives between them and the
            // step has to be counted here.
            ++currActivityNum;
            // Carries the number of the next stencil, which the progress bar uses to pick its
            // slice.
            gm->OnStencilCompleted.Raise(s + 1);
            int stencils = 0;
            if (gm->customerData && gm->customerData->stencilDesign) {
                stencils = static_cast<int>(gm->customerData->stencilDesign->stencilsCompleteDesign.size());
            }
            // With three stencils the presses give s + 1 = 2, 3 and 4, and only 4 exceeds 3, so
            // the third confirmation ends the step.
            if (s + 1 > stencils) {
                // The callback looks the hub up again when it fires and skips the event if the hub
                // has gone by then. Raising it runs OnActivityFinished, as for any other activity.
                engine().scheduler().Call(
                    kLastStencilFinishDelay,
                    [] {
                        if (auto* controller = GameLoop::GameHub::InstanceIfAny()) controller->OnActivityFinish.Raise();
                    },
                    this, "FinishGame");
                return;
            }
            // Called directly because OnBasePaintCompleted, which normally leads here, is not
            // raised between stencils.
            BringColorChoiceBackIfNeeded();
            return;
        }
        // Raised before the colours are filled in again and before OnActivityFinish, so the base
        // paint is closed before the activity itself ends.
        gm->OnBasePaintCompleted.Raise();
        PopulateColorsFromDatabase();
    }
    // Reached by ordinary levels on every confirmed press, and by nail-art levels only for the
    // base paint. It also runs this panel's OnActivityFinished, which advances currActivityNum.
    gm->OnActivityFinish.Raise();
}

}  // namespace UI
