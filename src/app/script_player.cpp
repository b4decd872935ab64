/*
 * Runs a parsed script against a ScriptHost, one Step per frame. Step keeps calling Run on the
 * command at next_ while it reports Done, so several lines may pass in one step; Blocked leaves
 * the command in place for the next step, and Failed ends the script. NotifyEvent numbers hub
 * events as they arrive, and Step and Advance move the counters that decide which of them a wait
 * may take.
 */
#include "app/script_player.h"

#include "app/exit_status.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace App {
namespace {

// Game time is a sum of fixed steps, so 30 steps of 1/60 s may add up to a hair under 0.5 s.
// Without this slack a 0.5 s sleep would last 31 steps.
constexpr double kTimeSlack = 1e-6;

// A duration of 0 has elapsed at once, which lets sleep 0 and a move over 0 s finish in the step
// that starts them.
bool Elapsed(double now, double since, double duration) { return now - since >= duration - kTimeSlack; }

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string scriptName)
    : commands_(std::move(commands)), scriptName_(std::move(scriptName)) {}

void ScriptPlayer::NotifyEvent(const std::string& eventName) {
    heard_.push_back({eventName, heardCount_++, false});
}

int ScriptPlayer::CurrentLine() const {
    if (!result_.running() || next_ >= commands_.size()) return 0;
    return commands_[next_].line;
}

bool ScriptPlayer::GameUp(ScriptHost& host) {
    if (gameUp_) return true;
    if (host.GameIsUp()) {
        gameUp_ = true;
        return true;
    }
    const double now = host.GameTime();
    // The limit runs from the first step that asked, not from game time 0. next_ is still 0 here,
    // so a timeout is reported against the script's first command.
    if (!askedForGame_) {
        askedForGame_ = true;
        askedForGameAt_ = now;
    } else if (Elapsed(now, askedForGameAt_, kLongestStartSeconds)) {
        Fail(commands_[next_], kExitWaitTimedOut,
             "the game did not come up within " + Seconds(kLongestStartSeconds) +
                 " s of game time (its gameplay scene has not loaded the first customer); no line of the script ran");
    }
    return false;
}

StepResult ScriptPlayer::Step(ScriptHost& host) {
    // Numbers from here up were raised since the previous step ended. If that step ended with
    // heardCount_ at 7 and the update raised two events, they are 7 and 8 and lastUpdateFrom_ is
    // 7.
    lastUpdateFrom_ = heardByLastStep_;
    // Once the first line has run, events from before the update just gone can no longer count.
    if (gameUp_) {
        while (!heard_.empty() && heard_.front().number < lastUpdateFrom_) heard_.pop_front();
    }
    while (result_.running()) {
        if (next_ >= commands_.size()) {
            result_.state = StepResult::State::Finished;
            break;
        }
        // gameUp_ turns true after the dropping above, so the first line still finds the events
        // from before the game was up.
        if (!GameUp(host)) break;
        const ScriptCommand& command = commands_[next_];
        const Progress progress = Run(command, host);
        if (progress == Progress::Blocked) {
            blockedOnce_ = true;
            break;
        }
        if (progress == Progress::Failed) break;
        // Run reports quit as Done like other commands; without this test the lines after it would
        // run.
        if (command.verb == ScriptVerb::Quit) {
            result_.state = StepResult::State::Finished;
            break;
        }
        Advance(command);
    }
    // Taken after the loop, so events raised by the commands themselves are not counted as the
    // next update's.
    heardByLastStep_ = heardCount_;
    return result_;
}

// Example: a sleep that blocked ends after an update that raised events 7 and 8; waitFrom_ becomes
// 7 and a following wait may take either. A click ending with heardCount_ at 9 sets it to 9, and
// the wait needs a later event.
void ScriptPlayer::Advance(const ScriptCommand& finished) {
    const bool passive = finished.verb == ScriptVerb::Sleep || finished.verb == ScriptVerb::Wait;
    if (!passive) {
        // It acted on the game in this step: what came before, or what it raised itself, is
        // not what a following wait is after.
        waitFrom_ = heardCount_;
    } else if (blockedOnce_) {
        // Its condition was met by the update just gone, so that update's events count.
        waitFrom_ = std::max(waitFrom_, lastUpdateFrom_);
    }
    // A sleep or wait met at once took no time: the next line starts where it did.
    ++next_;
    begun_ = false;
    blockedOnce_ = false;
}

