// The decoration offered after a polish level.
#include <stdexcept>

#include "game_flow/game_manager/game_manager.h"
#include "platform/log/log.h"
#include "platform/tween/tweener.h"
#include "ui/game_play_ui_panel.h"
#include "game_core/hubs/ui_manager.h"
#include "utilities/dav_ezevu.h"

namespace GameLoop {

NailDecorationData* GameManager::GetRandomDecoration() {
    // Throws the exception type that ShowDecorationUI catches, so a missing database ends the
    // level through the handler there instead of stopping it.
    if (!nailDecorationDatabase) throw std::out_of_range("Cannot select a random item from an empty list");
    return Utility::DavEzevu::RandomItem(nailDecorationDatabase->nailDecorations);
}

void GameManager::ShowDecorationUI() {
    NailDecorationData* decoration = nullptr;
    try {
        decoration = GetRandomDecoration();
    } catch (const std::out_of_range& e) {
        // Without a decoration to offer the level must still end.
        np::Log::Error(std::string("decoration not offered: ") + e.what());
        // StartNextActivity held back the end of the level for this offer, so each failure path
        // has to raise it through this call.
        OnDecorationUiOff();
        return;
    }
    if (!GamePlayUiPanel) {
        np::Log::Error("decoration not offered: the level controller has no HUD to show it on");
        OnDecorationUiOff();
        return;
    }
    GamePlayUiPanel->ToggleDecorationUI(true);
    GamePlayUiPanel->InitializeDecorationPanel(decoration);
}

void GameManager::PutDecorationOnNail(NailDecorationData* decoration) {
    if (!decoration || !decoration->decorPrefab || !nailDecorationDatabase) return;
    const glm::vec3 spawn = nailDecorationDatabase->spawnPos;
    nailDecorationSpawned = engine().Instantiate(*decoration->decorPrefab, spawn);
    np::GameObject* placed = nailDecorationSpawned.get();
    if (!placed) return;
    np::Tweener& tweens = np::Tweener::Of(engine());
    // The decoration appears at the database's spawn position and glides to its own nail position
    // in half a second.
    const np::TweenId id = tweens.Move(placed->transform(), decoration->nailPos, 0.5f);
    tweens.SetEase(id, np::Ease::InOutExpo);
    np::Ref<np::GameObject> ref(placed);
    tweens.OnComplete(id, [this, ref] {
        if (!ref) return;
        np::Tweener& t = np::Tweener::Of(engine());
        // The punch is a fifth of the current scale, so a scale of 2 gives 0.4 and larger
        // decorations bounce in proportion.
        t.PunchScale(ref->transform(), ref->transform().localScale() * 0.2f, 1.0f);
        PlayMenuClickHaptic();
    });
}

void GameManager::OnDecorationUiOff() {
    UI::UiManager* ui = UI::UiManager::Instance();
    // The panel is hidden first, then the activities are reported finished, and OnGameFinish comes
    // last because it schedules the completion screen.
    ui->OnDecorationUIHide.Raise();
    ui->OnAllActivitiesFinished.Raise();
    OnGameFinish.Raise();
}

}  // namespace GameLoop
