#include <memory>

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
    LoadScene();
    ui()->OnPlayLevelButtonPress.Raise();
    Run(2.6);
    np::GameObject* tool = gm()->customerToolRequest.get();
    ASSERT_NE(tool, nullptr);
    const float height = tool->transform().position().y;
    auto inside = [&](const char* when) {
        const glm::vec3 p = tool->transform().position();
        EXPECT_GE(p.x, ToolWorkingHeights::kClampXLeft - 1e-4f) << when;
        EXPECT_LE(p.x, ToolWorkingHeights::kClampXRight + 1e-4f) << when;
        EXPECT_GE(p.z, ToolWorkingHeights::kClampZDown - 1e-4f) << when;
        EXPECT_LE(p.z, ToolWorkingHeights::kClampZUp + 1e-4f) << when;
        EXPECT_NEAR(p.y, height, 1e-3f) << when;
    };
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

}  // namespace
