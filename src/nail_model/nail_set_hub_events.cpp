/*
 * Collects pointers to the events of whichever hubs the running scene has, and records each hub as
 * the owner of its events so that a nail set can tell when they have died with it.
 */
#include "game_core/hubs/game_hub.h"
#include "nail_model/nail_set_events.h"
#include "game_core/hubs/ui_manager.h"

namespace Prefabs::NailSet {

NailSetEvents SceneHubNailSetEvents() {
    NailSetEvents events;
    if (UI::UiManager* ui = UI::UiManager::Instance()) {
        events.OnActivityCompleted = &ui->OnActivityCompleted;
        events.OnActivityStarted = &ui->OnActivityStarted;
        events.OnAllActivitiesFinished = &ui->OnAllActivitiesFinished;
        events.OnSkipVipCustomerButtonPress = &ui->OnSkipVipCustomerButtonPress;
        events.uiHub = ui;
    }
    // With no level controller these four events and gameHub stay null, so a set that asks now
    // gets the interface hub's events alone.
    if (GameLoop::GameHub* game = GameLoop::GameHub::InstanceIfAny()) {
        events.OnBasePaintCompleted = &game->OnBasePaintCompleted;
        events.OnNailShapeChangeStarted = &game->OnNailShapeChangeStarted;
        events.OnNailShapeChanged = &game->OnNailShapeChanged;
        events.OnWornOffTextureSelected = &game->OnWornOffTextureSelected;
        events.gameHub = game;
    }
    return events;
}

}  // namespace Prefabs::NailSet
