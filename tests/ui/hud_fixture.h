#pragma once

#include <memory>
#include <string>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/game_play_progress_bar.h"
#include "ui/game_play_ui_panel.h"
#include "ui/ui_paint_change_button.h"

// The real Gameplay scene with its interface layer, pressed through the real pointer as a
// player (or a script's `click`) would.
class HudFixture : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The interface reads the pointer the input has just updated, so it comes second.
        uiSystem = std::make_unique<np::UiSystem>(*engine);
        UI::UiPaintChangeButton::isInvokedBasePaintEvent = false;
        UI::GamePlayUiPanel::IsNailShapeSelected = false;
    }
    void TearDown() override {
        engine->Shutdown();
        uiSystem.reset();
        GameplayFixture::TearDown();
    }

    UI::GamePlayUiPanel* hud() { return gm() ? gm()->GamePlayUiPanel.get() : nullptr; }
    UI::GamePlayProgressBar* bar() { return hud() ? hud()->gameProgressBar.get() : nullptr; }

    // Shown, on the screen and not see-through: what a player can see and press.
    bool Visible(const std::string& name) { return uiSystem->FindElement(name) != nullptr; }
    glm::vec2 CentreOf(const std::string& name) {
        np::RectTransform* rect = uiSystem->FindElement(name);
        return rect ? rect->worldCenter() : glm::vec2(-1.0f);
    }
    // A press and release at the element's centre; the click lands two frames later.
    bool Click(const std::string& name) {
        std::string why;
        const bool queued = uiSystem->QueueClick(name, &why);
        if (!queued) lastClickError = why;
        Step(3);
        return queued;
    }
    // Play, and wait until the camera has reached the hands.
    void PlayToTheHands() {
        ASSERT_TRUE(Click("PlayButton")) << lastClickError;
        Run(2.0);
        ASSERT_TRUE(gm()->isCameraFocused());
    }
    bool HudShown() {
        np::Transform* content = hud() ? hud()->transform().GetChild(0) : nullptr;
        return content && content->gameObject().activeInHierarchy();
    }

    std::unique_ptr<np::UiSystem> uiSystem;
    std::string lastClickError;
};
