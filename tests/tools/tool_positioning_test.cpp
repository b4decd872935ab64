// How a dragged tool sits: turned to face the nail, kept over the hands, lifted by stencils.
#include "interaction/interactable_entity.h"
#include "interaction/interactor_interfaces.h"
#include "platform/physics/rigidbody.h"
#include "tools/offset_tool.h"
#include "tools/tool_alignment.h"
#include "tools/tool_screen_constraints.h"
#include "tools/tool_scene_fixture.h"

namespace {

// The smallest thing that can be held.
class HeldFlag : public np::Component, public Interaction::IPickable {
public:
    bool IsPicked() const override { return picked; }
    void SetIsPicked(bool value) override { picked = value; }
    void PickUp() override { picked = true; }
    bool IsMoving() const override { return false; }
    void SetIsMoving(bool) override {}
    bool picked = false;
};

class ToolAlignmentTest : public tools_test::ToolSceneTest {
protected:
    // A file-like tool at the origin, looking along +z, held by `Pickable`.
    template <class Pickable = HeldFlag>
    ToolAlignment& MakeTool() {
        tool = &engine.CreateObject("Tool");
        tool->AddComponent<np::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.2f, 0.1f, 0.6f));
        body = tool->AddComponent<np::Rigidbody>();
        // Starts kinematic and without gravity, so the tool stays where a test puts it until the
        // alignment hands it to physics.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        // Added before the alignment, so that the component it reads the held state from is
        // already on the object.
        pickable = tool->AddComponent<Pickable>();
        return *tool->AddComponent<ToolAlignment>();
    }
    // A thin upright plate of nail `ahead` units in front of the tool and `side` to its right,
    // its face turned by `yaw` degrees.
    np::GameObject& PlateAt(float side, float ahead, float yaw = 0.0f, float width = 0.1f) {
        np::GameObject& plate = MakeNail(0, {side, 0.0f, ahead}, {width, 0.4f, 0.05f});
        plate.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        return plate;
    }
    // Yaw about the vertical axis: 0 along +z and positive towards +x, so a forward of (1, 0, 1)
    // gives 45 degrees.
    float YawDegrees() const {
        const glm::vec3 f = tool->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    np::GameObject* tool = nullptr;
    np::Rigidbody* body = nullptr;
    Interaction::IPickable* pickable = nullptr;
};

TEST_F(ToolAlignmentTest, TheSearchFansOutRightThenLeftInTenthSteps) {
    struct Case {
        const char* name;
        float side;
        int step;
        bool leftPass;
    };
    // A step of -1 stands for no hit. Plates at 0.45 and -0.45 are both found at step 2, and only
    // the pass tells right from left. The last case follows a hit on the left pass, so it also
    // shows that a new search clears the old result.
    const Case cases[] = {
        {"dead ahead", 0.0f, 0, false},
        {"a little to the right", 0.45f, 2, false},
        {"far to the right", 1.2f, 10, false},
        {"a little to the left", -0.45f, 2, true},
        {"beyond both fans", 2.5f, -1, false},
    };
    ToolAlignment& alignment = MakeTool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        np::GameObject& plate = PlateAt(c.side, 0.4f);
        // Called directly, with no frame run, so the tool is not turned between cases and each
        // search starts from the same pose.
        alignment.DetectNailBounds();
        EXPECT_EQ(alignment.gotHit, c.step >= 0);
        EXPECT_EQ(alignment.hitStep, c.step);
        EXPECT_EQ(alignment.hitOnLeftPass, c.leftPass);
        // The next search runs without a frame in between, so the plate has to be out of the way
        // at once. If the plate dead ahead stayed, it would answer with step 0 again.
        engine.Destroy(&plate);
    }
}

