#pragma once

namespace np {
class Engine;
class GameObject;
}  // namespace np

namespace UI {

// The screen shown after start-up wiped a saved game of an older data layout: it says what
// happened and asks the player to start the game again. Built inactive; the version reset
// shows it.
np::GameObject& BuildGameResetScreen(np::Engine& engine);

}  // namespace UI
