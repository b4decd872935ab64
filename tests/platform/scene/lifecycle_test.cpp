/*
 * Pins down which component hooks run, how often and in what order, as objects are built, switched
 * on and off, stepped and destroyed. Recorders, a frame system and a routine all write to the
 * fixture's one log, which is mostly compared whole, so an extra or missing call fails as surely
 * as a misplaced one. Waking, enabling, disabling and destroying log their hooks during the call
 * that causes them, while Start and the per-frame hooks need a frame. Frame() clears the log
 * first, so hooks from such calls must be checked before it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook_recorder.h"
#include "platform/engine.h"
#include "platform/time/routine.h"

namespace {

using np::GameObject;
using np::ObjectTemplate;
using np::testing::AddChild;
using np::testing::CountOf;
using np::testing::HookLog;
using np::testing::HookRecorder;
using np::testing::IndexOf;

// One frame is exactly one physics step, so every frame has one FixedUpdate.
constexpr double kFrame = 0.02;

class LifecycleTest : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose shutdown still logs hooks
    np::Engine engine;

    // On an active object outside a template, Awake and OnEnable have already run when this
    // returns, so an action set on the result can only catch later hooks such as Start. Inside a
    // template's builder both are still to come, and an "Awake" action set there does run.
    HookRecorder& Recorded(GameObject& object, const std::string& label) {
        return *object.AddComponent<HookRecorder>(log, label);
    }
    // Runs one frame and hands back only the hooks logged during it.
    HookLog Frame() {
        // Drops whatever setup logged, such as Awake and OnEnable. The return value is a copy, so
        // it stays valid when the next call clears the log.
        log.clear();
        engine.Frame(kFrame);
        return log;
    }
};

TEST_F(LifecycleTest, TemplateTreeWakesOnlyOnceItIsCompletelyBuilt) {
    const ObjectTemplate tmpl{"Parent", [&](GameObject& root) {
                                  Recorded(root, "P");
                                  Recorded(AddChild(engine, root, "Child"), "C");
                                  log.push_back("built");
                              }};
    engine.Instantiate(tmpl, {0, 0, 0});
    // Waking goes object by object: the parent is both awoken and enabled before the child is
    // awoken.
    EXPECT_EQ(log, (HookLog{"built", "P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));

    // Frames go phase by phase instead: each hook reaches both components before the next hook
    // begins.
    EXPECT_EQ(Frame(), (HookLog{"P.Start", "C.Start", "P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update",
                                "P.LateUpdate", "C.LateUpdate"}));
    EXPECT_EQ(CountOf(Frame(), "P.Start"), 0) << "Start runs once";
}

TEST_F(LifecycleTest, ParentAwakeSeesTheWholeTemplateTree) {
    // Starts at a count no object can have, so an Awake that never ran cannot pass for one that
    // saw no children.
    int childrenSeen = -1;
    bool childRecorderSeen = false;
    const ObjectTemplate tmpl{"Parent", [&](GameObject& root) {
                                  // The action is in place before the child exists, yet it must
                                  // see the child, because waking waits until the builder has
                                  // returned.
                                  Recorded(root, "P").actions["Awake"] = [&](HookRecorder& self) {
                                      childrenSeen = self.transform().childCount();
                                      childRecorderSeen = self.gameObject().GetComponentInChildren<HookRecorder>() !=
                                                          nullptr;
                                  };
                                  Recorded(AddChild(engine, root, "Child"), "C");
                              }};
    engine.Instantiate(tmpl, {0, 0, 0});
    EXPECT_EQ(childrenSeen, 1);
    EXPECT_TRUE(childRecorderSeen);
}

// A routine and a frame system mark the phases between the component hooks.
np::Routine MarkPhases(HookLog& log) {
    // Started from Start, the routine gets past this wait only in the second frame, between Update
    // and AfterUpdate. The wait below then ends within that same frame, just before the system's
    // own end-of-frame mark. The routine holds the log by reference, so the log must outlive it.
    co_await np::Wait::NextFrame();
    log.push_back("sequence");
    co_await np::Wait::EndOfFrame();
    log.push_back("end of frame");
}

struct PhaseSystem : np::FrameSystem {
    explicit PhaseSystem(HookLog& l) : log(l) {}
    void OnFrameStart() override { log.push_back("sys.FrameStart"); }
    void OnFixedStep() override { log.push_back("sys.FixedStep"); }
    void OnAfterUpdate() override { log.push_back("sys.AfterUpdate"); }
    void OnEndOfFrame() override { log.push_back("sys.EndOfFrame"); }
    HookLog& log;
};

TEST_F(LifecycleTest, FrameRunsStartFixedUpdateUpdateSequencesLateUpdateThenEndOfFrame) {
    PhaseSystem system(log);
    engine.AddSystem(system);
    // Setting the action after the component was added is early enough, since Start waits for the
    // first frame.
    Recorded(engine.CreateObject("Object"), "R").actions["Start"] = [&](HookRecorder& self) {
        self.StartRoutine(MarkPhases(log));
    };
    EXPECT_EQ(Frame(), (HookLog{"sys.FrameStart", "R.Start", "R.FixedUpdate", "sys.FixedStep", "R.Update",
                                "sys.AfterUpdate", "R.LateUpdate", "sys.EndOfFrame"}));
    EXPECT_EQ(Frame(), (HookLog{"sys.FrameStart", "R.FixedUpdate", "sys.FixedStep", "R.Update", "sequence",
                                "sys.AfterUpdate", "R.LateUpdate", "end of frame", "sys.EndOfFrame"}));
    // The system is a local of this test, while the engine lives on in the fixture, so it must be
    // taken out before the test returns.
    engine.RemoveSystem(system);
}

TEST_F(LifecycleTest, StartPrecedesEveryFixedUpdateOfTheFirstFrameEvenWithSeveralSteps) {
    Recorded(engine.CreateObject("Object"), "R");
    log.clear();
    // 3 * 0.02 is three physics steps in one frame: FixedUpdate runs three times, but Start,
    // Update and LateUpdate once each. The fixture's Frame() cannot do this, as it advances by a
    // single step.
    engine.Frame(3 * kFrame);
    EXPECT_EQ(log, (HookLog{"R.Start", "R.FixedUpdate", "R.FixedUpdate", "R.FixedUpdate", "R.Update",
                            "R.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAnAncestorDisablesTheSubtreeAndReactivatingEnablesIt) {
    GameObject& root = engine.CreateObject("Root");
    GameObject& child = AddChild(engine, root, "Child");
    GameObject& grandchild = AddChild(engine, child, "Grandchild");
    Recorded(root, "R");
    Recorded(child, "C");
    Recorded(grandchild, "G");
    // Gets Start out of the way, so the hooks checked below come from switching objects on and
    // off.
    Frame();

    log.clear();
    root.SetActive(false);
    EXPECT_EQ(log, (HookLog{"R.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // Only the ancestor was switched; the grandchild's own flag is untouched, which is what lets
    // it come back later.
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_TRUE(Frame().empty()) << "inactive objects get no per-frame hooks";

    // A child switched off on its own stays off when its ancestor comes back.
    child.SetActive(false);
    log.clear();
    root.SetActive(true);
    // The grandchild stays off too, although its own flag is on, because its parent is still off.
    // It follows once the child is switched on.
    EXPECT_EQ(log, (HookLog{"R.OnEnable"}));
    child.SetActive(true);
    EXPECT_EQ(log, (HookLog{"R.OnEnable", "C.OnEnable", "G.OnEnable"}));
    EXPECT_EQ(CountOf(Frame(), "C.Start"), 0) << "re-enabling does not start again";
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStartedUntilEnabled) {
    HookRecorder* recorder = nullptr;
    const ObjectTemplate tmpl{"Object", [&](GameObject& root) {
                                  recorder = &Recorded(root, "R");
                                  // Done inside the builder, before anything wakes, so OnEnable is
                                  // held back while Awake still runs.
                                  recorder->SetEnabled(false);
                              }};
    engine.Instantiate(tmpl, {0, 0, 0});
    EXPECT_EQ(log, (HookLog{"R.Awake"}));
    EXPECT_TRUE(Frame().empty());

    log.clear();
    recorder->SetEnabled(true);
    EXPECT_EQ(log, (HookLog{"R.OnEnable"}));
    // Start was put off, not lost: it comes at the head of the first frame after enabling.
    EXPECT_EQ(Frame(), (HookLog{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysTheObjectAndItsChildren) {
    GameObject& root = engine.CreateObject("Root");
    GameObject& child = AddChild(engine, root, "Child");
    Recorded(root, "R");
    Recorded(child, "C");
    Frame();

    log.clear();
    engine.Destroy(&root);
    // Whether parent or child goes first is left open; only the order within each object is
    // checked. The counts matter as well, because IndexOf gives -1 for a missing entry and a lost
    // OnDisable would otherwise pass the comparison.
    for (const std::string label : {"R", "C"}) {
        EXPECT_EQ(CountOf(log, label + ".OnDisable"), 1) << label;
        EXPECT_EQ(CountOf(log, label + ".OnDestroy"), 1) << label;
        EXPECT_LT(IndexOf(log, label + ".OnDisable"), IndexOf(log, label + ".OnDestroy")) << label;
    }
    EXPECT_FALSE(child.IsAlive());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentThatNeverWokeRunsNoHooks) {
    GameObject& object = engine.CreateObject("Dormant");
    // Switched off before the recorder is added, so Awake never runs, and without an Awake no
    // OnDestroy is owed.
    object.SetActive(false);
    HookRecorder& recorder = Recorded(object, "R");
    engine.Destroy(&recorder);
    engine.Destroy(&object);
    EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    GameObject& object = engine.CreateObject("Object");
    Recorded(object, "A").actions["Update"] = [&](HookRecorder& self) {
        // Without this, each later Update would add another B. The recorder runs a copy of the
        // action, so erasing the stored one from inside it is allowed.
        self.actions.erase("Update");
        Recorded(self.gameObject(), "B");
    };
    // B wakes in the middle of A's Update but gets no LateUpdate, although that phase is still
    // ahead: its per-frame hooks wait until it has started.
    EXPECT_EQ(Frame(), (HookLog{"A.Start", "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    EXPECT_EQ(Frame(), (HookLog{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWakesOnlyWhenTheObjectIsActivated) {
    GameObject& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    GameObject& child = AddChild(engine, parent, "Child");
    // The child's own flag is on, but its parent is off, so adding the component logs nothing.
    Recorded(child, "C");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Frame().empty());

    parent.SetActive(true);
    EXPECT_EQ(log, (HookLog{"C.Awake", "C.OnEnable"}));
    EXPECT_EQ(Frame(), (HookLog{"C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyingItselfWhileWakingLeavesItsSiblingsToWake) {
    // Like a duplicate single instance removing itself from a freshly spawned tree.
    const ObjectTemplate tmpl{"Parent", [&](GameObject& root) {
                                  for (const char* label : {"A", "B", "C"}) {
                                      HookRecorder& r = Recorded(AddChild(engine, root, label), label);
                                      // A is the first child, so it disappears while its siblings
                                      // still wait to wake. Stepping by index through the
                                      // shrinking list would skip B.
                                      if (std::string(label) == "A") {
                                          r.actions["Awake"] = [&](HookRecorder& self) {
                                              engine.Destroy(&self.gameObject());
                                          };
                                      }
                                  }
                              }};
    GameObject* root = engine.Instantiate(tmpl, {0, 0, 0});
    ASSERT_NE(root, nullptr);
    for (const std::string label : {"B", "C"}) {
        EXPECT_EQ(CountOf(log, label + ".Awake"), 1) << label;
        EXPECT_EQ(CountOf(log, label + ".OnEnable"), 1) << label;
    }
    // Its Awake did run, but an object destroyed during that call must not be enabled afterwards.
    EXPECT_EQ(CountOf(log, "A.OnEnable"), 0);
    // Three children were built and A is already gone from the parent, with no frame run in
    // between.
    EXPECT_EQ(root->transform().childCount(), 2);
}

TEST_F(LifecycleTest, ComponentDestroyingItselfWhileWakingLeavesTheNextComponentToWake) {
    const ObjectTemplate tmpl{"Object", [&](GameObject& root) {
                                  Recorded(root, "A").actions["Awake"] = [&](HookRecorder& self) {
                                      engine.Destroy(&self);
                                  };
                                  Recorded(root, "B");
                              }};
    engine.Instantiate(tmpl, {0, 0, 0});
    // A was awoken but never enabled, so it gets OnDestroy without an OnDisable, and B still wakes
    // after it.
    EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnDestroy", "B.Awake", "B.OnEnable"}));
}

}  // namespace
