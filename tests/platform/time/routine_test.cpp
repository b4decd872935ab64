/*
 * Tests coroutine sequences run by the engine's scheduler: when each kind of wait resumes, and
 * what ends a sequence early. Small coroutines write the frame numbers at which they resume into a
 * Trace, while a TearFlag inside them reports when their frame is destroyed. World supplies an
 * engine with one owning component and steps it by 0.25 s. A sequence starts either inside a
 * frame, through FrameStarting, or between frames, and the difference decides the first frame in
 * which it can resume. Traces have to outlive the engine, because its shutdown may still destroy
 * coroutine frames that refer to them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/hook_recorder.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_loader.h"
#include "platform/time/routine.h"

namespace {

using np::GameObject;
using np::Routine;
using np::RoutineHandle;
using np::testing::HookLog;
using np::testing::HookRecorder;
namespace Wait = np::Wait;

// Frames in which a routine went on, by the engine's frame number, and whether its frame
// was torn down (its locals destroyed).
struct Trace {
    std::vector<int64_t> frames;
    HookLog steps;
    // Set only by a sequence that reached its end, whereas torn is also set when one is stopped
    // halfway. Torn without finished therefore means it was ended early.
    bool finished = false;
    bool torn = false;
};

// Keeps traces alive until after the engine is gone, since its shutdown tears down sequences
// that a failing test left running.
struct Traces {
    // A deque keeps references to its elements valid when more are added at the end. Running
    // coroutines hold a Trace&, which a growing vector would leave dangling.
    std::deque<Trace> traces;
    Trace& NewTrace() { return traces.emplace_back(); }
};

// Sets a flag when the coroutine frame holding it is destroyed.
struct TearFlag {
    // Keeps a reference, so the flag must outlive the coroutine frame.
    explicit TearFlag(bool& f) : flag(f) {}
    ~TearFlag() { flag = true; }
    bool& flag;
};

// The wait is taken by value and so lives in the coroutine frame, but the time and the trace are
// references that the caller must keep alive until the sequence ends.
Routine AwaitOnce(np::detail::WaitAwaitable wait, const np::Time& time, Trace& trace) {
    // Declared before the first wait, so destroying the suspended frame runs its destructor even
    // if the wait never completes.
    TearFlag tear(trace.torn);
    co_await wait;
    trace.frames.push_back(time.frameCount);
    trace.finished = true;
}

Routine EveryFrame(const np::Time& time, Trace& trace, int count) {
    TearFlag tear(trace.torn);
    for (int i = 0; i < count; ++i) {
        co_await Wait::NextFrame();
        trace.frames.push_back(time.frameCount);
    }
    // Reached in the same frame as the last resumption, since no further wait follows the loop.
    trace.finished = true;
}

// An object carrying a component that owns the sequences, stepped in frames of 0.25 s.
struct World {
    HookLog log;  // outlives the engine, whose shutdown still logs hooks
    np::Engine engine;
    // Both references are initialised from members above them, so the declaration order matters
    // here as well.
    GameObject& host = engine.CreateObject("Host");
    HookRecorder& owner = *host.AddComponent<HookRecorder>(log, "Owner");

    const np::Time& time() { return engine.time(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.25);
    }
    // Runs one frame in whose Update `start` is called, as game code starts its sequences.
    void FrameStarting(std::function<void()> start) {
        // The action removes itself on its first run, so later frames do not start the sequence
        // again.
        owner.actions["Update"] = [start](HookRecorder& self) {
            self.actions.erase("Update");
            start();
        };
        Frames(1);
    }
};

// Bases are destroyed in reverse order, so with Traces listed before World the engine shuts down
// while the traces still exist.
class RoutineTest : public ::testing::Test, public Traces, public World {};

TEST_F(RoutineTest, SecondsResumeOnTheFirstFrameWhoseClockHasReachedTheTarget) {
    struct Case {
        const char* name;
        double timeScale;
        bool real;
        double seconds;
        int64_t expectedFrame;  // -1: still waiting after 20 frames
    };
    // Frames of 0.25 s; the sequence starts in frame 0, whose clock already reads 0.25.
    const std::vector<Case> cases = {
        {"one second", 1.0, false, 1.0, 4},
        {"between frames", 1.0, false, 0.3, 2},
        {"zero waits for the next frame", 1.0, false, 0.0, 1},
        {"half speed", 0.5, false, 0.5, 4},
        {"paused game time holds", 0.0, false, 0.1, -1},
        {"real seconds ignore a pause", 0.0, true, 1.0, 4},
        {"real seconds ignore half speed", 0.5, true, 0.5, 2},
    };
    // In frame n the clock reads 0.25 * (n + 1) at full speed. Waiting 1.0 from 0.25 gives a
    // target of 1.25, reached in frame 4; waiting 0.3 gives 0.55, which frame 1 (0.5) misses and
    // frame 2 (0.75) passes. At half speed the clock starts at 0.125 and gains 0.125 a frame, so
    // 0.5 seconds lead to 0.625, again frame 4.
    for (const Case& c : cases) {
        Trace trace;  // outlives the world, whose shutdown tears the sequence down
        World world;
        world.engine.time().timeScale = c.timeScale;
        world.FrameStarting([&] {
            world.owner.StartRoutine(
                AwaitOnce(c.real ? Wait::RealSeconds(c.seconds) : Wait::Seconds(c.seconds), world.time(), trace));
        });
        // Together with the starting frame this makes the 20 frames after which a case counts as
        // still waiting.
        world.Frames(19);
        if (c.expectedFrame < 0) {
            EXPECT_TRUE(trace.frames.empty()) << c.name;
        } else {
            EXPECT_EQ(trace.frames, std::vector<int64_t>{c.expectedFrame}) << c.name;
        }
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Trace& trace = NewTrace();
    FrameStarting([&] { owner.StartRoutine(EveryFrame(time(), trace, 3)); });
    EXPECT_TRUE(trace.frames.empty()) << "not in the frame that started it";
    // Five frames for three waits: the two extra ones show that a finished sequence is not resumed
    // again and no longer counts as running.
    Frames(5);
    EXPECT_EQ(trace.frames, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(trace.finished);
    EXPECT_TRUE(trace.torn);
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, SequenceStartedBetweenFramesGoesOnInTheVeryNextFrame) {
    // Scripted taps and other outside calls land between frames.
    Frames(2);
    Trace& next = NewTrace();
    Trace& seconds = NewTrace();
    owner.StartRoutine(AwaitOnce(Wait::NextFrame(), time(), next));
    owner.StartRoutine(AwaitOnce(Wait::Seconds(0.1), time(), seconds));
    // Between frames frameCount already holds the number of the frame to come, here 2 after frames
    // 0 and 1. The clock reads 0.5 and moves to 0.75, past the 0.6 that the 0.1 second wait asks
    // for, so both sequences resume in that frame.
    const int64_t upcoming = time().frameCount;
    Frames(1);
    EXPECT_EQ(next.frames, std::vector<int64_t>{upcoming});
    EXPECT_EQ(seconds.frames, std::vector<int64_t>{upcoming});
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Trace& fromUpdate = NewTrace();
    Trace& fromLate = NewTrace();
    // Starts a second sequence from LateUpdate, late in the same frame. It must still catch the
    // end of frame 0, just like the one started from Update.
    owner.actions["LateUpdate"] = [&](HookRecorder& self) {
        self.actions.erase("LateUpdate");
        self.StartRoutine(AwaitOnce(Wait::EndOfFrame(), time(), fromLate));
    };
    FrameStarting([&] { owner.StartRoutine(AwaitOnce(Wait::EndOfFrame(), time(), fromUpdate)); });
    EXPECT_EQ(fromUpdate.frames, std::vector<int64_t>{0});
    EXPECT_EQ(fromLate.frames, std::vector<int64_t>{0});

    // Started between frames it waits for the end of the next one.
    Trace& between = NewTrace();
    owner.StartRoutine(AwaitOnce(Wait::EndOfFrame(), time(), between));
    EXPECT_TRUE(between.frames.empty());
    Frames(1);
    EXPECT_EQ(between.frames, std::vector<int64_t>{1});
}

Routine TwoEndsOfFrame(const np::Time& time, Trace& trace) {
    co_await Wait::EndOfFrame();
    trace.frames.push_back(time.frameCount);
    // Reached while the end of frame 0 is being handled. Were this wait served in the same pass,
    // frame 0 would be recorded twice and frame 1 not at all.
    co_await Wait::EndOfFrame();
    trace.frames.push_back(time.frameCount);
}

TEST_F(RoutineTest, EndOfFrameWaitedAgainAtTheEndOfAFrameMeansTheNextFrame) {
    Trace& trace = NewTrace();
    FrameStarting([&] { owner.StartRoutine(TwoEndsOfFrame(time(), trace)); });
    Frames(2);
    EXPECT_EQ(trace.frames, (std::vector<int64_t>{0, 1}));
}

TEST_F(RoutineTest, UntilChecksFromTheNextFrameAndResumesWhenTheConditionHolds) {
    bool ready = true;
    Trace& already = NewTrace();
    // The condition already holds when the wait begins, but it is not consulted until frame 1, so
    // Until always costs at least one frame.
    FrameStarting([&] { owner.StartRoutine(AwaitOnce(Wait::Until([&] { return ready; }), time(), already)); });
    EXPECT_TRUE(already.frames.empty()) << "the condition is first checked on a later frame";
    Frames(1);
    EXPECT_EQ(already.frames, std::vector<int64_t>{1});

    ready = false;
    Trace& later = NewTrace();
    owner.StartRoutine(AwaitOnce(Wait::Until([&] { return ready; }), time(), later));
    Frames(3);
    EXPECT_TRUE(later.frames.empty());
    // The flag changes during Update and the sequence resumes in that same frame, which requires
    // conditions to be checked after Update has run.
    owner.actions["Update"] = [&](HookRecorder&) { ready = true; };  // set by game code in Update
    const int64_t frame = time().frameCount;
    Frames(1);
    EXPECT_EQ(later.frames, std::vector<int64_t>{frame});
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatSequenceAndFreesIt) {
    Trace& stopped = NewTrace();
    Trace& other = NewTrace();
    const RoutineHandle handle = owner.StartRoutine(EveryFrame(time(), stopped, 10));
    owner.StartRoutine(EveryFrame(time(), other, 10));
    // Zero is what StartRoutine returns when it starts nothing, so a real handle is never 0.
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(engine.scheduler().IsRunning(handle));
    Frames(2);
    owner.StopRoutine(handle);
    EXPECT_FALSE(engine.scheduler().IsRunning(handle));
    // Checked with no frame in between: stopping a suspended sequence destroys its coroutine frame
    // at once.
    EXPECT_TRUE(stopped.torn);
    // Both sequences have resumed twice by now, so after three more frames the stopped one still
    // has 2 entries and the other has 5.
    const size_t stoppedAt = stopped.frames.size();
    Frames(3);
    EXPECT_EQ(stopped.frames.size(), stoppedAt);
    EXPECT_EQ(other.frames.size(), stoppedAt + 3);
    // A handle that has already ended and one that was never given out are both ignored, and the
    // other sequence stays the only one running.
    owner.StopRoutine(handle);  // again: nothing happens
    owner.StopRoutine(987654);
    EXPECT_EQ(engine.scheduler().RunningCount(), 1u);
    owner.StopAllRoutines();
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
    EXPECT_TRUE(other.torn);
}

// The handle comes by reference because it is known only after StartRoutine returns, by which time
// the body has already run to its first wait. It is read after that wait, when the caller has
// stored it.
Routine StopsItself(np::Component& owner, const RoutineHandle& self, Trace& trace) {
    TearFlag tear(trace.torn);
    co_await Wait::NextFrame();
    // Stopping from inside does not cut the current step short: the next line still runs, and the
    // sequence ends at the following wait.
    owner.StopRoutine(self);
    trace.steps.push_back("rest of the step");
    co_await Wait::NextFrame();
    trace.steps.push_back("after the stop");
}

TEST_F(RoutineTest, SequenceCanStopItselfFromInside) {
    RoutineHandle self = 0;
    Trace& trace = NewTrace();
    self = owner.StartRoutine(StopsItself(owner, self, trace));
    Frames(4);
    EXPECT_EQ(trace.steps, HookLog{"rest of the step"});
    EXPECT_TRUE(trace.torn);
    EXPECT_FALSE(engine.scheduler().IsRunning(self));
}

TEST_F(RoutineTest, SequenceEndsWithItsOwnerButNotWhenTheOwnerIsMerelyDisabled) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        bool keepsRunning;
    };
    // Deactivating the object, directly or through a parent, ends its sequences for good, while
    // disabling just the component leaves them running. The case that reactivates before the next
    // frame shows that the end comes at the moment of deactivation, since a check made once a
    // frame would miss it.
    const std::vector<Case> cases = {
        {"owner destroyed", [](World& t) { t.engine.Destroy(&t.owner); }, false},
        {"object destroyed", [](World& t) { t.engine.Destroy(&t.host); }, false},
        {"object deactivated", [](World& t) { t.host.SetActive(false); }, false},
        {"object deactivated and reactivated before the next frame",
         [](World& t) {
             t.host.SetActive(false);
             t.host.SetActive(true);
         },
         false},
        {"parent deactivated",
         [](World& t) {
             GameObject& parent = t.engine.CreateObject("Parent");
             t.host.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         },
         false},
        {"component disabled", [](World& t) { t.owner.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        Trace trace;
        World world;
        world.owner.StartRoutine(EveryFrame(world.time(), trace, 100));
        world.Frames(2);
        // Taken before the action so that the test can tell afterwards whether the object still
        // exists; `world.host` is a plain reference and must not be used once the object is
        // destroyed.
        const np::Ref<GameObject> host(&world.host);
        c.act(world);
        // Counted after the action, so resumptions are compared only across the three frames that
        // follow.
        const size_t before = trace.frames.size();
        world.Frames(3);
        if (c.keepsRunning) {
            EXPECT_EQ(trace.frames.size(), before + 3) << c.name;
            continue;
        }
        EXPECT_EQ(trace.frames.size(), before) << c.name;
        EXPECT_TRUE(trace.torn) << c.name;
        // The object survives in some cases. It is detached first because under an inactive parent
        // SetActive(true) alone would not make it active again.
        if (host) {
            // Coming back does not bring the sequence back.
            world.host.transform().SetParent(nullptr);
            world.host.SetActive(true);
            world.Frames(2);
            EXPECT_EQ(trace.frames.size(), before) << c.name;
        }
    }
}

TEST_F(RoutineTest, SequenceOnAnInactiveObjectIsNotStarted) {
    np::LogCapture capture;
    host.SetActive(false);
    Trace& trace = NewTrace();
    // The start is refused outright, not postponed: the handle is 0, nothing is running, and
    // activating the object later does not set the sequence going.
    EXPECT_EQ(owner.StartRoutine(EveryFrame(time(), trace, 1)), 0u);
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
    host.SetActive(true);
    Frames(2);
    EXPECT_TRUE(trace.frames.empty());
    EXPECT_TRUE(capture.Contains(np::LogLevel::Warning, "\"Host\""));
}

TEST_F(RoutineTest, OwnerlessSequenceOutlivesASceneChange) {
    engine.scenes().Register("Gameplay", {});
    Trace& trace = NewTrace();
    // Started on the scheduler itself and not through a component, so there is no owner whose end
    // would stop it when the scene changes.
    engine.scheduler().Start(EveryFrame(time(), trace, 4));
    engine.scenes().LoadScene("Gameplay");
    Frames(5);
    EXPECT_TRUE(trace.finished);
}

Routine RunsAtOnceAndThrows(Trace& trace) {
    trace.steps.push_back("first step runs at once");
    co_await Wait::NextFrame();
    throw std::runtime_error("chair missing");
}

TEST_F(RoutineTest, SequenceRunsToItsFirstWaitAtOnceAndAnErrorStopsItWithAMessage) {
    np::LogCapture capture;
    Trace& trace = NewTrace();
    const RoutineHandle handle = owner.StartRoutine(RunsAtOnceAndThrows(trace));
    // Checked before any frame has run: StartRoutine itself runs the body up to its first wait.
    EXPECT_EQ(trace.steps, HookLog{"first step runs at once"});
    // The exception is thrown when the first of these frames resumes the sequence. It must not
    // escape from Frame, so the second frame runs normally and the text of the exception appears
    // in the log.
    Frames(2);
    EXPECT_FALSE(engine.scheduler().IsRunning(handle));
    EXPECT_TRUE(capture.Contains(np::LogLevel::Error, "chair missing"));
}

}  // namespace
