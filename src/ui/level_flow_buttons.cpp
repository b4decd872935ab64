/*
 * Shows and hides the Play and Continue buttons in step with the level's events, and turns presses
 * into events for the rest of the game. Awake subscribes to the interface manager and the game
 * hub, then hides both buttons; OnDestroy takes the subscriptions back. A press hides its button
 * before raising its event, and that same event is also bound to the hide method, so the button
 * goes as well when other code raises it.
 */
#include "ui/level_flow_buttons.h"

#include "game_core/hubs/game_hub.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "platform/ui/button.h"
#include "services/sound_manager.h"
#include "game_core/hubs/ui_manager.h"

namespace UI {

namespace {
// An unset reference is skipped silently, as a scene may leave a button out; an object without a
// Button component is logged, since it could never be pressed.
void Bind(np::GameObject* object, LevelFlowButtons* owner, void (LevelFlowButtons::*press)()) {
    if (!object) return;
    if (auto* button = object->GetComponent<np::Button>()) {
        button->onClick.Add(owner, press);
    } else {
        np::Log::Error("\"" + object->name() + "\" has no Button to press");
    }
}
}  // namespace

void LevelFlowButtons::Awake() {
    Bind(playButton.get(), this, &LevelFlowButtons::OnPlayPressed);
    Bind(continueButton.get(), this, &LevelFlowButtons::OnContinuePressed);
    UiManager* ui = UiManager::Instance();
    ui->OnGameLaunched.Add(this, &LevelFlowButtons::HideBoth);
    ui->OnPlayLevelButtonPress.Add(this, &LevelFlowButtons::HidePlayButton);
    ui->OnLevelComplete.Add(this, &LevelFlowButtons::ShowContinueButton);
    ui->OnCollectRewardButtonPress.Add(this, &LevelFlowButtons::HideContinueButton);
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) {
        // The customer is in the parlour and her nails are in place: the level can start.
        gm->OnGameStarted.Add(this, &LevelFlowButtons::ShowPlayButton);
    } else {
        np::Log::Warning("\"" + name() + "\" found no level controller; Play will never show");
    }
    // Both start hidden whatever their state in the scene, until an event brings one in.
    HideBoth();
}

void LevelFlowButtons::OnDestroy() {
    // Looked up with InstanceIfAny because the manager or the hub may already be gone when this
    // component is destroyed.
    if (UiManager* ui = UiManager::InstanceIfAny()) {
        ui->OnGameLaunched.RemoveAllOf(this);
        ui->OnPlayLevelButtonPress.RemoveAllOf(this);
        ui->OnLevelComplete.RemoveAllOf(this);
        ui->OnCollectRewardButtonPress.RemoveAllOf(this);
    }
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnGameStarted.RemoveAllOf(this);
}

void LevelFlowButtons::HideBoth() {
    HidePlayButton();
    HideContinueButton();
}

void LevelFlowButtons::PopIn(np::GameObject& button) {
    const bool wasShown = button.activeSelf();
    button.SetActive(true);
    // A button already on screen keeps its scale, so a repeated show event does not make it pop
    // again.
    if (wasShown) return;
    if (np::Tweener* tweener = np::Tweener::Find(engine())) {
        // From a little smaller, so it can be pressed from its first frame.
        button.transform().SetLocalScale(glm::vec3(0.7f));
        // OutBack runs slightly past full size before settling at 1, which gives the pop.
        tweener->Scale(button.transform(), 1.0f, 0.5f).SetEase(np::Ease::OutBack);
    }
}

// The event passes the customer, but only its timing matters here.
void LevelFlowButtons::ShowPlayButton(GameLoop::CustomerData*) {
    if (np::GameObject* play = playButton.get()) PopIn(*play);
}

void LevelFlowButtons::HidePlayButton() {
    if (np::GameObject* play = playButton.get()) play->SetActive(false);
}

void LevelFlowButtons::ShowContinueButton(int) {
    if (np::GameObject* next = continueButton.get()) PopIn(*next);
}

void LevelFlowButtons::HideContinueButton() {
    if (np::GameObject* next = continueButton.get()) next->SetActive(false);
}

void LevelFlowButtons::OnPlayPressed() {
    np::GameObject* play = playButton.get();
    // The first press hides the button, so a second one arriving before the next show stops here
    // and the level is not started twice.
    if (!play || !play->activeSelf()) return;
    Sounds::SoundManager::PlayButtonClick();
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) gm->PlayMenuClickHaptic();
    // Hidden before the event is raised, so listeners already find the button gone and a press
    // made during the event is ignored.
    HidePlayButton();
    UiManager::Instance()->OnPlayLevelButtonPress.Raise();
}

void LevelFlowButtons::OnContinuePressed() {
    np::GameObject* next = continueButton.get();
    // The same guard as for Play: one showing of Continue raises the collect event at most once
    // from presses.
    if (!next || !next->activeSelf()) return;
    Sounds::SoundManager::PlayButtonClick();
    if (GameLoop::GameHub* gm = GameLoop::GameHub::InstanceIfAny()) gm->PlayMenuClickHaptic();
    HideContinueButton();
    UiManager::Instance()->OnCollectRewardButtonPress.Raise();
}

}  // namespace UI
