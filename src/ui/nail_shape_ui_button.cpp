/*
 * Drives one entry of the shape list, from binding a shape to reporting the player's choice.
 * InitNailShape stores the shape and copies its unlock flag, and a press then raises the choice on
 * the game hub and picks the customer's reaction. A press on the padlock raises a request on
 * UiManager instead, and the answer returns as an event that unlocks the shape and runs the same
 * choice path. The click handlers are bound once in Awake, while the subscription to that answer
 * lasts from OnEnable to OnDisable.
 */
#include "ui/nail_shape_ui_button.h"

#include "game_core/hubs/game_hub.h"
#include "game_core/hubs/ui_manager.h"
#include "game_core/vocabulary/activity_identifier.h"
#include "nail_model/nail_art_data.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/sound_manager.h"
#include "ui/game_play_ui_panel.h"
#include "ui/nail_shape_pictures.h"

namespace UI {

void NailShapeUiButton::Awake() {
    if (np::Button* main = mainButton.get()) main->onClick.Add(this, &NailShapeUiButton::OnNailShapeChanged);
    if (np::GameObject* lock = lockGroup.get()) {
        if (auto* lockButton = lock->GetComponent<np::Button>()) lockButton->onClick.Add(this, &NailShapeUiButton::UnlockNailShape);
    }
}

void NailShapeUiButton::OnEnable() {
    UiManager::Instance()->OnNailShapeRewardedVideoCompleted.Add(this, &NailShapeUiButton::UnlockNail);
}

void NailShapeUiButton::OnDisable() {
    if (UiManager* ui = UiManager::InstanceIfAny()) ui->OnNailShapeRewardedVideoCompleted.Remove(this, &NailShapeUiButton::UnlockNail);
    // The pulse loops without an end of its own, so it has to be cancelled here.
    PulseGlow(false);
}

void NailShapeUiButton::InitNailShape(NailArt::NailArtData* shape) {
    // Stored even when null: the press handlers check nailData, so a button without a shape
    // ignores presses.
    nailData = shape;
    if (!shape) {
        np::Log::Error("shape button \"" + name() + "\" was given no shape");
        return;
    }
    isUnlocked = shape->IsUnlocked();
    RefreshState();
    if (np::Text* label = nailShapeName.get()) label->text = shape->Identifier;
    if (np::Image* picture = nailShapeImage.get()) {
        picture->sprite = NailShapePictures::Thumbnail(shape->Identifier);
        if (!picture->sprite) {
            np::Log::Warning("shape \"" + shape->Identifier + "\" has no nail outline to draw; its button shows no picture");
        }
    }
}

void NailShapeUiButton::RefreshState() {
    if (np::GameObject* lock = lockGroup.get()) lock->SetActive(!isUnlocked);
    if (np::Button* main = mainButton.get()) main->SetInteractable(isUnlocked);
}

void NailShapeUiButton::OnNailShapeChanged() {
    if (!isUnlocked || !nailData) return;
    // One choice per offer: a second press while the list slides away, or a press before the
    // list is offered, changes nothing.
    if (GamePlayUiPanel* panel = gamePlayUIPanel.get(); panel && !panel->isShapeChoiceOpen()) return;
    GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny();
    if (!gm) {
        np::Log::Error("shape button \"" + name() + "\" pressed without a level controller to tell");
        return;
    }
    Sounds::SoundManager::PlayButtonClick();
    if (GamePlayUiPanel* panel = gamePlayUIPanel.get()) panel->CloseShapeChoice();
    // The local keeps the comparison below on the shape that was raised, even if a listener gives
    // this button another one.
    NailArt::NailArtData* chosen = nailData;
    gm->OnNailShapeChanged.Raise(chosen);
    const NailArt::NailArtData* requested = gm->RequestedNailShape();
    // Shapes are matched by identifier, not by address. With no requested shape the press counts
    // as a mismatch.
    if (requested && requested->Identifier == chosen->Identifier) {
        gm->PlayFaceExpression.Raise(true, Enums::ActivityIdentifier::NailSelection);
        gm->PlayPositiveReinforcementOnlySound();
    } else if (gm->CurrentCustomerNumber() != 1) {
        // The very first customer forgives a new player.
        gm->PlayFaceExpression.Raise(false, Enums::ActivityIdentifier::NailSelection);
    }
}

void NailShapeUiButton::UnlockNailShape() {
    if (isUnlocked || !nailData) return;
    Sounds::SoundManager::PlayButtonClick();
    // The sponsored-break service answers with OnNailShapeRewardedVideoCompleted once it pays out.
    UiManager::Instance()->OnNailShapeUnlockedButtonPress.Raise(nailData);
}

void NailShapeUiButton::UnlockNail(NailArt::NailArtData* shape) {
    // The event carries the shape that was paid for, so a button bound to another one ignores it.
    if (!shape || !nailData || shape->Identifier != nailData->Identifier) return;
    nailData->SetIsUnlocked(true);
    // Must be set before OnNailShapeChanged, which returns at once for a locked shape. If the
    // panel's choice has closed meanwhile, the shape stays unlocked but is not chosen.
    isUnlocked = true;
    RefreshState();
    OnNailShapeChanged();
}

void NailShapeUiButton::ToggleGlow(bool toggle) {
    if (np::GameObject* g = glow.get()) g->SetActive(toggle);
    PulseGlow(toggle);
}

void NailShapeUiButton::PulseGlow(bool on) {
    np::Tweener* tweener = np::Tweener::Find(engine());
    if (!tweener) return;
    // Cancelling first keeps at most one pulse per button, and the reset to scale 1 below clears
    // whatever size the old one stopped at. The new pulse swings between 1 and 1.08, 0.6 seconds
    // each way.
    tweener->Cancel(glowPulse_);
    glowPulse_ = np::kNoTween;
    np::GameObject* g = glow.get();
    if (!g) return;
    g->transform().SetLocalScale(glm::vec3(1.0f));
    if (on) {
        glowPulse_ = tweener->Scale(g->transform(), 1.08f, 0.6f).SetEase(np::Ease::InOutSine).SetLoops(-1, np::LoopType::Yoyo);
    }
}

}  // namespace UI