bool ScriptPlayer::TakeAwaitedEvent(const std::string& name) {
    for (HeardEvent& event : heard_) {
        if (event.number >= waitFrom_ && !event.completedAWait && event.name == name) {
            event.completedAWait = true;
            return true;
        }
    }
    return false;
}

ScriptPlayer::Progress ScriptPlayer::Fail(const ScriptCommand& command, int exitStatus,
                                          const std::string& what) {
    std::string line = scriptName_ + ":" + std::to_string(command.line) + ": " +
                       std::string(VerbName(command.verb));
    if (!command.name.empty()) line += " " + command.name;
    line += ": " + what;
    result_.state = StepResult::State::Failed;
    result_.exitStatus = exitStatus;
    result_.message = std::move(line);
    return Progress::Failed;
}

ScriptPlayer::Progress ScriptPlayer::Run(const ScriptCommand& command, ScriptHost& host) {
    const bool starting = !begun_;
    if (starting) {
        begun_ = true;
        beganAt_ = host.GameTime();
    }
    std::string error;
    auto failed = [&](const char* fallback) {
        return Fail(command, kExitBadUsage, error.empty() ? std::string(fallback) : error);
    };

    switch (command.verb) {
        case ScriptVerb::Wait:
            // Looked for before the timeout, so an event from the update in which time runs out
            // still completes the wait.
            if (TakeAwaitedEvent(command.name)) return Progress::Done;
            // The starting test matters for tiny timeouts: 1e-7 s is below kTimeSlack, so Elapsed
            // is true at once and the wait would fail in its first step.
            if (!starting && Elapsed(host.GameTime(), beganAt_, command.seconds)) {
                return Fail(command, kExitWaitTimedOut, "timed out after " + Seconds(command.seconds) + " s");
            }
            return Progress::Blocked;

        case ScriptVerb::Sleep:
            return Elapsed(host.GameTime(), beganAt_, command.seconds) ? Progress::Done : Progress::Blocked;

        case ScriptVerb::Down:
            if (pointerDown_) return Fail(command, kExitBadUsage, "the pointer is already down (use up first)");
            host.PointerDown(command.x, command.y);
            pointerDown_ = true;
            pointerX_ = command.x;
            pointerY_ = command.y;
            return Progress::Done;

        case ScriptVerb::Move: {
            // Checked at the start alone: pointerDown_ changes only in down and up lines, and none
            // can run while this one holds the script.
            if (starting) {
                if (!pointerDown_) return Fail(command, kExitBadUsage, "the pointer is not down (use down X Y first)");
                moveFromX_ = pointerX_;
                moveFromY_ = pointerY_;
            }
            const double now = host.GameTime();
            if (Elapsed(now, beganAt_, command.seconds)) {
                // Land exactly on the target, whatever rounding the steps brought.
                pointerX_ = command.x;
                pointerY_ = command.y;
                host.PointerMove(pointerX_, pointerY_);
                return Progress::Done;
            }
            if (starting) return Progress::Blocked;  // no distance covered yet; the first move is next frame
            // A move over 0 s has returned above, so this does not divide by zero. From x 0.2 to
            // 0.6 over 2 s, at 0.5 s t is 0.25 and x is 0.3.
            const double t = std::clamp((now - beganAt_) / command.seconds, 0.0, 1.0);
            pointerX_ = static_cast<float>(moveFromX_ + (command.x - moveFromX_) * t);
            pointerY_ = static_cast<float>(moveFromY_ + (command.y - moveFromY_) * t);
            host.PointerMove(pointerX_, pointerY_);
            return Progress::Blocked;
        }

        case ScriptVerb::Up:
            if (!pointerDown_) return Fail(command, kExitBadUsage, "the pointer is not down");
            host.PointerUp();
            pointerDown_ = false;
            return Progress::Done;

        case ScriptVerb::Click:
            return host.Click(command.name, &error) ? Progress::Done : failed("the click failed");

        case ScriptVerb::Raise:
            return host.RaiseEvent(command.name, &error) ? Progress::Done : failed("no such event");

        case ScriptVerb::Shot:
            return host.Screenshot(command.name, &error) ? Progress::Done : failed("the screenshot failed");

        case ScriptVerb::Quit:
            host.Quit();
            return Progress::Done;
    }
    return Progress::Done;
}

}  // namespace App
