#include "app/game_script_host.h"

#include "app/game_session.h"
#include "platform/engine.h"
#include "platform/events/event_trace.h"
#include "platform/input/pointer_input.h"

namespace App {

namespace {
// Script fractions have their origin top left; the pointer reports pixels from bottom left.
glm::vec2 ToPixels(const np::PointerInput& pointer, float xFrac, float yFrac) {
    const glm::ivec2 size = pointer.screenSize();
    return {xFrac * static_cast<float>(size.x), (1.0f - yFrac) * static_cast<float>(size.y)};
}
}  // namespace

double GameScriptHost::GameTime() { return session_.engine().time().time; }

void GameScriptHost::PointerDown(float xFrac, float yFrac) {
    np::PointerInput& pointer = session_.pointer();
    pointer.ReportPosition(ToPixels(pointer, xFrac, yFrac));
    pointer.ReportPressed(true);
}

void GameScriptHost::PointerMove(float xFrac, float yFrac) {
    np::PointerInput& pointer = session_.pointer();
    pointer.ReportPosition(ToPixels(pointer, xFrac, yFrac));
}

void GameScriptHost::PointerUp() { session_.pointer().ReportPressed(false); }

bool GameScriptHost::Click(const std::string& element, std::string* error) {
    // The interface layer, whose elements scripts press by name, is not in the game yet.
    *error = "no interface element named \"" + element + "\" (the game has no interface elements yet)";
    return false;
}

bool GameScriptHost::RaiseEvent(const std::string& name, std::string* error) {
    if (np::HubEventDirectory::Raise(name)) return true;
    *error = "no argument-free hub event named \"" + name + "\"";
    return false;
}

bool GameScriptHost::Screenshot(const std::string&, std::string* error) {
    *error = "screenshots are not available yet";
    return false;
}

}  // namespace App
