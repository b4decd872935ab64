/*
 * Gives each customer a fresh set of nail cards. Awake subscribes PutOutNewCards to the UI hub's
 * level start event and OnDestroy withdraws it; each event retires the old set and has buildCards
 * fill a new one, so buildCards must be set before the first customer.
 */
#include "game_flow/startup/fake_nails_stand.h"

#include "game_core/hubs/ui_manager.h"
#include "nail_model/fake_nails.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace GameLoop {

void FakeNailsStand::Awake() {
    // Called in before the controller announces the customer, so the new cards hear her.
    UI::UiManager::Instance()->OnLevelStarted.Add(this, &FakeNailsStand::PutOutNewCards);
}

void FakeNailsStand::OnDestroy() {
    // The hub may already be gone at teardown.
    if (UI::UiManager* ui = UI::UiManager::InstanceIfAny()) ui->OnLevelStarted.RemoveAllOf(this);
}

void FakeNailsStand::PutOutNewCards(int) {
    if (NailArt::FakeNails* old = cards_.get()) {
        // Unbound before destruction, so the old set stops reacting to events at once.
        old->UnbindEventsRegisterd();
        engine().Destroy(&old->gameObject());
    }
    cards_ = nullptr;
    if (!buildCards) {
        np::Log::Error("fake nail stand \"" + name() + "\" has no way to build its cards");
        return;
    }
    np::GameObject& set = engine().CreateObject("FakeNails");
    set.transform().SetParent(&transform(), false);
    buildCards(set);
    cards_ = set.GetComponent<NailArt::FakeNails>();
    if (!cards_) np::Log::Error("fake nail stand \"" + name() + "\": the card set has no FakeNails");
}

}  // namespace GameLoop