TEST_F(ToolAlignmentTest, ANailInFrontHandsTheToolToPhysicsAndTurnsItToFaceTheNail) {
    ToolAlignment& alignment = MakeTool();
    // The plate is 2 units wide, so it still covers the tool's path when turned by 30 degrees.
    PlateAt(0.0f, 0.6f, 30.0f, 2.0f);
    Frame();
    EXPECT_TRUE(alignment.gotHit);
    EXPECT_EQ(alignment.hitStep, 0) << "held at the nail's centre, the first step finds it";
    EXPECT_FALSE(body->isKinematic());
    const float firstYaw = YawDegrees();
    EXPECT_GT(firstYaw, 0.0f);
    // 240 frames are 4 seconds, time enough for the turn to settle.
    Frames(240);
    EXPECT_NEAR(YawDegrees(), 30.0f, 2.0f) << "facing into the plate";
    EXPECT_NEAR(glm::dot(tool->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f) << "up stays up";
}

TEST_F(ToolAlignmentTest, WithoutANailItEasesBackFasterTheLongerItIsFree) {
    ToolAlignment& alignment = MakeTool();
    np::GameObject& plate = PlateAt(0.0f, 0.4f, 0.0f);
    Frame();
    ASSERT_TRUE(alignment.lastFrameHit());
    engine.Destroy(&plate);
    // Turned to 45 degrees only after the plate is gone, so the next frame finds no nail and has a
    // known angle to ease back from.
    tool->transform().SetRotation(np::LookRotation({1.0f, 0.0f, 1.0f}));
    Frame();  // contact lost: the body is kinematic again and the ease restarts
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(alignment.lastFrameHit());
    EXPECT_EQ(alignment.timeCount(), 0.0f);
    EXPECT_NEAR(YawDegrees(), 45.0f, 1e-3f) << "a factor of 0 does not turn it yet";
    // The factor grows by 0.3 a second, so each frame turns it a larger share of the way.
    Frames(4);
    const float early = 45.0f - YawDegrees();
    const float yawAfter5 = YawDegrees();
    Frames(4);
    const float later = yawAfter5 - YawDegrees();
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(later, early);
    Frames(51);
    // Since the frame that reset the count, 4 + 4 + 51 = 59 frames have run. At 0.3 / 60 = 0.005 a
    // frame that makes 0.295, inside the tolerance.
    EXPECT_NEAR(alignment.timeCount(), 0.3f, 0.01f);
    EXPECT_LT(std::abs(YawDegrees()), 1.0f) << "back to neutral within about a second";
}

TEST_F(ToolAlignmentTest, HoldOnlyAlignmentLeavesADroppedToolAsItIs) {
    struct Case {
        const char* name;
        bool holdOnly;
        bool held;
        bool turns;
    };
    const Case cases[] = {
        {"always aligning, dropped", false, false, true},
        {"hold only, held", true, true, true},
        {"hold only, dropped", true, false, false},
    };
    ToolAlignment& alignment = MakeTool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alignment.shouldOnlyAlignWhenHold = c.holdOnly;
        pickable->SetIsPicked(c.held);
        const glm::quat start = np::LookRotation({1.0f, 0.0f, 1.0f});
        // Each case needs the rotation set again, because an aligning tool has eased away from it.
        // Otherwise the dropped tool would count as turned before its frames ran.
        tool->transform().SetRotation(start);
        Frames(90);  // no nail: an aligning tool eases back
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product of 0.99999 is a turn of about half a degree, so smaller changes count as
        // standing still.
        EXPECT_EQ(std::abs(glm::dot(tool->transform().rotation(), start)) < 0.99999f, c.turns);
    }
}

TEST_F(ToolAlignmentTest, TheDraggableEntityIsThePickableItReads) {
    // The entity takes the place of HeldFlag, and the test sets the held state through the same
    // IPickable interface that HeldFlag implements.
    ToolAlignment& alignment = MakeTool<Interaction::InteractableEntity>();
    alignment.shouldOnlyAlignWhenHold = true;
    const glm::quat start = np::LookRotation({1.0f, 0.0f, 1.0f});
    tool->transform().SetRotation(start);
    Frames(30);
    EXPECT_FLOAT_EQ(std::abs(glm::dot(tool->transform().rotation(), start)), 1.0f);
    pickable->SetIsPicked(true);
    Frames(30);
    EXPECT_LT(std::abs(glm::dot(tool->transform().rotation(), start)), 0.99999f);
}

