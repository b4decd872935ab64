#include <cmath>
#include <string>
#include <vector>

#include "camera/camera_movement_manager.h"
#include "interaction/interaction_scene.h"

namespace {

using InteractionTesting::EntityEvents;
using InteractionTesting::InteractionScene;

constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The entity on its own, fed drag and drop points directly; the controller of the scene only
// says whether movement is detached and what the offset from the press is.
class InteractableEntityTest : public InteractionScene {
protected:
    Interaction::InteractableEntity& Entity(glm::vec3 position) {
        Interaction::InteractableEntity& entity = Tool(position);
        entity.nonDraggableLayerMask = np::LayerMask::Of(kBlock);
        return entity;
    }
    // A frame of exactly 1/60 s has passed, so damping steps are MovementDamping / 60.
    static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(InteractableEntityTest, OverlapPreventionStopsAtTheLastValidHundredthOnTheWayThenFollowsAgain) {
    // Forbidden from x = 1.005 to 2.995 across the whole working depth.
    Box("Forbidden", kBlock, {2.0f, 0.0f, 0.0f}, {1.99f, 1.0f, 6.0f});
    const float edge = 1.005f;
    const glm::vec3 start{0.0f, 0.5f, 0.0f};
    Interaction::InteractableEntity& entity = Entity(start);
    entity.UseOverlappingPrevention = true;

    entity.DragIt(start);  // valid: becomes the last valid point
    ExpectNear(entity.lastValidatedPoint, start);

    struct Case {
        std::string name;
        glm::vec3 wanted;
    };
    for (const Case& c : std::vector<Case>{{"straight in", {2.0f, 0.5f, 0.0f}},
                                           {"slanted in", {1.6f, 0.5f, 0.8f}},
                                           {"far side of it", {2.5f, 0.5f, -1.5f}}}) {
        SCOPED_TRACE(c.name);
        entity.lastValidatedPoint = start;
        entity.transform().SetPosition(start);
        entity.DragIt(c.wanted);

        const glm::vec3 at = entity.transform().position();
        ExpectNear(at, entity.lastValidatedPoint);
        const glm::vec3 direction = glm::normalize(c.wanted - start);
        const float travelled = glm::length(at - start);
        // On the straight line from the last valid point, a whole number of 0.01 steps along it,
        // the last step before the border.
        ExpectNear(at, start + direction * travelled, 1e-3f);
        EXPECT_NEAR(travelled * 100.0f, std::round(travelled * 100.0f), 1e-2f);
        EXPECT_LT(at.x, edge);
        EXPECT_GE(at.x + direction.x * 0.01f, edge);
    }

    // A valid point again: straight there.
    entity.DragIt({4.0f, 0.5f, 1.0f});
    ExpectNear(entity.transform().position(), {4.0f, 0.5f, 1.0f});
    ExpectNear(entity.lastValidatedPoint, {4.0f, 0.5f, 1.0f});
}

TEST_F(InteractableEntityTest, ValidationLooksStraightDownFromHighAbove) {
    Box("Forbidden", kBlock, {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    Interaction::InteractableEntity& entity = Entity({5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(entity.ValidateOffsetTapPoint({0.0f, 30.0f, 0.0f}, true));   // above it
    EXPECT_FALSE(entity.ValidateOffsetTapPoint({0.0f, -50.0f, 0.0f}, true));  // below it
    EXPECT_TRUE(entity.ValidateOffsetTapPoint({0.0f, -2500.0f, 0.0f}, true));  // more than 2000 below
    EXPECT_TRUE(entity.ValidateOffsetTapPoint({1.0f, 0.0f, 0.0f}, true));     // beside it
    EXPECT_TRUE(entity.ValidateOffsetTapPoint({0.0f, 0.0f, 0.0f}, false));    // prevention off
}

TEST_F(InteractableEntityTest, LimitedMovementCapsEachDampedStepAtHalfAUnit) {
    struct Case {
        std::string name;
        bool damped;
        float damping;
        float firstStep;  // world units moved by the first drag frame
    };
    const std::vector<Case> cases = {
        {"damped, full step", true, 60.0f, 0.5f},  // damping x frame = 1
        {"damped, half step", true, 30.0f, 0.25f},
        {"damped, clamped factor", true, 600.0f, 0.5f},
        {"undamped: the cap only decides validity", false, 0.0f, 3.0f},
    };
    const glm::vec3 start{0.0f, 0.5f, 0.0f};
    const glm::vec3 wanted{3.0f, 0.5f, 0.0f};  // a fast swipe: three units in one frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interaction::InteractableEntity& entity = Entity(start);
        entity.isLimitedMovement = true;
        entity.DampMovement = c.damped;
        entity.MovementDamping = c.damping;
        Frame();
        ASSERT_FLOAT_EQ(static_cast<float>(engine.time().deltaTime), kFrame);

        entity.DragIt(wanted);
        EXPECT_NEAR(entity.transform().position().x, c.firstStep, 1e-4f);
        if (c.damped) {
            float x = entity.transform().position().x;
            for (int frame = 0; frame < 10; ++frame) {
                entity.DragIt(wanted);
                const float now = entity.transform().position().x;
                EXPECT_LE(now - x, 0.5f + 1e-5f);
                x = now;
            }
        }
        engine.Destroy(&entity.gameObject());
    }
}

TEST_F(InteractableEntityTest, DampingMovesPartOfTheWayEachFrameAndAnAxisHoldsTheLine) {
    Frame();
    Interaction::InteractableEntity& entity = Entity({0.0f, 0.5f, 0.0f});
    entity.DampMovement = true;
    entity.MovementDamping = 15.0f;  // a quarter of the way per frame
    controller->OffsetFromTapPoint = {0.0f, 0.5f, 0.0f};
    entity.DragIt({4.0f, 0.0f, 0.0f});
    ExpectNear(entity.transform().position(), {1.0f, 0.5f, 0.0f});
    ExpectNear(entity.targetPoint, {4.0f, 0.5f, 0.0f});

    // Along the diagonal through the origin; the height stays the target's.
    entity.transform().SetPosition({0.0f, 0.5f, 0.0f});
    entity.MovementDamping = 60.0f;
    entity.UseAxisForMovement = true;
    entity.AxisOfMovement = {2.0f, 0.0f, 2.0f};
    entity.DragIt({2.0f, 0.0f, 0.0f});
    ExpectNear(entity.transform().position(), {1.0f, 0.5f, 1.0f});
}

TEST_F(InteractableEntityTest, ANonInteractableEntityIgnoresPicksDragsAndDropsAndNeverTiltsTheCamera) {
    for (bool detached : {true, false}) {
        SCOPED_TRACE(detached ? "detached" : "attached");
        controller->UseDetachedMovement = detached;
        const glm::vec3 start{1.0f, 0.5f, 1.0f};
        Interaction::InteractableEntity& entity = Entity(start);
        EntityEvents events(entity);
        entity.SetInteractable(false);
        EXPECT_FALSE(entity.IsInteractable());

        entity.PickUp();
        entity.DragIt({3.0f, 0.0f, 2.0f});
        entity.DropIt({3.0f, 0.0f, 2.0f});
        EXPECT_FALSE(entity.IsPicked());
        ExpectNear(entity.transform().position(), start);
        EXPECT_EQ(events.picked, 0);
        EXPECT_EQ(events.dropped, 0);
        EXPECT_FALSE(entity.requestedCameraTilt().has_value());

        // Switched on again, the same calls act.
        entity.SetInteractable(true);
        entity.PickUp();
        EXPECT_TRUE(entity.IsPicked());
        EXPECT_EQ(events.picked, 1);
        entity.DragIt({3.0f, 0.0f, 2.0f});
        EXPECT_NE(entity.transform().position(), start);
        EXPECT_EQ(entity.requestedCameraTilt().has_value(), detached);
        engine.Destroy(&entity.gameObject());
    }
}

TEST_F(InteractableEntityTest, DetachedDragTiltsTheCameraWithTheToolsSidewaysPosition) {
    auto* cameraMovement = camera->gameObject().AddComponent<CameraMovement::CameraMovementManager>();
    Interaction::InteractableEntity& entity = Entity({0.0f, 0.5f, 0.0f});
    Frame();  // the entity finds the camera at start
    EXPECT_EQ(entity.cameraMovementManager.get(), cameraMovement);

    struct Case {
        float x;
        float tilt;
    };
    for (const Case& c : std::vector<Case>{{-3.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.2f}, {1.5f, 0.5f},
                                           {4.0f, 1.0f}, {6.5f, 1.0f}}) {
        SCOPED_TRACE(c.x);
        entity.DragIt({c.x, 0.5f, 0.0f});
        ASSERT_TRUE(entity.requestedCameraTilt().has_value());
        EXPECT_NEAR(*entity.requestedCameraTilt(), c.tilt, 1e-5f);
    }
}

TEST_F(InteractableEntityTest, AttachedDragSitsOnTheFingerAndReportsMotionPastTheThreshold) {
    controller->UseDetachedMovement = false;
    controller->OffsetFromTapPoint = {5.0f, 5.0f, 5.0f};  // not used attached
    Interaction::InteractableEntity& entity = Entity({0.0f, 0.3f, 0.0f});
    entity.pickupOffset = {0.0f, 0.3f, 0.0f};
    entity.PickUp();
    ExpectNear(entity.previousPos, {0.0f, 0.3f, 0.0f});

    // Motion is judged on where the tool was before the step, against the last point it was
    // seen moving from: more than sqrt(0.1) away.
    struct Step {
        glm::vec3 finger;
        bool moving;
    };
    const std::vector<Step> steps = {
        {{0.2f, 0.0f, 0.0f}, false},
        {{0.3f, 0.0f, 0.0f}, false},  // 0.2 from the start
        {{0.4f, 0.0f, 0.0f}, false},  // 0.3
        {{0.8f, 0.0f, 0.0f}, true},   // 0.4: moving, and 0.4 is the new reference
        {{0.8f, 0.0f, 0.0f}, true},   // 0.8 is 0.4 past it
        {{0.9f, 0.0f, 0.0f}, false},  // standing at the new reference
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        entity.DragIt(steps[i].finger);
        EXPECT_EQ(entity.IsMoving(), steps[i].moving);
        ExpectNear(entity.transform().position(), steps[i].finger + entity.pickupOffset);
    }
    entity.DropIt({1.0f, 0.0f, 1.0f});
    ExpectNear(entity.transform().position(), {1.0f, 0.3f, 1.0f});
    EXPECT_FALSE(entity.IsPicked());
}

TEST_F(InteractableEntityTest, DropsHonourSkippingTheirLimitAndForbiddenAreas) {
    Box("Forbidden", kBlock, {0.0f, 0.0f, -2.1f}, {2.0f, 1.0f, 3.8f});  // z from -4 to -0.2
    struct Case {
        std::string name;
        bool skip;
        glm::vec3 release;
        bool prevention;
        bool picked;      // after the release
        int dropEvents;
        glm::vec3 at;     // where the tool ends up
    };
    const glm::vec3 start{0.0f, 0.5f, 0.0f};
    const std::vector<Case> cases = {
        {"skipped: still held, nothing fired", true, {0.3f, 0.0f, 0.0f}, false, true, 0, start},
        {"damped step towards the release", false, {0.3f, 0.0f, 0.0f}, false, false, 1, {0.3f, 0.0f, 0.0f}},
        // Half a unit towards the release already lies over the forbidden area.
        {"into a forbidden area: stays", false, {0.0f, 0.0f, -1.0f}, true, false, 1, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        Interaction::InteractableEntity& entity = Entity(start);
        EntityEvents events(entity);
        entity.shouldSkipDropIt = c.skip;
        entity.DampMovement = true;
        entity.MovementDamping = 60.0f;
        entity.UseOverlappingPrevention = c.prevention;
        controller->OffsetFromTapPoint = {0.0f, 0.0f, 0.0f};
        entity.PickUp();
        entity.DropIt(c.release);
        EXPECT_EQ(entity.IsPicked(), c.picked);
        EXPECT_EQ(events.dropped, c.dropEvents);
        ExpectNear(entity.transform().position(), c.at);
        engine.Destroy(&entity.gameObject());
    }
}

}  // namespace
