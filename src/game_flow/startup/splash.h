#pragma once

namespace np {
class Engine;
}

namespace GameLoop {

struct GameContent;
class ResetGame;

// What runs between opening the store and loading "Gameplay": the start-up object with the
// version reset and its reset screen. Returns the reset, which has run; unless its
// shouldContinue is false the caller goes on to the gameplay scene, which replaces this object.
ResetGame& RunSplash(np::Engine& engine, GameContent& content);

}  // namespace GameLoop
