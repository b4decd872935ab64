#include "app/script_player.h"

#include "app/exit_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using App::ScriptPlayer;
using App::StepResult;

// Keeps the unrounded floats and the frame number, for checks that the three-decimal text in
// `calls` is too coarse to make.
struct Move {
    int frame;
    float x;
    float y;
};

// Stands in for the game: records every call, advances time by fixed steps and forwards raised
// events to the player as the hubs would.
class FakeHost : public App::ScriptHost {
public:
    double time = 0.0;
    int frame = 0;
    std::vector<std::string> calls;
    std::vector<Move> moves;
    std::set<std::string> elements{"PlayButton", "ShopButton"};
    std::set<std::string> events{"OnCustomerSatDown", "OnActivityFinish"};
    bool shotsFail = false;
    bool quit = false;
    bool up = true;  // the gameplay scene is loaded and its first customer in
    // Not owned; the fixture holds the player. Assigning a fresh FakeHost clears this link, and
    // Load sets it again. While it is null, raised events are recorded but not forwarded.
    ScriptPlayer* player = nullptr;

    double GameTime() override { return time; }
    bool GameIsUp() override { return up; }
    void PointerDown(float x, float y) override { calls.push_back("down " + Fractions(x, y)); }
    void PointerMove(float x, float y) override {
        calls.push_back("move " + Fractions(x, y));
        moves.push_back({frame, x, y});
    }
    void PointerUp() override { calls.push_back("up"); }
    bool Click(const std::string& element, std::string* error) override {
        if (elements.count(element) == 0) {
            *error = "no interface element named \"" + element + "\"";
            return false;
        }
        calls.push_back("click " + element);
        return true;
    }
    bool RaiseEvent(const std::string& name, std::string* error) override {
        if (events.count(name) == 0) {
            *error = "no argument-free event named \"" + name + "\"";
            return false;
        }
        calls.push_back("raise " + name);
        if (player != nullptr) player->NotifyEvent(name);  // hubs call back at once
        return true;
    }
    bool Screenshot(const std::string& file, std::string* error) override {
        if (shotsFail) {
            *error = file + ": cannot write: Permission denied";
            return false;
        }
        calls.push_back("shot " + file);
        return true;
    }
    void Quit() override {
        calls.push_back("quit");
        quit = true;
    }

    // Fixed decimals keep the expected strings free of float noise: 0.25 and 0.5 become "0.250
    // 0.500".
    static std::string Fractions(float x, float y) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", x, y);
        return text;
    }
};

// One script under test with its fake game.
class AppScriptPlayer : public ::testing::Test {
protected:
    FakeHost host;
    std::unique_ptr<ScriptPlayer> player;

    // Replaces the player but leaves the host's calls, clock and frame count alone; a test that
    // loads several scripts has to reset the host first.
    void Load(const std::string& text) {
        const App::ScriptParseResult parsed = App::ParseScript(text, "t.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        player = std::make_unique<ScriptPlayer>(parsed.commands, "t.txt");
        host.player = player.get();
    }

    // One frame: the script steps, then the game's update advances time by a fixed 1/60 s.
    StepResult Frame() {
        // The step comes before the clock moves, so the first one sees time 0 and frame 0.
        // Afterwards host.frame is one more than the frame just stepped.
        StepResult result = player->Step(host);
        host.time += 1.0 / 60.0;
        ++host.frame;
        return result;
    }

    // Frames until the script stops running (bounded so a broken player cannot hang the test).
    StepResult RunToEnd(int limit = 100000) {
        // The default limit is about 1,667 s of game time, well above the longest script here,
        // which needs 1,261 frames.
        StepResult result;
        for (int i = 0; i < limit; ++i) {
            result = Frame();
            if (!result.running()) return result;
        }
        ADD_FAILURE() << "the script was still running after " << limit << " frames";
        return result;
    }
};

TEST_F(AppScriptPlayer, InstantCommandsRunInOneFrameInOrder) {
    Load("down 0.25 0.5\nup\nclick PlayButton\nshot a.png\nraise OnActivityFinish\nquit\n");
    const StepResult result = Frame();
    EXPECT_TRUE(result.finished());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"down 0.250 0.500", "up", "click PlayButton", "shot a.png",
                                                    "raise OnActivityFinish", "quit"}));
}

