/*
 * Checks what destroying objects and components does to references, to the hierarchy and to the
 * hook log. Each test builds a small set of objects in an engine, destroys part of it and reads
 * the outcome, in most places before another frame has run. Recorders write their hook calls to
 * the shared log under a label, so a check can count a string such as "Brain.OnDestroy". Frames
 * are stepped by hand, which lets a test look both between a destroy call and the end of the frame
 * and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook_recorder.h"
#include "platform/engine.h"
#include "platform/scene/ref.h"

namespace {

using np::GameObject;
using np::Ref;
using np::testing::AddChild;
using np::testing::CountOf;
using np::testing::HookLog;
using np::testing::HookRecorder;

class ObjectDestructionTest : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose shutdown still logs hooks
    np::Engine engine;
};

TEST_F(ObjectDestructionTest, ReferencesReadAsNoneTheMomentTheObjectIsDestroyed) {
    GameObject& object = engine.CreateObject("Tool");
    GameObject& child = AddChild(engine, object, "Tip");
    Ref<GameObject> objectRef(&object);
    // The child is never destroyed by name; its reference has to go dead because its parent does.
    Ref<GameObject> childRef(&child);
    Ref<HookRecorder> componentRef(object.AddComponent<HookRecorder>(log, "R"));
    // A reference to the base type made from the derived one must track the same component, so
    // both are checked below.
    Ref<np::Component> baseRef = componentRef;
    // The frame is opened by hand so that the checks can run after Destroy but before EndFrame.
    engine.BeginFrame(0.02);
    engine.Destroy(&object);
    // Still inside the frame: memory is kept, but nothing reads as alive.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    // The pointer and the comparison with nullptr must agree with the bool test, although the
    // memory still exists here.
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_TRUE(componentRef == nullptr);
    EXPECT_EQ(engine.Find("Tool"), nullptr);
    EXPECT_TRUE(engine.activeScene().RootObjects().empty());
    engine.EndFrame();
    EXPECT_FALSE(objectRef);
}

TEST_F(ObjectDestructionTest, DestroyingAComponentLeavesItsObjectAndOtherComponents) {
    GameObject& object = engine.CreateObject("Customer");
    auto* brain = object.AddComponent<HookRecorder>(log, "Brain");
    auto* body = object.AddComponent<HookRecorder>(log, "Body");
    Ref<HookRecorder> brainRef(brain);
    engine.Destroy(brain);
    engine.Destroy(brain);  // twice is harmless while the memory is kept
    EXPECT_FALSE(brainRef);
    // The hook has already run by now, with no frame stepped, and two Destroy calls have produced
    // one entry.
    EXPECT_EQ(CountOf(log, "Brain.OnDestroy"), 1);
    EXPECT_TRUE(object.IsAlive());
    // Brain was added first, so getting Body back shows that the lookup passes over the destroyed
    // component.
    EXPECT_EQ(object.GetComponent<HookRecorder>(), body);
    EXPECT_EQ(object.GetComponents<HookRecorder>().size(), 1u);
    engine.Frame(0.02);
    EXPECT_EQ(CountOf(log, "Brain.Update"), 0);
    EXPECT_EQ(CountOf(log, "Body.Update"), 1);
}

// The delay is 1.0 s of scaled time and ends on the frame that reaches it. At scale 0.5 a 0.25 s
// frame adds 0.125 s, so seven frames give 0.875 and the object lives, while eight give 1.0 and it
// is gone. These steps are exact in binary, so the sums meet the limit without rounding.
TEST_F(ObjectDestructionTest, DelayedDestroyWaitsForGameTime) {
    struct Case {
        const char* name;
        double timeScale;
        int frames;  // of 0.25 s
        bool aliveAfter;
    };
    const std::vector<Case> cases = {
        {"three quarters of a second", 1.0, 3, true},
        {"one second", 1.0, 4, false},
        {"paused game time holds it", 0.0, 12, true},
        {"half speed needs two seconds", 0.5, 7, true},
        {"half speed, two seconds", 0.5, 8, false},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the time scale and the elapsed time of one case out of
        // the next.
        np::Engine local;
        local.time().timeScale = c.timeScale;
        GameObject& object = local.CreateObject("Old tool");
        Ref<GameObject> ref(&object);
        local.Destroy(&object, 1.0);
        EXPECT_TRUE(ref) << c.name << ": destroying later leaves it alive for now";
        for (int i = 0; i < c.frames; ++i) local.Frame(0.25);
        EXPECT_EQ(static_cast<bool>(ref), c.aliveAfter) << c.name;
    }
}

TEST_F(ObjectDestructionTest, DelayedDestroyOfAnObjectAlreadyGoneIsHarmless) {
    GameObject& object = engine.CreateObject("Decoration");
    Ref<GameObject> ref(&object);
    engine.Destroy(&object, 1.0);
    // The immediate destroy overtakes the delayed one. Six frames of 0.25 s make 1.5 s, well past
    // the 1.0 s at which the delayed one falls due.
    engine.Destroy(&object);
    // The pending destroy fires after the memory is gone and must not touch it.
    for (int i = 0; i < 6; ++i) engine.Frame(0.25);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectDestructionTest, DestroyAllChildrenTakesEveryDescendantAndKeepsTheParent) {
    GameObject& container = engine.CreateObject("Container");
    container.AddComponent<HookRecorder>(log, "Container");
    std::vector<Ref<GameObject>> descendants;
    for (const char* name : {"A", "B", "C"}) {
        GameObject& child = AddChild(engine, container, name);
        child.AddComponent<HookRecorder>(log, name);
        descendants.emplace_back(&child);
        // Grandchildren carry no recorder, so they are followed by reference alone. The list ends
        // up with six entries, two for each name.
        descendants.emplace_back(&AddChild(engine, child, std::string(name) + "1"));
    }
    engine.DestroyAllChildren(container.transform());
    EXPECT_TRUE(container.IsAlive());
    EXPECT_EQ(container.transform().childCount(), 0);
    for (const auto& ref : descendants) EXPECT_FALSE(ref);
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(CountOf(log, std::string(name) + ".OnDestroy"), 1) << name;
    EXPECT_EQ(CountOf(log, "Container.OnDestroy"), 0);

    // The container is reusable at once.
    AddChild(engine, container, "D");
    engine.Frame(0.02);
    // A count of 1 means that the three old children are gone and that the end of the frame did
    // not sweep away the new one with them.
    EXPECT_EQ(container.transform().childCount(), 1);
    EXPECT_EQ(container.transform().GetChild(0)->gameObject().name(), "D");
}

TEST_F(ObjectDestructionTest, DestroyedChildLeavesItsParentAtOnce) {
    GameObject& parent = engine.CreateObject("Parent");
    AddChild(engine, parent, "A");
    GameObject& b = AddChild(engine, parent, "B");
    AddChild(engine, parent, "C");
    engine.Destroy(&b);
    // An assertion that stops the test, since the next line dereferences the child at index 1. C
    // has moved there from index 2.
    ASSERT_EQ(parent.transform().childCount(), 2);
    EXPECT_EQ(parent.transform().GetChild(1)->gameObject().name(), "C");
    EXPECT_EQ(parent.transform().Find("B"), nullptr);
}

}  // namespace
