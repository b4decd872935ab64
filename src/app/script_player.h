#pragma once

#include "app/script.h"

#include <string>
#include <vector>

namespace App {

// What a script needs from the running game. The game implements it; tests fake it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Game seconds since the session started; advances only with the game's own steps.
    virtual double GameTime() = 0;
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
// Instant commands (down, up, click, raise, shot) run back to back within one step; sleep,
// move and wait hold the script until their condition is met, and the commands after them
// run in the same step that condition is first seen met. Time is always the host's game time.
//
// `wait EVENT T` counts only events raised from the moment the wait begins: an event raised
// earlier, even earlier in the same frame (say by a `raise` just before the wait), does not
// complete it. Events raised during the game's update after the step that began the wait do.
// If T game seconds pass without the event, the script fails with exit status 5.
//
// The script fails with exit status 2 when a click, raise or shot fails, or when the pointer
// commands are out of order (move or up while the pointer is not down, down while it is).
// After finishing or failing, further steps do nothing and repeat the same result.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, std::string scriptName);

    // The game calls this for every raised hub event (both hubs), including those a script's
    // own `raise` causes.
    void NotifyEvent(const std::string& eventName);

    StepResult Step(ScriptHost& host);

    // The script line being run or waited on; 0 once the script is over.
    int CurrentLine() const;

private:
    enum class Progress { Done, Blocked, Failed };

    // Starts (or continues) the current command.
    Progress Run(const ScriptCommand& command, ScriptHost& host);
    Progress Fail(const ScriptCommand& command, int exitStatus, const std::string& what);
    void Advance();

    std::vector<ScriptCommand> commands_;
    std::string scriptName_;
    size_t next_ = 0;

    // State of the command at next_ once it has begun.
    bool begun_ = false;
    double beganAt_ = 0.0;
    float moveFromX_ = 0.0f;
    float moveFromY_ = 0.0f;
    bool waiting_ = false;
    bool waitSeen_ = false;

    bool pointerDown_ = false;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;

    StepResult result_;
};

}  // namespace App
