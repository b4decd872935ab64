#pragma once

#include "app/script.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace App {

// What a script needs from the running game. The game implements it; tests fake it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Game seconds since the session started; advances only with the game's own steps.
    virtual double GameTime() = 0;
    // Whether the game is up: its gameplay scene has loaded, both hubs exist and the first
    // customer is in. Until then no line of the script runs.
    virtual bool GameIsUp() = 0;
    // The pointer, in screen fractions (0..1, origin top left).
    virtual void PointerDown(float xFrac, float yFrac) = 0;
    virtual void PointerMove(float xFrac, float yFrac) = 0;
    virtual void PointerUp() = 0;
    // A real press and release at the centre of the named interface element.
    // On failure returns false and says why in *error (e.g. no such element, not visible).
    virtual bool Click(const std::string& element, std::string* error) = 0;
    // Raises the named argument-free event of either hub; false with *error when unknown.
    virtual bool RaiseEvent(const std::string& name, std::string* error) = 0;
    virtual bool Screenshot(const std::string& file, std::string* error) = 0;
    virtual void Quit() = 0;
};

struct StepResult {
    enum class State { Running, Finished, Failed };

    State state = State::Running;
    int exitStatus = 0;   // set when Failed
    std::string message;  // when Failed: one line "SCRIPT:LINE: VERB ARG: what went wrong"

    bool running() const { return state == State::Running; }
    bool finished() const { return state == State::Finished; }
    bool failed() const { return state == State::Failed; }
};

// Steps a parsed script against the game, one call per frame before the game's update.
//
// The first line runs once the host says the game is up; if it is not up within
// kLongestStartSeconds of game time, the script fails with exit status 5 before any line ran.
//
// Instant commands (down, up, click, raise, shot) run back to back within one step; sleep,
// move and wait hold the script until their condition is met, and the commands after them
// run in the same step that condition is first seen met. Time is always the host's game time.
//
// `wait EVENT T` is completed by an EVENT raised in the frame in which the line before it
// finished, or later. A sleep or wait that held the script finished in the frame whose update
// met its condition (the one just gone when the step sees it), so an event raised in that same
// update counts; a command that acts on the game (an instant one, or a move, which sets the
// pointer on its target in the step itself) finished where it ran, so what came before it,
// and what it raised itself (a `raise` just before the wait), does not. An event that
// completed one wait never completes another: `wait X` twice waits for two of them. The first
// line sees every event since the game started. If T game seconds pass without the event,
// the script fails with exit status 5.
//
// The script fails with exit status 2 when a click, raise or shot fails, or when the pointer
// commands are out of order (move or up while the pointer is not down, down while it is).
// After finishing or failing, further steps do nothing and repeat the same result.
class ScriptPlayer {
public:
    // How long the first line waits for the game to come up.
    static constexpr double kLongestStartSeconds = 60.0;

    ScriptPlayer(std::vector<ScriptCommand> commands, std::string scriptName);

    // The game calls this for every raised hub event (both hubs), including those a script's
    // own `raise` causes.
    void NotifyEvent(const std::string& eventName);

    StepResult Step(ScriptHost& host);

    // The script line being run or waited on; 0 once the script is over.
    int CurrentLine() const;

private:
    enum class Progress { Done, Blocked, Failed };

    // One hub event as the player heard it, numbered in the order raised.
    struct HeardEvent {
        std::string name;
        std::uint64_t number = 0;
        bool completedAWait = false;
    };

    // False while the game is not up yet (and fails the script once it took too long).
    bool GameUp(ScriptHost& host);
    // Starts (or continues) the current command.
    Progress Run(const ScriptCommand& command, ScriptHost& host);
    Progress Fail(const ScriptCommand& command, int exitStatus, const std::string& what);
    // Takes the first event of the current wait's name heard since waitFrom_, if any.
    bool TakeAwaitedEvent(const std::string& name);
    // Moves to the next line, setting where the next wait starts counting.
    void Advance(const ScriptCommand& finished);

    std::vector<ScriptCommand> commands_;
    std::string scriptName_;
    size_t next_ = 0;

    // Before the first line: when the player first asked whether the game was up.
    bool gameUp_ = false;
    bool askedForGame_ = false;
    double askedForGameAt_ = 0.0;

    // Events heard since the update before the current step; older ones can no longer count.
    std::deque<HeardEvent> heard_;
    std::uint64_t heardCount_ = 0;
    std::uint64_t heardByLastStep_ = 0;  // heardCount_ when the previous step ended
    std::uint64_t lastUpdateFrom_ = 0;   // the first event raised in the update just gone
    std::uint64_t waitFrom_ = 0;         // the next wait counts events numbered from here

    // State of the command at next_ once it has begun.
    bool begun_ = false;
    bool blockedOnce_ = false;
    double beganAt_ = 0.0;
    float moveFromX_ = 0.0f;
    float moveFromY_ = 0.0f;

    bool pointerDown_ = false;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;

    StepResult result_;
};

}  // namespace App
