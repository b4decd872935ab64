/*
 * Drives a rigidbody-backed interactable with real physics and checks where it ends up. The
 * fixture builds one ball, and a test either reads the velocity that a move request leaves on the
 * body or steps the engine so that this velocity acts. Tests add their own walls, on the layer the
 * entity is told to collide with or on another one, which separates a blocked drag from a free
 * one.
 */
#include <vector>

#include "interaction/interactable_physics_entity.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

namespace {

// The one layer in the entity's collision mask; tests use 9 for a wall outside it.
constexpr int kWallLayer = 8;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A weightless ball driven by velocity, with real physics stepped once per frame.
class InteractablePhysicsEntityTest : public ::testing::Test {
protected:
    // Layer settings are static and outlive a test, so they are reset on both sides of it;
    // leftovers could change what the ball collides with.
    InteractablePhysicsEntityTest() { np::PhysicsLayers::Reset(); }
    ~InteractablePhysicsEntityTest() override { np::PhysicsLayers::Reset(); }

    void SetUp() override {
        np::GameObject& ball = engine.CreateObject("Ball");
        ball.AddComponent<np::SphereCollider>(0.25f);
        body = ball.AddComponent<np::Rigidbody>();
        // With gravity and spin off, only the velocity set on the ball or a contact moves it, so a
        // free step covers velocity times step length.
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        entity = ball.AddComponent<Interaction::InteractablePhysicsEntity>();
        entity->LayersThisInteractableCanColliderWith = np::LayerMask::Of(kWallLayer);
    }
    np::GameObject& Wall(glm::vec3 centre, glm::vec3 size, int layer = kWallLayer) {
        np::GameObject& wall = engine.CreateObject("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition(centre);
        wall.AddComponent<np::BoxCollider>(glm::vec3(0.0f), size);
        return wall;
    }
    // The frame lasts one fixed step, so a velocity of distance / StepLength() covers that
    // distance in one call.
    void Step() { engine.Frame(engine.time().fixedDeltaTime); }
    float StepLength() { return static_cast<float>(engine.time().fixedDeltaTime); }

    np::Engine engine;
    np::PhysicsWorld physics{engine};
    np::Rigidbody* body = nullptr;
    Interaction::InteractablePhysicsEntity* entity = nullptr;
};

TEST_F(InteractablePhysicsEntityTest, ItTakesItsBodyAndColliderAndReachesAPositionInOneStep) {
    EXPECT_EQ(entity->interactableRigidbody.get(), body);
    ASSERT_NE(entity->InteractableCollider.get(), nullptr);
    Interaction::InteractablePhysicsEntity::MovePositionWithCollisionsEnabled({1.0f, 0.0f, 0.5f}, *body);
    ExpectNear(body->velocity(), glm::vec3(1.0f, 0.0f, 0.5f) / StepLength());
    Step();
    ExpectNear(entity->transform().position(), {1.0f, 0.0f, 0.5f});
}

TEST_F(InteractablePhysicsEntityTest, DragStopsAtTheFirstColliderOfItsLayersOnTheWay) {
    struct Case {
        const char* name;
        int wallLayer;
        glm::vec3 goal;
    };
    // The wall's near face is at x = 1.
    for (const Case& c : std::vector<Case>{{"a wall it collides with", kWallLayer, {1.0f, 0.0f, 0.0f}},
                                           {"a wall of another layer", 9, {3.0f, 0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        np::GameObject& wall = Wall({1.5f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, c.wallLayer);
        entity->transform().SetPosition({0.0f, 0.0f, 0.0f});
        // The drag asks for x = 2.5 + 0.5 = 3. The wall spans x 1 to 2, so on layer 8 it cuts the
        // move to 1, the face itself with nothing taken off for the ball's 0.25 radius; on layer 9
        // the full 3 goes through.
        entity->pickupOffset = {0.5f, 0.0f, 0.0f};
        entity->DragIt({2.5f, 0.0f, 0.0f});
        ExpectNear(body->velocity(), c.goal / StepLength());
        // No step runs between the cases, so the velocity is cleared by hand and the wall removed
        // before the next one.
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        engine.Destroy(&wall);
    }
}

TEST_F(InteractablePhysicsEntityTest, PickSnapAndDropPlaceTheObjectAndEveryTouchedColliderIsKeptOnce) {
    int picked = 0;
    int dropped = 0;
    entity->OnEnityPicked.Add([&picked] { ++picked; });
    entity->OnEnityDrop.Add([&dropped] { ++dropped; });
    entity->transform().SetPosition({0.0f, 0.0f, 2.0f});
    entity->PickUp();
    EXPECT_TRUE(entity->IsPicked());
    ExpectNear(entity->previousPos, {0.0f, 0.0f, 2.0f});
    // Snapping takes x and y from the point and keeps the object's own z: the 9 is ignored and 2
    // stays.
    entity->SnapIt({1.0f, 2.0f, 9.0f});
    ExpectNear(entity->transform().position(), {1.0f, 2.0f, 2.0f});
    entity->pickupOffset = {0.0f, 1.0f, 0.0f};
    entity->DropIt({3.0f, 0.0f, 3.0f});
    ExpectNear(entity->transform().position(), {3.0f, 1.0f, 3.0f});
    EXPECT_FALSE(entity->IsPicked());
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(dropped, 1);

    // Pushed into a wall over several steps, in and out again.
    np::GameObject& wall = Wall({4.0f, 1.0f, 3.0f}, {1.0f, 4.0f, 4.0f}, 9);
    // The ball's surface starts at x 3.25 and the wall's face is at 3.5, so there is a gap to
    // close first. Setting the velocity before each step keeps the ball pressing after contact has
    // slowed it, and the second round touches the same wall again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i) {
            body->SetVelocity({5.0f, 0.0f, 0.0f});
            Step();
        }
        for (int i = 0; i < 10; ++i) {
            body->SetVelocity({-5.0f, 0.0f, 0.0f});
            Step();
        }
    }
    // One entry after repeated contact means a listed collider is not added twice. The wall is on
    // layer 9, so the collision mask does not filter this list.
    ASSERT_EQ(entity->SuspectedCollidersThisInteractableShouldNotOverlap.size(), 1u);
    EXPECT_EQ(entity->SuspectedCollidersThisInteractableShouldNotOverlap[0].get(), wall.GetComponent<np::Collider>());
}

}  // namespace
