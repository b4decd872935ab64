/*
 * Drives one bottle of the polish palette: its lock, its selection marks and its hint glow. A
 * press is not applied locally. It goes out through the hub's OnPaintColorChanged, and each
 * enabled bottle compares the announced id with its own in CheckIfSelectedColorWasMyColor, so
 * choosing one bottle deselects the others without a central list. A press on the lock asks
 * AdsManager for a video, and the answer returns through OnColorUnlockedRewardedAd to UnlockColor,
 * which then replays the normal press. SetPaintColor has to run before a press can do anything.
 */
#include "ui/ui_paint_change_button.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "nail_model/color_data_manager.h"
#include "nail_model/nail_colors_data.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "game_core/trace/color_trace_value.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "services/ads_manager.h"
#include "services/sound_manager.h"
#include "ui/game_play_ui_panel.h"
#include "ui/hud_pictures.h"
#include "game_core/hubs/ui_manager.h"

namespace UI {

using Enums::AbTestingManager;

void UiPaintChangeButton::Awake() {
    if (np::Button* main = mainActionButton.get()) main->onClick.Add(this, &UiPaintChangeButton::OnChangeColorPress);
    if (np::GameObject* lock = lockedGroupUi.get()) {
        if (auto* lockButton = lock->GetComponent<np::Button>()) {
            lockButton->onClick.Add(this, &UiPaintChangeButton::OnLockedButtonPress);
        }
    }
}

// Subscriptions last only while the bottle is enabled and mirror those in OnDisable. Without a hub
// at this moment the bottle does not subscribe to colour changes until it is next enabled.
void UiPaintChangeButton::OnEnable() {
    UiManager* ui = UiManager::Instance();
    ui->OnColorUnlockedRewardedAd.Add(this, &UiPaintChangeButton::UnlockColor);
    ui->OnActivityCompleted.Add(this, &UiPaintChangeButton::ResetPaintEvent);
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnPaintColorChanged.Add(this, &UiPaintChangeButton::CheckIfSelectedColorWasMyColor);
    }
}

void UiPaintChangeButton::OnDisable() {
    // The managers may be gone already during teardown, so they are looked up here without being
    // required.
    if (UiManager* ui = UiManager::InstanceIfAny()) {
        ui->OnColorUnlockedRewardedAd.Remove(this, &UiPaintChangeButton::UnlockColor);
        ui->OnActivityCompleted.Remove(this, &UiPaintChangeButton::ResetPaintEvent);
    }
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        gm->OnPaintColorChanged.Remove(this, &UiPaintChangeButton::CheckIfSelectedColorWasMyColor);
    }
    // The pulse loops endlessly, so it has to be cancelled by hand when the bottle goes off.
    PulseGlow(false);
}

// Only stores the colour and paints the tip; the lock and the button's interactable state follow
// at the next RefreshButtonState. With a null colour the old ids stay, but nailColorData is null
// and OnChangeColorPress ignores presses.
void UiPaintChangeButton::SetPaintColor(NailArt::NailColorsData* color, GamePlayUiPanel* panel) {
    gamePlayUIPanel = panel;
    nailColorData = color;
    if (!color) {
        np::Log::Error("colour button \"" + name() + "\" was given no colour");
        return;
    }
    colorId = color->colorId;
    selectedColorId = color->colorId;
    // Every bottle is drawn the same; the polish colour makes it this colour's bottle.
    if (np::Image* bottle = buttonUI.get()) bottle->sprite = HudPictures::BottleGlass();
    if (np::Image* tip = selectedTipImage.get()) tip->color = color->nailPolishColor;
    isUnlocked = color->IsUnlocked();
}

void UiPaintChangeButton::RefreshButtonState() {
    if (np::GameObject* lock = lockedGroupUi.get()) lock->SetActive(!isUnlocked);
    if (np::Button* main = mainActionButton.get()) main->SetInteractable(isUnlocked);
    ShowSelection();
}

void UiPaintChangeButton::ShowSelection() {
    if (np::GameObject* on = selectedUi.get()) on->SetActive(isSelected);
    if (np::GameObject* off = unselectedUi.get()) off->SetActive(!isSelected);
}