TEST_F(AppScriptPlayer, SleepHoldsForExactlyThatMuchGameTime) {
    Load("sleep 0.5\nclick PlayButton\nsleep 0\nclick ShopButton\n");
    // Began at frame 0 (t = 0); 30 steps of 1/60 s later is t = 0.5 on frame 30.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(Frame().running()) << "frame " << i;
        ASSERT_TRUE(host.calls.empty()) << "frame " << i;
    }
    const StepResult result = Frame();
    EXPECT_TRUE(result.finished());
    // Both clicks on frame 30: sleep 0 does not cost a frame.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"click PlayButton", "click ShopButton"}));
    EXPECT_FALSE(host.quit) << "reaching the end finishes without quitting the game";
}

TEST_F(AppScriptPlayer, MoveInterpolatesOncePerFrameAndEndsExactlyOnTarget) {
    Load("down 0.2 0.9\nmove 0.55 0.40 0.8\nup\n");
    const StepResult result = RunToEnd();
    EXPECT_TRUE(result.finished());
    // 0.8 s at 60 steps a second: 48 frames of movement, one move per frame.
    ASSERT_EQ(host.moves.size(), 48u);
    for (size_t i = 0; i < host.moves.size(); ++i) {
        SCOPED_TRACE(i);
        const Move& m = host.moves[i];
        // Frame 0 handles the down and begins the move without sending one, so the first move
        // falls on frame 1 and the last on frame 48.
        EXPECT_EQ(m.frame, static_cast<int>(i) + 1);
        const double t = (i + 1) / 48.0;
        // On the first move t is 1/48, giving x of about 0.2073 and y of about 0.8896. The
        // tolerance covers float rounding.
        EXPECT_NEAR(m.x, 0.2 + (0.55 - 0.2) * t, 1e-5);
        EXPECT_NEAR(m.y, 0.9 + (0.40 - 0.9) * t, 1e-5);
    }
    // Compared exactly, so the last move must send the target itself and not an interpolated value
    // that only comes close.
    EXPECT_EQ(host.moves.back().x, 0.55f);
    EXPECT_EQ(host.moves.back().y, 0.40f);
    EXPECT_EQ(host.calls.back(), "up");
    EXPECT_EQ(host.calls[host.calls.size() - 2], "move 0.550 0.400");  // up comes in the same frame
}

TEST_F(AppScriptPlayer, MoveStartsFromWhereThePointerIs) {
    Load("down 0.1 0.1\nmove 0.5 0.5 0\nmove 0.9 0.1 0.1\nup\n");
    EXPECT_TRUE(RunToEnd().finished());
    ASSERT_GE(host.moves.size(), 2u);
    EXPECT_EQ(host.moves[0].frame, 0);  // zero duration lands at once
    EXPECT_EQ(host.moves[0].x, 0.5f);
    // 0.1 s = 6 frames; the first step of the second move starts at (0.5, 0.5).
    ASSERT_EQ(host.moves.size(), 7u);
    EXPECT_NEAR(host.moves[1].x, 0.5 + 0.4 / 6, 1e-5);
    EXPECT_NEAR(host.moves[1].y, 0.5 - 0.4 / 6, 1e-5);
    EXPECT_EQ(host.moves.back().x, 0.9f);
    EXPECT_EQ(host.moves.back().y, 0.1f);
}

TEST_F(AppScriptPlayer, WaitCompletesOnTheEventAndRunsTheRestThatFrame) {
    Load("wait OnCustomerSatDown 20\nclick PlayButton\n");
    EXPECT_TRUE(Frame().running());
    player->NotifyEvent("OnSomethingElse");
    EXPECT_TRUE(Frame().running());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Frame().running());
    EXPECT_TRUE(host.calls.empty());
    // Only tells the player that the event came. The click must wait for the next Step, which is
    // why the calls were still empty just above.
    player->NotifyEvent("OnCustomerSatDown");  // raised during the game's update
    EXPECT_TRUE(Frame().finished());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"click PlayButton"}));
}

TEST_F(AppScriptPlayer, WaitIgnoresEventsRaisedBeforeItBegan) {
    // The raise happens in the same frame just before the wait starts: it does not count.
    Load("raise OnActivityFinish\nwait OnActivityFinish 1\nclick PlayButton\n");
    player->NotifyEvent("OnActivityFinish");  // and neither does one from an earlier frame
    const StepResult result = RunToEnd();
    ASSERT_TRUE(result.failed());
    // Had either earlier event been remembered, the wait would have completed and the click would
    // show up in the calls.
    EXPECT_EQ(result.exitStatus, App::kExitWaitTimedOut);
    EXPECT_EQ(result.message, "t.txt:2: wait OnActivityFinish: timed out after 1 s");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"raise OnActivityFinish"}));
}

