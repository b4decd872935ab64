/*
 * Builds an engine with its subsystems and loaded content for each test, and records hub events as
 * they are raised. A test normally edits the content or the saved level, calls LoadScene(), then
 * raises events and advances time with Step() or Run(). Afterwards it reads the game manager or
 * the recorded events. Time moves only when a test steps frames, so delays are simulated rather
 * than waited for.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_flow/game_manager/game_manager.h"
#include "game_flow/startup/game_content.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/animation/animation_system.h"
#include "platform/physics/physics_world.h"
#include "platform/engine.h"
#include "platform/events/event_trace.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tweener.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_art_data.h"
#include "nail_model/nail_colors_data.h"
#include "ui/game_play_ui_panel.h"
#include "game_core/hubs/ui_manager.h"

// The real "Gameplay" scene over the real content, with an in-memory store and every hub
// event recorded. Tests may edit the content before calling LoadScene().
class GameplayFixture : public ::testing::Test {
protected:
    // One recorded event. The names and arguments are copied, as the sink receives them as views
    // and a reference; the time is the engine clock at the moment of raising.
    struct Raised {
        std::string hub;
        std::string event;
        nlohmann::json args;
        double time;
    };

    void SetUp() override {
        // These settings are static and outlive a fixture, so they are reset on both sides of a
        // test. A test must change them after SetUp(), or the change is lost.
        Enums::AbTestingManager::ResetToDefaults();
        // Needed because some tests call TearDown() and SetUp() again on the same object to run
        // several cases.
        raised.clear();
        engine = std::make_unique<np::Engine>();
        tweener = std::make_unique<np::Tweener>(*engine);
        animation = std::make_unique<np::AnimationSystem>(*engine);  // after the Tweener, as the game makes it
        physics = std::make_unique<np::PhysicsWorld>(*engine);
        pointer = std::make_unique<np::PointerInput>(*engine);
        content = std::make_unique<GameLoop::GameContent>();
        std::string error;
        ASSERT_TRUE(GameLoop::LoadGameContent(*engine, NP_SOURCE_CONTENT_DIR, *content, &error)) << error;
        np::EventTrace::SetSink([this](std::string_view hub, std::string_view event, const nlohmann::json& args) {
            raised.push_back({std::string(hub), std::string(event), args, engine->time().time});
        });
    }

    void TearDown() override {
        // The sink captures this fixture and reads the engine clock, so it is removed before the
        // engine shuts down.
        np::EventTrace::SetSink({});
        engine->Shutdown();
        // The subsystems were built on a reference to the engine, so they are released before it.
        physics.reset();
        animation.reset();
        tweener.reset();
        pointer.reset();
        engine.reset();
        Enums::AbTestingManager::ResetToDefaults();
    }

    // Loads the scene and runs the first frame, in which the controller loads its customer.
    void LoadScene() {
        GameLoop::RegisterGameplayScene(*engine, *content);
        engine->scenes().LoadScene("Gameplay");
        Step(2);
        ASSERT_NE(gm(), nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number isn't cut
    // down: 1.1 s gives 66 frames.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    GameLoop::GameManager* gm() { return GameLoop::GameManager::InstanceIfAny(); }
    UI::UiManager* ui() { return UI::UiManager::InstanceIfAny(); }

    // The authored customer list in use (progression type 0) and a customer of it.
    GameLoop::CustomerData& Customer(int number) {
        // Customer numbers start at 1. Number 0 wraps to a huge index, and at() throws instead of
        // reading outside the list.
        return *content->database.customersSequenceOld.AllCustomersInSequence.at(static_cast<size_t>(number - 1));
    }
    // The number of the first customer of that list who matches; fails the test when none does.
    template <class Matches>
    int FirstCustomerWhere(Matches matches, const std::string& who) {
        const auto& customers = content->database.customersSequenceOld.AllCustomersInSequence;
        for (size_t i = 0; i < customers.size(); ++i) {
            if (matches(*customers[i])) return static_cast<int>(i) + 1;
        }
        ADD_FAILURE() << "no authored customer is " << who;
        // ADD_FAILURE doesn't stop the test, so a usable customer number is still returned.
        return 1;
    }
    GameLoop::ToolData* Tool(const std::string& assetName) { return content->database.FindTool(assetName); }
    void SetRequests(int number, std::vector<std::string> tools) {
        auto& requests = Customer(number).CustomerToolRequests;
        requests.clear();
        for (const auto& name : tools) requests.push_back(Tool(name));
    }
    // Writes the saved level in the game's own format. Call it before LoadScene().
    void StartAt(int customerNumber) {
        engine->prefs().SetString("Level", "{\"currentLevel\":" + std::to_string(customerNumber) + "}");
    }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& r : raised) n += r.event == event;
        return n;
    }
    // Searches from the newest event back. The pointer refers into the vector, so another recorded
    // event may invalidate it.
    const Raised* Last(const std::string& event) const {
        for (auto it = raised.rbegin(); it != raised.rend(); ++it) {
            if (it->event == event) return &*it;
        }
        return nullptr;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& r : raised) names.push_back(r.event);
        return names;
    }

    std::unique_ptr<np::Engine> engine;
    std::unique_ptr<np::Tweener> tweener;
    std::unique_ptr<np::AnimationSystem> animation;
    std::unique_ptr<np::PhysicsWorld> physics;
    std::unique_ptr<np::PointerInput> pointer;
    std::unique_ptr<GameLoop::GameContent> content;
    std::vector<Raised> raised;
};
