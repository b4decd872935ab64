// The HUD's side of the decoration offer after a polish level.
#include "game_core/hubs/game_hub.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "ui/decoration_panel.h"
#include "ui/game_play_ui_panel.h"

namespace UI {

void GamePlayUiPanel::ToggleDecorationUI(bool on) {
    decorationPanelOpen = on;
    if (DecorationPanel* panel = decorationPanel.get()) panel->gameObject().SetActive(on);
    if (on) return;
    offeredDecoration = nullptr;
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnDecorationUiOff();
}

void GamePlayUiPanel::InitializeDecorationPanel(GameLoop::NailDecorationData* decoration) {
    offeredDecoration = decoration;
    DecorationPanel* panel = decorationPanel.get();
    if (!panel) {
        // Nobody could take or decline it: the level must still end.
        np::Log::Error("HUD \"" + name() + "\" has no decoration panel; the decoration offer is skipped");
        ToggleDecorationUI(false);
        return;
    }
    panel->Initialize(decoration, this);
}

}  // namespace UI
