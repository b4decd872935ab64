#include "app/game_script_host.h"

#include "app/game_session.h"
#include "game_core/hubs/ui_manager.h"
#include "game_flow/game_manager/game_manager.h"
#include "platform/engine.h"
#include "platform/events/event_trace.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/ui_system.h"

namespace App {

namespace {
// Script fractions have their origin top left; the pointer reports pixels from bottom left.
glm::vec2 ToPixels(const np::Engine& engine, float xFrac, float yFrac) {
    const np::Viewport& viewport = engine.viewport();
    return {xFrac * viewport.width(), (1.0f - yFrac) * viewport.height()};
}
}  // namespace

double GameScriptHost::GameTime() { return session_.engine().time().time; }

bool GameScriptHost::GameIsUp() {
    // The scene is built at the end of the frame that asked for it and the level controller
    // loads its customer when it starts, a frame later: before that, a raised Play would find
    // no hub, or a controller with no customer to start.
    const GameLoop::GameManager* game = GameLoop::GameManager::InstanceIfAny();
    return game && UI::UiManager::InstanceIfAny() && game->customerData;
}

void GameScriptHost::PointerDown(float xFrac, float yFrac) {
    np::PointerInput& pointer = session_.pointer();
    pointer.ReportPosition(ToPixels(session_.engine(), xFrac, yFrac));
    pointer.ReportPressed(true);
}

void GameScriptHost::PointerMove(float xFrac, float yFrac) {
    session_.pointer().ReportPosition(ToPixels(session_.engine(), xFrac, yFrac));
}

void GameScriptHost::PointerUp() { session_.pointer().ReportPressed(false); }

bool GameScriptHost::Click(const std::string& element, std::string* error) {
    // A real press at the element's centre through the primary pointer; the interface layer
    // releases it a frame later, so the click lands while the script goes on.
    np::UiSystem* ui = np::UiSystem::Find(session_.engine());
    if (!ui) {
        *error = "cannot press \"" + element + "\": the game runs without its interface layer";
        return false;
    }
    return ui->QueueClick(element, error);
}

bool GameScriptHost::RaiseEvent(const std::string& name, std::string* error) {
    if (np::HubEventDirectory::Raise(name)) return true;
    // The names were checked against the game's hubs before the first line, so the hub that
    // owns this event is not in the scene at the moment.
    *error = "no argument-free hub event named \"" + name +
             "\" is in the scene now: its hub is gone or not loaded yet (is the gameplay scene being replaced?)";
    return false;
}

bool GameScriptHost::Screenshot(const std::string& file, std::string* error) {
    if (!shotWriter_) {
        *error = "this run draws no pictures";
        return false;
    }
    return shotWriter_(file, error);
}

}  // namespace App