void UiPaintChangeButton::OnChangeColorPress() {
    // Pressing the bottle that is already selected ends here, before the click sound and before
    // the event is raised again.
    if (!isUnlocked || isSelected || !nailColorData) return;
    Sounds::SoundManager::PlayButtonClick();
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (!gm) {
        np::Log::Error("colour button \"" + name() + "\" pressed without a level controller to tell");
        return;
    }
    gm->PlayMenuClickHaptic();
    // Stays null when there is no colour data, so listeners can receive a null texture along with
    // a valid colour and id.
    const np::Texture* paint = nullptr;
    if (auto* colours = NailArt::ColorDataManager::InstanceIfAny(); colours && colours->colorRefData) {
        paint = colours->colorRefData->GetNailPaintFromId(colorId).get();
    }
    gm->OnPaintColorChanged.Raise(paint, nailColorData->nailPolishColor, colorId);

    // The hint comes after the raise, because ToggleGlow(true) refuses a selected bottle and the
    // raise is what updates isSelected.
    if (AbTestingManager::ab_recommend_color == 1 && gamePlayUIPanel) {
        UiPaintChangeButton* recommended = gamePlayUIPanel->GetCurrentCorrectButton();
        if (recommended == this) {
            ToggleGlow(false);
        } else if (recommended) {
            recommended->ToggleGlow(true);
        }
    }
    if (AbTestingManager::ab_color_panel_always_visible == Enums::NailPolishColorSelection::Once) {
        np::Log::Debug("Base Paint Started");
        if (!isInvokedBasePaintEvent) {
            isInvokedBasePaintEvent = true;
            // The base paint is stored before OnBasePaintStarted is raised, so its listeners can
            // already read it.
            if (auto* colours = NailArt::ColorDataManager::InstanceIfAny()) colours->SetCurrentSelectedBasePaint(nailColorData);
            gm->OnBasePaintStarted.Raise();
        }
    }
}

// The flag is shared, so the first bottle to hear of the completed activity re-arms it for the
// whole palette.
void UiPaintChangeButton::ResetPaintEvent(GameLoop::ToolData*) {
    if (AbTestingManager::ab_color_panel_always_visible == Enums::NailPolishColorSelection::Once) {
        isInvokedBasePaintEvent = false;
    }
}

void UiPaintChangeButton::CheckIfSelectedColorWasMyColor(const np::Texture*, np::Color, Enums::ColorID id) {
    isSelected = id == colorId;
    if (isSelected) PulseGlow(false);
    ShowSelection();
}

void UiPaintChangeButton::ToggleGlow(bool toggle) {
    if (toggle && isSelected) return;
    if (np::GameObject* glow = glowUi.get()) glow->SetActive(toggle);
    PulseGlow(toggle);
}

void UiPaintChangeButton::PulseGlow(bool on) {
    np::Tweener* tweener = np::Tweener::Find(engine());
    if (!tweener) return;
    // The old pulse is cancelled and the scale put back to 1 first. Starting from a half-finished
    // pulse, say at 1.07, would make the new one swing between 1.07 and 1.12 instead of 1 and
    // 1.12.
    tweener->Cancel(glowPulse_);
    glowPulse_ = np::kNoTween;
    np::GameObject* glow = glowUi.get();
    if (!glow) return;
    glow->transform().SetLocalScale(glm::vec3(1.0f));
    if (on) {
        glowPulse_ = tweener->Scale(glow->transform(), 1.12f, 0.6f).SetEase(np::Ease::InOutSine).SetLoops(-1, np::LoopType::Yoyo);
    }
}

void UiPaintChangeButton::OnLockedButtonPress() {
    if (isUnlocked) return;
    Sounds::SoundManager::PlayButtonClick();
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) gm->PlayMenuClickHaptic();
    // The break answers with OnColorUnlockedRewardedAd once it has paid out (UnlockColor).
    Ads::AdsManager::Instance()->ShowColorRewardedVideo("color", nailColorData);
}

void UiPaintChangeButton::UnlockColor(NailArt::NailColorsData* color) {
    // The event reaches every enabled bottle, so the id picks out the one that was paid for.
    if (!color || color->colorId != colorId) return;
    // Must be set before OnChangeColorPress below, which returns at once for a locked bottle.
    isUnlocked = true;
    color->SetIsUnlocked(true);
    RefreshButtonState();
    OnChangeColorPress();
}

}  // namespace UI
