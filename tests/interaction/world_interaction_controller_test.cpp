/*
 * Plays simulated finger gestures against the world interaction controller and checks which object
 * is picked, dragged, dropped or clicked. The tests share one scene fixture, which supplies the
 * controller with its picker, dragger, dropper and clicker, and helpers that convert between
 * screen points and the table plane. A tool is either pinned with UpdateSpecificDragableEntity, so
 * that a press beside it still moves it, or searched for under the finger after
 * SwitchWorldInteractionToPickableTapAndDrag. A gesture is Press, then MoveTo, then Release, and
 * expectations placed between these calls depend on that order.
 */
#include <string>
#include <vector>

#include "game_flow/game_manager/game_manager.h"
#include "interaction/clickable_entity.h"
#include "interaction/interaction_scene.h"
#include "platform/log/log.h"

namespace {

using InteractionTesting::EntityEvents;
using InteractionTesting::InteractionScene;

constexpr float kEps = 1e-3f;

// Compares axis by axis, so a failure shows which coordinate is off. The tolerance absorbs the
// rounding of going from world to screen and back.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

using WorldInteraction = InteractionScene;

TEST_F(WorldInteraction, PressOverAHudButtonNeitherPicksNorMovesTheTool) {
    // The tool lies right under the button, so without the interface the press would pick it.
    const glm::vec3 under = OnPlane(kButtonCentre) + glm::vec3(0.0f, 0.5f, 0.0f);
    Interaction::InteractableEntity& tool = Tool(under, true);
    EntityEvents events(tool);
    // Pinning the tool as well opens the second route to it: a press on free table would move it
    // even without a pick, so the button has to stop both.
    controller->UpdateSpecificDragableEntity(&tool.gameObject());

    Press(kButtonCentre);
    MoveTo(kButtonCentre + glm::vec2(150.0f, 300.0f));  // off the button, over the table
    MoveTo(kButtonCentre + glm::vec2(200.0f, 400.0f));
    Release();

    // The press decides for the whole gesture: although the later moves leave the button, nothing
    // was picked, so there is nothing to drag and the release has nothing to drop.
    EXPECT_FALSE(tool.IsPicked());
    EXPECT_EQ(events.picked, 0);
    EXPECT_EQ(events.dropped, 0);
    ExpectNear(tool.transform().position(), under);
    EXPECT_EQ(controller->GetPickedObject(), nullptr);
    EXPECT_FALSE(dragger->IsDragging);
}

TEST_F(WorldInteraction, ReleaseOverTheHudDoesNotDropAndKeepsTheGestureUntilTheNextPress) {
    Interaction::InteractableEntity& tool = Tool({1.0f, 0.5f, 1.0f});
    EntityEvents events(tool);
    controller->UpdateSpecificDragableEntity(&tool.gameObject());

    Press({300.0f, 500.0f});
    MoveTo({320.0f, 520.0f});
    EXPECT_TRUE(dragger->IsDragging);
    // The finger slides onto the button in mid-drag. A release there does not end the gesture, so
    // the picked object and the draggable both stay set.
    MoveTo(kButtonCentre);
    Release();
    EXPECT_EQ(events.dropped, 0);
    EXPECT_EQ(controller->GetPickedObject(), &tool.gameObject());
    EXPECT_NE(dragger->draggable.get(), nullptr);

    // The next gesture on the table ends normally.
    Press({300.0f, 500.0f});
    MoveTo({310.0f, 500.0f});
    Release();
    // The count is 1, not 2, because the release over the button added nothing. This release drops
    // the tool and clears the picked object, the draggable and the droppable together.
    EXPECT_EQ(events.dropped, 1);
    EXPECT_EQ(controller->GetPickedObject(), nullptr);
    EXPECT_EQ(dragger->draggable.get(), nullptr);
    EXPECT_EQ(dropper->droppable.get(), nullptr);
}

TEST_F(WorldInteraction, PinnedToolFollowsTheFingersDisplacementDetachedAndTheFingerAttached) {
    struct Case {
        std::string name;
        bool detached;
    };
    for (const Case& c : std::vector<Case>{{"detached", true}, {"attached", false}}) {
        SCOPED_TRACE(c.name);
        controller->UseDetachedMovement = c.detached;
        const glm::vec3 start{1.5f, 0.5f, 2.0f};
        Interaction::InteractableEntity& tool = Tool(start, false, c.name.c_str());
        // A non-zero offset makes it visible that both movement modes add it to the dragged
        // position.
        tool.pickupOffset = {0.0f, 0.25f, 0.0f};
        controller->UpdateSpecificDragableEntity(&tool.gameObject());

        // Empty table space well away from the tool.
        const glm::vec2 press = ScreenAt({-1.5f, 0.0f, -2.0f});
        Press(press);
        // The gap between tool and finger is taken once, at the press, and does not include
        // pickupOffset.
        ExpectNear(controller->OffsetFromTapPoint, start - OnPlane(press));
        const std::vector<glm::vec2> path = {press + glm::vec2(20, 10), press + glm::vec2(60, 45),
                                             press + glm::vec2(130, 90)};
        for (glm::vec2 finger : path) {
            MoveTo(finger);
            // Detached movement adds the finger's travel since the press to the start position, so
            // the gap to the finger stays. Attached movement puts the tool at the finger's own
            // point on the plane, and the start position drops out.
            const glm::vec3 expected = c.detached ? start + (OnPlane(finger) - OnPlane(press)) + tool.pickupOffset
                                                  : OnPlane(finger) + tool.pickupOffset;
            ExpectNear(tool.transform().position(), expected);
        }
        // Checked before the release: the controller holds the last finger position and the one
        // just before it.
        EXPECT_EQ(controller->dragPoint, path.back());
        EXPECT_EQ(controller->previousDragPoint, path[path.size() - 2]);
        Release();
        // Both cases run in the same scene, so the tool of this pass must go before the next one
        // is made.
        engine.Destroy(&tool.gameObject());
    }
}

TEST_F(WorldInteraction, ABlockerUnderTheFingerFreezesTheToolUntilTheFingerLeavesIt) {
    Box("Blocker", kBlock, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    const glm::vec3 start{2.0f, 0.5f, 3.0f};
    Interaction::InteractableEntity& tool = Tool(start);
    controller->UpdateSpecificDragableEntity(&tool.gameObject());

    const glm::vec2 press = ScreenAt({-2.0f, 0.0f, 0.0f});
    Press(press);
    MoveTo(ScreenAt({-1.0f, 0.0f, 0.0f}));
    // The finger goes from x = -2 to x = -1, a shift of 1, so the tool's x goes from 2 to 3.
    const glm::vec3 beforeBlocker = start + glm::vec3(1.0f, 0.0f, 0.0f);
    ExpectNear(tool.transform().position(), beforeBlocker);
    // Two points over the box are tried, to show that the tool stays frozen while the finger moves
    // about on the blocker and not just on arrival.
    for (glm::vec3 over : {glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.3f, 0.0f, -0.2f)}) {
        MoveTo(ScreenAt(over));
        ExpectNear(tool.transform().position(), beforeBlocker);
    }
    // Off the blocker the tool is back under the finger's displacement since the press.
    MoveTo(ScreenAt({1.5f, 0.0f, 0.0f}));
    // From x = -2 to x = 1.5 is a shift of 3.5, so x becomes 5.5. The stretch travelled over the
    // blocker counts too, because the shift is taken from the press and not from the last accepted
    // move.
    ExpectNear(tool.transform().position(), start + glm::vec3(3.5f, 0.0f, 0.0f));
}

TEST_F(WorldInteraction, ReleaseOverABlockerOrOffTheSurfaceDoesNotDrop) {
    Box("Blocker", kBlock, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Interaction::InteractableEntity& tool = Tool({2.0f, 0.5f, 3.0f});
    EntityEvents events(tool);
    controller->UpdateSpecificDragableEntity(&tool.gameObject());
    // With this mask the open table still accepts a drop, as the second gesture shows, while the
    // box on the kBlock layer does not.
    dropper->targetMask = np::LayerMask::Of(kDrag);

    Press(ScreenAt({-2.0f, 0.0f, 0.0f}));
    MoveTo(ScreenAt({0.0f, 0.0f, 0.0f}));
    Release();
    EXPECT_EQ(events.dropped, 0);
    EXPECT_EQ(controller->GetPickedObject(), nullptr);  // the gesture still ends

    // The pin outlives the first gesture, so a new press takes the tool again, and a press without
    // any move is enough for a drop.
    Press(ScreenAt({-2.0f, 0.0f, 0.0f}));
    Release();
    EXPECT_EQ(events.dropped, 1);
}

TEST_F(WorldInteraction, ThePickerTakesTheFirstEntryTheQueryReportsUnlessABlockerIsOnTheRay) {
    struct Case {
        std::string name;
        bool blocker;
        bool farPicked;
    };
    for (const Case& c : std::vector<Case>{{"first entry, though farther", false, true}, {"blocked", true, false}}) {
        SCOPED_TRACE(c.name);
        // Enabled first, so reported first, though the other box is nearer the camera.
        Interaction::InteractableEntity& far = Tool({0.0f, 1.0f, 0.0f}, true, "Far");
        Interaction::InteractableEntity& near = Tool({0.0f, 3.0f, 0.0f}, true, "Near");
        // The blocker at height 8 sits above both tools, so the ray towards the origin meets it as
        // well. The press then picks neither tool.
        np::GameObject* blocker = c.blocker ? &Box("Blocker", kBlock, {0.0f, 8.0f, 0.0f}, glm::vec3(0.5f)) : nullptr;
        controller->SwitchWorldInteractionToPickableTapAndDrag();

        Press(ScreenAt({0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(far.IsPicked(), c.farPicked);
        EXPECT_FALSE(near.IsPicked());
        EXPECT_EQ(controller->GetPickedObject(), c.farPicked ? &far.gameObject() : nullptr);
        EXPECT_EQ(picker->GetPickable(), c.farPicked ? &far : nullptr);
        Release();
        EXPECT_EQ(picker->GetPickable(), nullptr);
        engine.Destroy(&far.gameObject());
        engine.Destroy(&near.gameObject());
        if (blocker) engine.Destroy(blocker);
    }
}

TEST_F(WorldInteraction, UnpinnedPressDragsWhatItPickedAndAPressOnNothingDragsNothing) {
    // With attached movement the dragged tool lands exactly on the finger's plane point, so the
    // position expected below does not involve where it started.
    controller->UseDetachedMovement = false;
    Interaction::InteractableEntity& tool = Tool({0.0f, 0.5f, 0.0f}, true);
    controller->SwitchWorldInteractionToPickableTapAndDrag();

    Press(ScreenAt({2.0f, 0.0f, 2.0f}));  // beside the tool
    MoveTo(ScreenAt({2.0f, 0.0f, 3.0f}));
    ExpectNear(tool.transform().position(), {0.0f, 0.5f, 0.0f});
    Release();

    Press(ScreenAt({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(tool.IsPicked());
    const glm::vec2 finger = ScreenAt({1.0f, 0.0f, -1.0f});
    MoveTo(finger);
    ExpectNear(tool.transform().position(), OnPlane(finger));
    Release();
    EXPECT_FALSE(tool.IsPicked());
}

TEST_F(WorldInteraction, APinnedToolThatWasDestroyedCountsAsNone) {
    np::GameObject& tool = Tool({0.0f, 0.5f, 0.0f}).gameObject();
    controller->UpdateSpecificDragableEntity(&tool);
    engine.Destroy(&tool);
    // The controller was given the tool before it was destroyed and has not been told since. The
    // press must find that out, and the move and release after it must run through without an
    // object.
    Press({270.0f, 480.0f});
    EXPECT_EQ(controller->GetPickedObject(), nullptr);
    MoveTo({300.0f, 500.0f});
    Release();
}

TEST_F(WorldInteraction, ClicksLandOnlyWhileTheUpgradeModeIsOpen) {
    // The level controller only for its flag: it never starts, so it loads no customer.
    auto* gm = engine.CreateObject("GameManager").AddComponent<GameLoop::GameManager>();
    gm->SetEnabled(false);
    np::GameObject& fitting = Box("Fitting", np::PhysicsLayers::kDefault, {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    auto* clickable = fitting.AddComponent<Interaction::ClickableEntity>();
    int clicks = 0;
    clickable->OnClicked.Add([&clicks] { ++clicks; });

    struct Case {
        bool upgradeActive;
        int clicksAfter;
    };
    // The click count carries over from pass to pass: 0, 1, 1, 2. A pass with the mode closed must
    // leave it unchanged.
    for (const Case& c : std::vector<Case>{{false, 0}, {true, 1}, {false, 1}, {true, 2}}) {
        SCOPED_TRACE(c.upgradeActive ? "upgrade mode" : "play");
        gm->isUpgradeActive = c.upgradeActive;
        // A new capture for each pass keeps a message logged in an earlier pass from satisfying
        // the check below.
        np::LogCapture log;
        Press(ScreenAt({0.0f, 0.0f, 0.0f}));
        Release();
        EXPECT_EQ(clicks, c.clicksAfter);
        EXPECT_EQ(log.Contains(np::LogLevel::Debug, "returned"), !c.upgradeActive);
        // The clickable is not cleared by a release or by a refused press: in the third pass the
        // mode is closed, yet the one found in the second pass is still returned.
        EXPECT_EQ(clicker->GetClickable(), c.clicksAfter > 0 ? clickable : nullptr);
    }
}

TEST_F(WorldInteraction, ScreenDistanceAndTheObjectBehindAPickable) {
    // The answer is true when the points are farther apart than the range. Offsets 6 and 8 give
    // exactly 10 and false; 6 and 8.1 give about 10.08 and true.
    EXPECT_FALSE(controller->IsInRange({0, 0}, {6, 8}));  // exactly the range
    EXPECT_TRUE(controller->IsInRange({0, 0}, {6, 8.1f}));
    Interaction::InteractableEntity& tool = Tool({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Interaction::WorldInteractionController::GetGameObject(&tool), &tool.gameObject());
    EXPECT_EQ(Interaction::WorldInteractionController::GetGameObject(nullptr), nullptr);
}

TEST_F(WorldInteraction, InteractorsThatTakeTheirOwnTapsActOnEveryPress) {
    Interaction::InteractableEntity& tool = Tool({0.0f, 0.5f, 0.0f}, true);
    EXPECT_FALSE(picker->enabled());  // switched off at start: only the controller drives it
    np::GameObject& own = engine.CreateObject("OwnPicker");
    auto* ownPicker = own.AddComponent<Interaction::ObjectPicker>();
    ownPicker->acceptOwnTapInput = true;
    ownPicker->targetMask = np::LayerMask::Of(kPickable);
    // The flag has to be set before this frame, since a picker without it is switched off at
    // start.
    Frame();
    EXPECT_TRUE(ownPicker->enabled());
    Press(ScreenAt({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ownPicker->GetPickable(), &tool);
}

}  // namespace
