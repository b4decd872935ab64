#include <memory>

#include "game_flow/game_manager/gameplay_fixture.h"
#include "game_flow/vocabulary/tags_and_layers.h"
#include "interaction/interactable_entity.h"
#include "interaction/single_particle_spawning_system.h"
#include "interaction/world_interaction_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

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

}  // namespace
