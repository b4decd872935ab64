#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game_flow/game_manager/game_manager.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "ui/game_play_ui_panel.h"

namespace nail_model_test {

// A level controller standing by on a bare engine, with a HUD panel that shows the reported
// progress, and counts of the two completion events. The controller is switched off before its
// first frame, so it loads no customer; its events work all the same.
class CompletionEvents {
public:
    explicit CompletionEvents(np::Engine& engine) {
        np::GameObject& object = engine.CreateObject("GameManager");
        game = object.AddComponent<GameLoop::GameManager>();
        EXPECT_EQ(GameLoop::GameManager::InstanceIfAny(), game);
        game->SetEnabled(false);
        panel = engine.CreateObject("GamePlayUiPanel").AddComponent<UI::GamePlayUiPanel>();
        panel->currentActivityProgress = -1.0f;  // nothing reported yet
        game->GamePlayUiPanel = np::Ref<UI::GamePlayUiPanel>(panel);
        game->OnActivityFinish.Add([this] {
            ++finished;
            finishTime = game->gameObject().engine().time().time;
        });
        game->OnActivityFinishButWait.Add([this] {
            ++finishedButWait;
            butWaitTime = game->gameObject().engine().time().time;
        });
    }

    GameLoop::GameManager* game = nullptr;
    UI::GamePlayUiPanel* panel = nullptr;
    int finished = 0;
    int finishedButWait = 0;
    double finishTime = -1.0;
    double butWaitTime = -1.0;
};

}  // namespace nail_model_test
