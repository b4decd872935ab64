#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/frame_stats.h"

namespace np {
class Engine;
class PointerInput;
class Tweener;
class UiSystem;
class AnimationSystem;
class PhysicsWorld;
class DataFolderLock;
class MainThreadDispatcher;
}  // namespace np
namespace GameLoop {
struct GameContent;
}

namespace App {

// One run of the game: the engine with its systems, the content, the store and the
// "Gameplay" scene, stepped frame by frame by the headless or the window loop.
class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads content, takes the data folder, opens the store, runs the version reset and loads
    // the gameplay scene. On failure returns the exit status with one error line in *error;
    // nothing stored is changed. kExitSaveReset: the store held another data layout and was
    // reset; the reset screen is up and the gameplay scene is not loaded.
    int Start(const Options& options, const std::string& contentDir, std::string* error);
    // One simulated frame of `seconds`. `render`, when given, runs after the late phase and
    // before the end of the frame, which is where the frame is drawn.
    void Step(double seconds, const std::function<void()>& render = {});

    np::Engine& engine() { return *engine_; }
    np::PointerInput& pointer() { return *pointer_; }
    np::UiSystem& ui() { return *ui_; }
    FrameStats& stats() { return stats_; }

private:
    std::unique_ptr<np::DataFolderLock> dataFolderLock_;  // first made, last gone
    std::unique_ptr<np::Engine> engine_;
    std::unique_ptr<np::Tweener> tweener_;
    std::unique_ptr<np::AnimationSystem> animation_;
    std::unique_ptr<np::PhysicsWorld> physics_;
    std::unique_ptr<np::PointerInput> pointer_;
    std::unique_ptr<np::UiSystem> ui_;  // after the pointer: systems run in the order they are made
    std::unique_ptr<np::MainThreadDispatcher> dispatcher_;
    std::unique_ptr<GameLoop::GameContent> content_;
    FrameStats stats_;
    bool gameClock_ = false;
    std::int64_t clockStartTicks_ = 0;
};

}  // namespace App