TEST_F(AppScriptPlayer, WaitTimesOutAfterItsGameSecondsWithStatusFive) {
    Load("sleep 1\nwait OnCustomerSatDown 20\nclick PlayButton\n");
    const StepResult result = RunToEnd();
    ASSERT_TRUE(result.failed());
    // Written as a number because the status is what calling tools see; changing the constant's
    // value should fail here.
    EXPECT_EQ(result.exitStatus, 5);
    EXPECT_EQ(result.message, "t.txt:2: wait OnCustomerSatDown: timed out after 20 s");
    // The wait began at t = 1 (frame 60) and gave up at t = 21 (frame 1260), not earlier.
    EXPECT_EQ(host.frame - 1, 1260);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AppScriptPlayer, EventOnTheLastFrameBeforeTheTimeoutStillCounts) {
    Load("wait OnCustomerSatDown 0.5\nquit\n");
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame().running()) << i;
    // The next step sees t = 0.5, so the event and the time-out fall due together. The event has
    // to be checked first for the script to go on.
    player->NotifyEvent("OnCustomerSatDown");
    EXPECT_TRUE(Frame().finished());
    EXPECT_TRUE(host.quit);
}

// What the game raised during the update between two steps, and what the script is expected
// to have done by the end of the step after it.
struct EventFrameCase {
    std::string name;
    std::string script;
    int framesBefore;                  // frames run before the update that raises the events
    std::vector<std::string> raised;   // raised in that update, in order
    bool finished;                     // the script got through to its end in the next step
};

// A wait begins in the step that sees the line before it end; the events of the update that
// ended it (the same frame) must count, but one event never completes two waits.
TEST_F(AppScriptPlayer, WaitSeesEventsOfTheFrameInWhichThePreviousLineFinished) {
    const EventFrameCase cases[] = {
        // The sleep ends with the update that takes time to 0.5 s (30 frames), the frame in
        // which the level completes, say 3 s after the last activity.
        {"after a sleep", "sleep 0.5\nwait OnLevelComplete 1\nclick PlayButton\n", 30, {"OnLevelComplete"}, true},
        {"after a wait, raised after its event", "wait OnLevelStarted 5\nwait OnGameStarted 1\nclick PlayButton\n", 3,
         {"OnLevelStarted", "OnGameStarted"}, true},
        {"after a wait, raised before its event", "wait OnGameStarted 5\nwait OnLevelStarted 1\nclick PlayButton\n",
         3, {"OnLevelStarted", "OnGameStarted"}, true},
        {"a wait after a wait met at once", "sleep 0.1\nwait OnA 1\nwait OnB 1\nclick PlayButton\n", 6,
         {"OnB", "OnA"}, true},
        {"one event, two waits for it", "wait OnActivityFinish 5\nwait OnActivityFinish 1\nclick PlayButton\n", 3,
         {"OnActivityFinish"}, false},
        {"two events, two waits", "wait OnActivityFinish 5\nwait OnActivityFinish 1\nclick PlayButton\n", 3,
         {"OnActivityFinish", "OnActivityFinish"}, true},
        // The click acts in its own frame: what the update before it raised is not its doing.
        {"after a click", "sleep 0.1\nclick ShopButton\nwait OnA 1\nclick PlayButton\n", 6, {"OnA"}, false},
    };
    for (const EventFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeHost();
        Load(c.script);
        for (int i = 0; i < c.framesBefore; ++i) ASSERT_TRUE(Frame().running()) << "frame " << i;
        for (const std::string& event : c.raised) player->NotifyEvent(event);
        const StepResult result = Frame();
        EXPECT_EQ(result.finished(), c.finished);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "click PlayButton"), c.finished ? 1 : 0);
        if (!c.finished) {
            const StepResult end = RunToEnd();
            ASSERT_TRUE(end.failed());
            EXPECT_EQ(end.exitStatus, App::kExitWaitTimedOut);
        }
    }
}

