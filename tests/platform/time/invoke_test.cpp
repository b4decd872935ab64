/*
 * Checks delayed and repeating calls of named component operations by stepping an engine in fixed
 * frames and comparing the game times at which they ran. Operated registers the operations and
 * records engine time on each call, so a test sets up calls, runs frames and reads the recorded
 * times. The later tests cover the end of the owner, a stopped game clock, calls made from within
 * calls, and unknown names. Nothing fires between frames, so a call lands on the first frame whose
 * clock has reached its due time.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/ref.h"

namespace {

using np::GameObject;

// A component with named operations that count their calls and note the game time of each.
class Operated : public np::Component {
public:
    Operated() {
        for (const char* name : {"Spawn", "Tick", "Blink"}) {
            // The lambda copies the pointer `name`, not the text. That holds because the names are
            // string literals, which live as long as the program.
            RegisterOperation(name, [this, name] { calls[name].push_back(engine().time().time); });
        }
        RegisterOperation("Chain", [this] {
            calls["Chain"].push_back(engine().time().time);
            Invoke("Spawn", 0.5f);
        });
    }
    // Looks up with find because operator[] would add an empty entry and cannot be used in a const
    // method.
    size_t CountOf(const std::string& name) const {
        auto it = calls.find(name);
        return it == calls.end() ? 0 : it->second.size();
    }
    std::map<std::string, std::vector<double>> calls;
};

class InvokeTest : public ::testing::Test {
protected:
    // The engine must be declared before the two references, since their initialisers use it and
    // members are initialised in declaration order.
    np::Engine engine;
    GameObject& object = engine.CreateObject("Chair");
    Operated& operated = *object.AddComponent<Operated>();

    // Frames of 0.25 s: every time below is exact in binary.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.25);
    }
};

TEST_F(InvokeTest, InvokeCallsTheOperationOnceWhenItsGameTimeComes) {
    operated.Invoke("Spawn", 1.0f);
    EXPECT_TRUE(operated.IsInvoking("Spawn"));
    EXPECT_FALSE(operated.IsInvoking("Tick"));
    // Three frames bring the clock to 0.75 and the fourth to 1.0, exactly the due time. The eight
    // frames further down show that the call does not repeat.
    Frames(3);
    EXPECT_EQ(operated.CountOf("Spawn"), 0u);
    Frames(1);
    EXPECT_EQ(operated.calls["Spawn"], std::vector<double>{1.0});
    EXPECT_FALSE(operated.IsInvoking("Spawn"));
    Frames(8);
    EXPECT_EQ(operated.CountOf("Spawn"), 1u);
}

TEST_F(InvokeTest, InvokeRepeatingFiresAfterTheFirstDelayThenEveryPeriod) {
    struct Case {
        const char* name;
        float firstDelay, period;
        int frames;
        std::vector<double> times;
    };
    // Later calls are counted from the due time and not from the frame that served it: with no
    // first delay the call runs at 0.25, yet the next comes at 1.0 and not at 1.25. A period of
    // 0.1 falls due more than once within a frame but still gives one call per frame, without
    // catching up.
    const std::vector<Case> cases = {
        {"1 s then every 1 s", 1.0f, 1.0f, 16, {1.0, 2.0, 3.0, 4.0}},
        {"0.5 s then every 0.5 s", 0.5f, 0.5f, 8, {0.5, 1.0, 1.5, 2.0}},
        {"at once then every second", 0.0f, 1.0f, 8, {0.25, 1.0, 2.0}},
        {"long first delay", 2.0f, 0.5f, 12, {2.0, 2.5, 3.0}},
        {"period shorter than a frame fires once a frame", 0.0f, 0.1f, 4, {0.25, 0.5, 0.75, 1.0}},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the clock at zero and leaves no calls over from the
        // case before.
        np::Engine local;
        auto& op = *local.CreateObject("Chair").AddComponent<Operated>();
        op.InvokeRepeating("Tick", c.firstDelay, c.period);
        for (int i = 0; i < c.frames; ++i) local.Frame(0.25);
        EXPECT_EQ(op.calls["Tick"], c.times) << c.name;
        EXPECT_TRUE(op.IsInvoking("Tick")) << c.name;
    }
}

TEST_F(InvokeTest, CancelInvokeByNameStopsOnlyThatOperation) {
    operated.InvokeRepeating("Tick", 0.25f, 0.25f);
    operated.InvokeRepeating("Blink", 0.25f, 0.25f);
    operated.Invoke("Spawn", 1.0f);
    // Two frames before the cancel and two after give Tick 2 calls and Blink 4, and they bring the
    // clock to 1.0, when Spawn is due.
    Frames(2);
    operated.CancelInvoke("Tick");
    EXPECT_FALSE(operated.IsInvoking("Tick"));
    EXPECT_TRUE(operated.IsInvoking("Blink"));
    Frames(2);
    EXPECT_EQ(operated.CountOf("Tick"), 2u);
    EXPECT_EQ(operated.CountOf("Blink"), 4u);
    EXPECT_EQ(operated.CountOf("Spawn"), 1u);
    // Cancelling a name that has no pending call changes nothing.
    operated.CancelInvoke("Nothing by that name");
    EXPECT_TRUE(operated.IsInvoking("Blink"));
}

TEST_F(InvokeTest, CancelInvokeWithoutANameStopsEveryCallOfThatComponentOnly) {
    // The neighbour repeats an operation of the same name, so this fails if cancelling matches
    // names across components.
    auto& neighbour = *engine.CreateObject("Neighbour").AddComponent<Operated>();
    operated.InvokeRepeating("Tick", 0.25f, 0.25f);
    operated.Invoke("Spawn", 0.5f);
    neighbour.InvokeRepeating("Tick", 0.25f, 0.25f);
    operated.CancelInvoke();
    EXPECT_FALSE(operated.IsInvoking("Tick"));
    EXPECT_FALSE(operated.IsInvoking("Spawn"));
    Frames(4);
    EXPECT_EQ(operated.CountOf("Tick"), 0u);
    EXPECT_EQ(operated.CountOf("Spawn"), 0u);
    EXPECT_EQ(neighbour.CountOf("Tick"), 4u);
}

TEST_F(InvokeTest, CallsGoOnWhileDisabledAndEndWithTheComponent) {
    operated.InvokeRepeating("Tick", 0.25f, 0.25f);
    operated.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(operated.CountOf("Tick"), 2u);

    // After Destroy the reference `operated` must not be used; the Ref can still be asked, and it
    // tests false once its target is gone.
    np::Ref<Operated> ref(&operated);
    engine.Destroy(&object);
    Frames(4);  // the call must notice its owner is gone without touching it
    EXPECT_FALSE(ref);
}

TEST_F(InvokeTest, PausedGameTimeHoldsInvokes) {
    operated.Invoke("Spawn", 0.5f);
    engine.time().timeScale = 0.0;
    // At a time scale of 0 these ten frames add no game time. The remaining wait is kept whole, so
    // two frames of 0.25 at normal speed complete the 0.5.
    Frames(10);
    EXPECT_EQ(operated.CountOf("Spawn"), 0u);
    engine.time().timeScale = 1.0;
    Frames(2);
    EXPECT_EQ(operated.CountOf("Spawn"), 1u);
}

TEST_F(InvokeTest, DelayedCallMaySetUpAnother) {
    operated.Invoke("Chain", 0.5f);
    Frames(2);
    EXPECT_EQ(operated.calls["Chain"], std::vector<double>{0.5});
    EXPECT_TRUE(operated.IsInvoking("Spawn"));
    Frames(2);
    EXPECT_EQ(operated.calls["Spawn"], std::vector<double>{1.0});

    std::vector<double> times;
    // The clock stands at 1.0, so the outer call runs at 1.25. The inner one has no delay and is
    // already due, yet it must wait until 1.5; otherwise a call that keeps scheduling itself could
    // hold a frame forever.
    engine.scheduler().Call(0.25, [&] {
        times.push_back(engine.time().time);
        engine.scheduler().Call(0.0, [&] { times.push_back(engine.time().time); });
    });
    Frames(3);
    EXPECT_EQ(times, (std::vector<double>{1.25, 1.5})) << "a call made by a call waits for the next frame";
}

TEST_F(InvokeTest, RealTimeCallsIgnoreThePause) {
    engine.time().timeScale = 0.0;
    int calls = 0;
    // The final true selects real time: two frames of 0.25 reach 0.5 although the game clock
    // stands still.
    engine.scheduler().Call(0.5, [&] { ++calls; }, nullptr, {}, true);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(InvokeTest, InvokingAnUnknownOperationSaysWhichAndWhere) {
    np::LogCapture capture;
    // Invoke accepts the unknown name; the warning is checked after the frame in which the call
    // falls due, and it must name both the operation and the object.
    operated.Invoke("Dance", 0.25f);
    Frames(1);
    EXPECT_TRUE(capture.Contains(np::LogLevel::Warning, "\"Dance\""));
    EXPECT_TRUE(capture.Contains(np::LogLevel::Warning, "\"Chair\""));
    EXPECT_FALSE(operated.CallOperation("Dance"));
    EXPECT_TRUE(operated.CallOperation("Spawn"));
}

}  // namespace