class ToolScreenConstraintsTest : public tools_test::ToolSceneTest {
protected:
    ToolScreenConstraints& MakeTool(bool withEntity, bool interactable) {
        tool = &engine.CreateObject("Tool");
        // Without an entity the interactable argument has no effect.
        if (withEntity) tool->AddComponent<Interaction::InteractableEntity>()->SetInteractable(interactable);
        auto* bounds = tool->AddComponent<ToolScreenConstraints>();
        bounds->x = true;
        bounds->clampXLeft = -1.0f;
        bounds->clampXRight = 3.0f;
        bounds->z = true;
        bounds->clampZDown = -11.0f;
        bounds->clampZUp = -9.0f;
        return *bounds;
    }
    np::GameObject* tool = nullptr;
};

TEST_F(ToolScreenConstraintsTest, KeepsAHeldToolOverTheHandsAfterEverythingElseMovedIt) {
    struct Case {
        const char* name;
        bool entity, interactable, clampX, clampZ;
        glm::vec3 at, expected;
    };
    // The bounds are -1 to 3 in x and -11 to -9 in z, and y passes through unchanged. From (7, 5,
    // -20), x comes down to 3 and z up to -11; from (-4, 5, -2), x goes up to -1 and z down to -9.
    // An entity that is not interactable switches the clamping off, while having no entity leaves
    // it on.
    const Case cases[] = {
        {"inside", true, true, true, true, {1, 5, -10}, {1, 5, -10}},
        {"beyond both bounds", true, true, true, true, {7, 5, -20}, {3, 5, -11}},
        {"below both bounds", true, true, true, true, {-4, 5, -2}, {-1, 5, -9}},
        {"x only", true, true, true, false, {7, 5, -20}, {3, 5, -20}},
        {"z only", true, true, false, true, {7, 5, -20}, {7, 5, -11}},
        {"without a draggable entity", false, true, true, true, {7, 5, -20}, {3, 5, -11}},
        {"flying (not interactable)", true, false, true, true, {40, 9.95f, -9.6f}, {40, 9.95f, -9.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolScreenConstraints& bounds = MakeTool(c.entity, c.interactable);
        bounds.x = c.clampX;
        bounds.z = c.clampZ;
        tool->transform().SetPosition(c.at);
        Frame();
        const glm::vec3 p = tool->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        // Each case builds a new tool, so the old one goes before the next is made.
        engine.Destroy(tool);
    }
}

TEST_F(ToolScreenConstraintsTest, TheLevelsEndLetsTheToolLeave) {
    ToolScreenConstraints& bounds = MakeTool(true, true);
    gm->OnGameFinish.Raise();
    EXPECT_TRUE(bounds.shouldStop);
    tool->transform().SetPosition({65.0f, -1.29f, -8.14f});
    Frame();
    // Compared exactly, since nothing may write to the position once the constraint has stopped.
    // With x at 65, a clamp still at work would pull it back to 3.
    EXPECT_EQ(tool->transform().position(), glm::vec3(65.0f, -1.29f, -8.14f));
    // A tool put away stops listening.
    ToolScreenConstraints& later = MakeTool(true, true);
    // MakeTool has pointed tool at the second object, so this puts away the later tool and not the
    // first.
    tool->SetActive(false);
    gm->OnGameFinish.Raise();
    EXPECT_FALSE(later.shouldStop);
}

class OffsetToolTest : public tools_test::ToolSceneTest {};

TEST_F(OffsetToolTest, EveryFinishedStencilLiftsTheToolAndItsWorkingPosition) {
    np::GameObject& brush = engine.CreateObject("Brush");
    brush.transform().SetPosition({1.32f, 9.95f, -9.6f});
    auto* offset = brush.AddComponent<OffsetTool>();
    offset->offsetValue = {0.0f, 0.6f, 0.0f};
    // No frame is run: the lift happens while the event is raised. The three events together add
    // 1.2 to y, both to the offset and to the tool's position, which goes from 9.95 to 11.15.
    for (int stencil : {2, 3, 4}) gm->OnStencilCompleted.Raise(stencil);
    EXPECT_NEAR(offset->offsetValue.y, 0.6f + 1.2f, 1e-5f);
    EXPECT_NEAR(brush.transform().position().y, 9.95f + 1.2f, 1e-5f);
    EXPECT_EQ(offset->offsetValue.x, 0.0f);
    brush.SetActive(false);
    gm->OnStencilCompleted.Raise(5);
    EXPECT_NEAR(offset->offsetValue.y, 1.8f, 1e-5f) << "a tool put away is not lifted";
}

}  // namespace
