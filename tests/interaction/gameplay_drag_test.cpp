#include <memory>
#include <string>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "game_core/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "interaction/single_particle_spawning_system.h"
#include "interaction/world_interaction_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "tools/tool_working_heights.h"

namespace {

// The real parlour with its physics, so the finger reaches the drag surface.
class GameplayDragTest : public GameplayFixture {
protected:
    // Where the finger at a screen point meets the surface layer, straight from the physics.
    glm::vec3 OnSurface(glm::vec2 pixels) {
        np::RaycastHit hit;
        const np::Ray ray = np::Camera::main()->ScreenPointToRay(pixels);
        EXPECT_TRUE(physics->Raycast(ray, hit, 5000.0f, np::LayerMask::Of(Enums::Layers::DragSurfaceLayer)));
        return hit.point;
    }
    void Finger(glm::vec2 pixels, bool pressed) {
        pointer->ReportPosition(pixels);
        pointer->ReportPressed(pressed);
        Step();
    }
    // Play pressed: the camera arrives and the remover flies in over the hands.
    np::GameObject* RemoverOverTheHands() {
        LoadScene();
        ui()->OnPlayLevelButtonPress.Raise();
        Run(2.6);
        return gm()->customerToolRequest.get();
    }
    // Over the hands, inside the tool's screen clamps, at its working height.
    static void ExpectOverTheHands(const np::GameObject& tool, float height, const std::string& when) {
        const glm::vec3 p = tool.transform().position();
        EXPECT_GE(p.x, ToolWorkingHeights::kClampXLeft - 1e-4f) << when;
        EXPECT_LE(p.x, ToolWorkingHeights::kClampXRight + 1e-4f) << when;
        EXPECT_GE(p.z, ToolWorkingHeights::kClampZDown - 1e-4f) << when;
        EXPECT_LE(p.z, ToolWorkingHeights::kClampZUp + 1e-4f) << when;
        EXPECT_NEAR(p.y, height, 1e-3f) << when;
    }
};

TEST_F(GameplayDragTest, TheToolPinnedByTheLevelControllerFollowsTheFingersDisplacement) {
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Run(2.6);  // the camera arrives and the remover flies in
    np::GameObject* tool = gm()->customerToolRequest.get();
    ASSERT_NE(tool, nullptr);
    auto* entity = tool->GetComponent<Interaction::InteractableEntity>();
    ASSERT_TRUE(entity->isInteractable);
    auto* controller = Interaction::WorldInteractionController::Instance();
    ASSERT_EQ(controller->AlwaysConnectedObject.get(), tool);
    EXPECT_TRUE(controller->UseDetachedMovement);
    EXPECT_NE(Interaction::SingleParticleSpawningSystem::InstanceIfAny(), nullptr);

    // Press on the table below the hands, away from the tool, and draw a short stroke.
    const glm::vec3 start = tool->transform().position();
    const glm::vec2 press{200.0f, 300.0f};
    const glm::vec3 pressedAt = OnSurface(press);
    Finger(press, true);
    EXPECT_EQ(controller->GetPickedObject(), tool);
    glm::vec2 finger = press;
    for (int i = 0; i < 12; ++i) {
        finger += glm::vec2(5.0f, 4.0f);
        Finger(finger, true);
    }
    const glm::vec3 displacement = OnSurface(finger) - pressedAt;
    ASSERT_GT(glm::length(displacement), 0.3f);
    // The surface is level, so the only change of height is the tool's own pickup offset.
    const glm::vec3 now = tool->transform().position();
    EXPECT_NEAR(glm::distance(now, start + displacement + entity->pickupOffset), 0.0f, 0.03f);
    EXPECT_NEAR(now.y, start.y + entity->pickupOffset.y, 1e-3f);
    EXPECT_TRUE(entity->requestedCameraTilt().has_value());

    Finger(finger, false);
    EXPECT_EQ(controller->GetPickedObject(), nullptr);
    EXPECT_EQ(controller->AlwaysConnectedObject.get(), tool);  // pinned for the next gesture
}

TEST_F(GameplayDragTest, AFingerThatLeavesTheWindowKeepsTheToolOverTheHandsAtItsHeight) {
    np::GameObject* tool = RemoverOverTheHands();
    ASSERT_NE(tool, nullptr);
    const float height = tool->transform().position().y;
    auto inside = [&](const char* when) { ExpectOverTheHands(*tool, height, when); };
    Finger({270.0f, 480.0f}, true);
    // Off every edge of the window, far beyond it, and back across the hands in one frame.
    const glm::vec2 path[] = {{-400.0f, 480.0f}, {-5000.0f, -5000.0f}, {5000.0f, 9000.0f},
                              {270.0f, 2000.0f}, {540.0f, 0.0f},       {270.0f, 480.0f}};
    for (const glm::vec2& p : path) {
        Finger(p, true);
        inside("finger held");
        Finger(p, true);  // and held still there
        inside("finger resting");
    }
    Finger({-300.0f, -300.0f}, false);  // lifted outside the window
    inside("finger lifted");
    Finger({270.0f, 480.0f}, true);  // the next gesture still drives the tool
    Finger({300.0f, 480.0f}, true);
    inside("next gesture");
    Finger({300.0f, 480.0f}, false);
}

TEST_F(GameplayDragTest, TheQuickestTapLeavesTheToolWhereItIsAndTheNextDragStillMovesIt) {
    struct Case {
        const char* name;
        bool releaseInThePressFrame;  // a click inside one frame of the window
    };
    for (const Case c : {Case{"press and release in consecutive frames", false},
                         Case{"press and release between the same two frames", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        np::GameObject* tool = RemoverOverTheHands();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->GetComponent<Interaction::InteractableEntity>()->isInteractable);
        const glm::vec3 before = tool->transform().position();
        const glm::vec2 tap{200.0f, 300.0f};
        if (c.releaseInThePressFrame) {
            pointer->ReportPosition(tap);
            pointer->ReportPressed(true);
            pointer->ReportPressed(false);
            Step();
            EXPECT_TRUE(pointer->GetMouseButtonDown());
            Step();
            EXPECT_TRUE(pointer->GetMouseButtonUp());
        } else {
            Finger(tap, true);
            Finger(tap, false);
        }
        // Dropped where it was, not at the origin under the table.
        EXPECT_LT(glm::distance(tool->transform().position(), before), 1e-4f);

        const glm::vec3 pressedAt = OnSurface(tap);
        Finger(tap, true);
        Finger(tap + glm::vec2(30.0f, 20.0f), true);
        Finger(tap + glm::vec2(30.0f, 20.0f), false);
        const glm::vec3 moved = tool->transform().position() - before;
        const glm::vec3 wanted = OnSurface(tap + glm::vec2(30.0f, 20.0f)) - pressedAt;
        EXPECT_NEAR(glm::distance(moved, wanted), 0.0f, 0.03f);
    }
}

TEST_F(GameplayDragTest, AWindowResizedDuringADragKeepsTheToolUnderTheSamePlaceOfThePicture) {
    np::GameObject* tool = RemoverOverTheHands();
    ASSERT_NE(tool, nullptr);
    const float height = tool->transform().position().y;
    np::Viewport& viewport = engine->viewport();
    // The finger in picture fractions (origin bottom left), as the window reports it at its size.
    auto at = [&](glm::vec2 fraction) { return fraction * glm::vec2(viewport.size()); };

    Finger(at({0.40f, 0.30f}), true);
    Finger(at({0.45f, 0.32f}), true);
    const glm::vec3 before = tool->transform().position();
    // Twice the pixels, the same shape: the finger resting on the same spot of the picture
    // leaves the tool where it was, and the drag goes on as before.
    viewport.SetSize({1080, 1920});
    Finger(at({0.45f, 0.32f}), true);
    EXPECT_LT(glm::distance(tool->transform().position(), before), 1e-3f);
    Finger(at({0.50f, 0.34f}), true);
    const glm::vec3 further = tool->transform().position();
    EXPECT_GT(glm::distance(further, before), 0.1f);

    // Other shapes, down to a sliver, with the finger held still, moving, and off the picture.
    for (const glm::ivec2 size : {glm::ivec2(960, 540), glm::ivec2(64, 64), glm::ivec2(541, 963), glm::ivec2(1, 1)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        viewport.SetSize(size);
        for (const glm::vec2 f : {glm::vec2(0.5f, 0.34f), glm::vec2(0.7f, 0.2f), glm::vec2(-3.0f, 4.0f)}) {
            Finger(at(f), true);
            ExpectOverTheHands(*tool, height, "finger at " + std::to_string(f.x) + ", " + std::to_string(f.y));
        }
    }
    viewport.SetSize({540, 960});
    Finger(at({0.5f, 0.3f}), true);
    Finger(at({0.5f, 0.3f}), false);
    Finger(at({0.5f, 0.3f}), true);  // the next gesture drives the tool again
    const glm::vec3 pressed = tool->transform().position();
    Finger(at({0.55f, 0.3f}), true);
    EXPECT_GT(glm::distance(tool->transform().position(), pressed), 0.1f);
    Finger(at({0.55f, 0.3f}), false);
}

}  // namespace
