#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "customers/facial_expressions_handler.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_core/vocabulary/ab_testing_manager.h"
#include "platform/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweener.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "services/sound_manager.h"
#include "game_core/hubs/ui_manager.h"

namespace tools_test {

// A bare parlour for one tool: the engine with the systems the tools use (tweens, the pointer,
// the interface, the physics), the level controller and the interface hub (both without
// content), the sound service, the expression handler, and a colour palette strip along the
// bottom of the screen. Every reaction, focus request and polish event is recorded.
class ToolSceneTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 kOnPalette{270.0f, 100.0f};   // over the palette strip (y 0..200)
    static constexpr glm::vec2 kOnParlour{270.0f, 600.0f};   // over the 3D view
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Reaction {
        bool positive;
        Enums::ActivityIdentifier identifier;
    };

    ToolSceneTest() { engine.viewport().SetSize({540, 960}); }

    void SetUp() override {
        Enums::AbTestingManager::ResetToDefaults();
        np::Haptics::Instance().ClearHistory();
        sounds = engine.CreateObject("SoundManager").AddComponent<Sounds::SoundManager>();
        hub = engine.CreateObject("UiManager").AddComponent<UI::UiManager>();
        gm = engine.CreateObject("GameManager").AddComponent<GameLoop::GameManager>();
        // It stays out of the frame loop: there is no customer to load.
        gm->SetEnabled(false);
        gm->positiveReinforcementsVoiceOvers = {{"Wow!", "Voice.Wow"}};
        gm->negativeReinforcementsVoiceOvers = {{"Ouch!", "Voice.Ouch"}};
        faces = engine.CreateObject("FacialExpressionsHandler").AddComponent<Customer::FacialExpressionsHandler>();

        np::Canvas* canvas = engine.CreateObject("Hud").AddComponent<np::Canvas>();
        np::GameObject& strip = engine.CreateObject("ColorPalette");
        strip.transform().SetParent(&canvas->rectTransform().transform(), false);
        auto* rect = strip.AddComponent<np::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        rect->SetPivot({0.5f, 0.0f});
        rect->SetSizeDelta({0.0f, 200.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        strip.AddComponent<np::Image>();

        gm->PlayFaceExpression.Add([this](bool positive, Enums::ActivityIdentifier id) { reactions.push_back({positive, id}); });
        hub->OnCameraFocus.Add([this](bool on) { focus.push_back(on); });
        hub->OnNailPolishHold.Add([this] { polishEvents.push_back("hold"); });
        hub->OnNailPolishLeft.Add([this] { polishEvents.push_back("left"); });
    }

    void TearDown() override {
        engine.Shutdown();
        Enums::AbTestingManager::ResetToDefaults();
    }

    // A solid box on a physics layer: a stand-in for a nail.
    np::GameObject& MakeNail(int layer, glm::vec3 centre, glm::vec3 size = {0.5f, 0.2f, 0.6f}) {
        np::GameObject& nail = engine.CreateObject("Nail");
        nail.SetLayer(layer);
        nail.transform().SetPosition(centre);
        nail.AddComponent<np::BoxCollider>(glm::vec3(0.0f), size);
        return nail;
    }

    void Frame() { engine.Frame(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void PointerAt(glm::vec2 pixels) { pointer.ReportPosition(pixels); }
    void Hold(bool pressed) { pointer.ReportPressed(pressed); }

    // Clips started on a sound player since the test began.
    int Played(const np::SoundPlayer& player, const std::string& clip) const {
        int n = 0;
        for (const auto& c : player.history()) n += c == clip;
        return n;
    }
    int Count(bool positive) const {
        int n = 0;
        for (const auto& r : reactions) n += r.positive == positive;
        return n;
    }

    np::Engine engine;
    np::Tweener tweener{engine};
    np::PointerInput pointer{engine};
    np::UiSystem ui{engine};
    np::PhysicsWorld physics{engine};

    Sounds::SoundManager* sounds = nullptr;
    UI::UiManager* hub = nullptr;
    GameLoop::GameManager* gm = nullptr;
    Customer::FacialExpressionsHandler* faces = nullptr;

    std::vector<Reaction> reactions;
    std::vector<bool> focus;
    std::vector<std::string> polishEvents;
};

}  // namespace tools_test