TEST_F(AppScriptPlayer, NoLineRunsBeforeTheGameIsUp) {
    Load("raise OnActivityFinish\nwait OnCustomerSatDown 1\nquit\n");
    host.up = false;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame().running()) << "frame " << i;
    EXPECT_TRUE(host.calls.empty()) << "the raise would find no hub yet";
    EXPECT_EQ(player->CurrentLine(), 1);
    // The customer is seated in the update that brings the game up; the first line, and the
    // wait after it, still run, and the wait counts what was raised before the game was up.
    player->NotifyEvent("OnCustomerSatDown");
    host.up = true;
    const StepResult result = Frame();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"raise OnActivityFinish"}));
    EXPECT_TRUE(result.running()) << "a raise comes before the wait: the seating does not count for it";
}

TEST_F(AppScriptPlayer, TheFirstLineSeesEventsFromBeforeTheGameWasUp) {
    Load("wait OnCustomerSatDown 1\nquit\n");
    host.up = false;
    Frame();
    player->NotifyEvent("OnCustomerSatDown");
    Frame();
    host.up = true;
    EXPECT_TRUE(Frame().finished());
    EXPECT_TRUE(host.quit);
}

TEST_F(AppScriptPlayer, AGameThatNeverComesUpFailsTheScriptWithStatusFive) {
    Load("raise OnActivityFinish\nquit\n");
    host.up = false;
    const StepResult result = RunToEnd();
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.exitStatus, App::kExitWaitTimedOut);
    EXPECT_EQ(result.message,
              "t.txt:1: raise OnActivityFinish: the game did not come up within 60 s of game time (its gameplay "
              "scene has not loaded the first customer); no line of the script ran");
    EXPECT_NEAR(host.time, ScriptPlayer::kLongestStartSeconds, 2.0 / 60.0);
    EXPECT_TRUE(host.calls.empty());
}

struct FailureCase {
    std::string script;
    std::string message;
};

TEST_F(AppScriptPlayer, FailingStepsStopTheScriptWithStatusTwo) {
    const FailureCase cases[] = {
        {"click PlayButton\nclick Nope\nquit", "t.txt:2: click Nope: no interface element named \"Nope\""},
        {"raise OnNothing\nquit", "t.txt:1: raise OnNothing: no argument-free event named \"OnNothing\""},
        {"sleep 0\n\nshot out.png\nquit", "t.txt:3: shot out.png: out.png: cannot write: Permission denied"},
        {"move 0.5 0.5 1\nquit", "t.txt:1: move: the pointer is not down (use down X Y first)"},
        {"up\nquit", "t.txt:1: up: the pointer is not down"},
        {"down 0.1 0.1\ndown 0.2 0.2\nquit", "t.txt:2: down: the pointer is already down (use up first)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.script);
        // Drops the calls, clock and player link of the previous case; Load then links the new
        // player.
        host = FakeHost();
        host.shotsFail = c.script.find("shot") != std::string::npos;
        Load(c.script);
        const StepResult result = RunToEnd();
        ASSERT_TRUE(result.failed());
        EXPECT_EQ(result.exitStatus, App::kExitBadUsage);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(host.quit) << "commands after a failure must not run";
        const size_t callsAtFailure = host.calls.size();
        // A failed script stays failed: a further step returns the same message and makes no
        // calls.
        const StepResult again = Frame();
        EXPECT_TRUE(again.failed());
        EXPECT_EQ(again.message, c.message);
        EXPECT_EQ(host.calls.size(), callsAtFailure);
    }
}

TEST_F(AppScriptPlayer, CommandsAfterQuitDoNotRun) {
    Load("click PlayButton\nquit\nclick ShopButton\nraise OnActivityFinish\n");
    EXPECT_TRUE(Frame().finished());
    EXPECT_TRUE(Frame().finished());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"click PlayButton", "quit"}));
    // Line numbers start at 1, so 0 can mean that no command is current.
    EXPECT_EQ(player->CurrentLine(), 0);
}

TEST_F(AppScriptPlayer, CurrentLineFollowsTheScript) {
    Load("# setup\nsleep 0.1\n\nwait OnCustomerSatDown 5\n");
    Frame();
    EXPECT_EQ(player->CurrentLine(), 2);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(player->CurrentLine(), 4);
}

TEST_F(AppScriptPlayer, EmptyScriptFinishesAtOnce) {
    Load("# nothing to do\n");
    EXPECT_TRUE(Frame().finished());
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
