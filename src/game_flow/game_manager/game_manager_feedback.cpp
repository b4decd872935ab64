// Spoken positive and negative feedback.
#include "game_flow/game_manager/game_manager.h"
#include "platform/engine.h"
#include "services/sound_manager.h"
#include "game_core/hubs/ui_manager.h"
#include "utilities/dav_ezevu.h"

namespace GameLoop {

namespace {
// A random line of the pool, or none when the scene authored no lines.
const Sounds::VoiceOver* PickLine(const std::vector<Sounds::VoiceOver>& pool) {
    // The address of a pool element is returned, so it is good only while the pool is left
    // unchanged; the callers here use it at once, before their wait.
    if (pool.empty()) return nullptr;
    return &Utility::DavEzevu::RandomItem(pool);
}
}  // namespace

void GameManager::PlayPositiveReinforcementOnlySound() {
    if (const auto* line = PickLine(positiveReinforcementsVoiceOvers)) Sounds::SoundManager::PlayVoiceOver(line->voiceOverClip);
}

void GameManager::PlayNegativeReinforcementOnlySound() {
    if (const auto* line = PickLine(negativeReinforcementsVoiceOvers)) Sounds::SoundManager::PlayVoiceOver(line->voiceOverClip);
}

// Starts the voice and its caption together, then raises the removal event a second later. The
// removal is raised even when the pool is empty and no caption was shown. Nothing guards against
// overlap: a second call within that second runs its own wait and raises its own removal.
np::Routine GameManager::PlayPositiveReinforcement() {
    if (const auto* line = PickLine(positiveReinforcementsVoiceOvers)) {
        Sounds::SoundManager::PlayVoiceOver(line->voiceOverClip);
        UI::UiManager::Instance()->OnReinforcementVoiceInitiated.Raise(line->voiceOverText);
    }
    co_await np::Wait::Seconds(1.0);
    UI::UiManager::Instance()->OnPositiveReinforcementRemoved.Raise();
}

np::Routine GameManager::PlayNegativeReinforcement() {
    // Stays true across the wait below, which is how PlayNegativeReinforcementWithText knows a
    // negative line is still showing.
    _isPlayingNegVoiceOver = true;
    if (const auto* line = PickLine(negativeReinforcementsVoiceOvers)) {
        Sounds::SoundManager::PlayVoiceOver(line->voiceOverClip);
        UI::UiManager::Instance()->OnReinforcementVoiceInitiated.Raise(line->voiceOverText);
    }
    co_await np::Wait::Seconds(1.0);
    // Both kinds of feedback end with this one event, despite its name.
    UI::UiManager::Instance()->OnPositiveReinforcementRemoved.Raise();
    _isPlayingNegVoiceOver = false;
}

void GameManager::PlayPositiveReinforcementWithText() { StartRoutine(PlayPositiveReinforcement()); }

void GameManager::PlayNegativeReinforcementWithText() {
    // A request made while a negative line is showing is dropped, not queued.
    if (!_isPlayingNegVoiceOver) StartRoutine(PlayNegativeReinforcement());
}

void GameManager::CheckIfWeShouldPlayPositiveSoundEfect() {
    if (!failToPerformActivityCorrectly) StartRoutine(PlayPositiveReinforcement());
}

void GameManager::PlayLevelEndVoiceOvers() {
    if (const auto* line = PickLine(levelEndVoiceOvers)) Sounds::SoundManager::PlayVoiceOver(line->voiceOverClip);
}

}  // namespace GameLoop
