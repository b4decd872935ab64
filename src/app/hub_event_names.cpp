#include "app/hub_event_names.h"

#include "game_flow/game_manager/game_manager.h"
#include "platform/events/event_trace.h"
#include "game_core/hubs/ui_manager.h"

namespace App {

HubEventNames ReadHubEventNames() {
    // The hubs' events list themselves in the directory while they exist; these two live
    // only for the reading and are never part of a scene.
    const GameLoop::GameManager game;
    const UI::UiManager ui;
    return {np::HubEventDirectory::AllNames(), np::HubEventDirectory::Names()};
}

}  // namespace App
