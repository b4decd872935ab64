#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/script_player.h"
#include "app/trace_writer.h"

namespace App {

class GameScriptHost;
class GameSession;

// What drives a run besides its frame loop: the script, the built-in player and the event
// trace. The window and the headless loop use it the same way: Prepare before the game
// starts, Attach once it has, Step before every frame's update, Finish after the loop.
class RunDrivers {
public:
    RunDrivers() = default;
    RunDrivers(const RunDrivers&) = delete;
    RunDrivers& operator=(const RunDrivers&) = delete;
    ~RunDrivers() = default;

    // Reads the script and checks its event names against the hubs, opens the trace file and
    // makes the screenshot folder: kExitDone, or the exit status with the reason printed in
    // one line.
    int Prepare(const Options& options);
    // Takes the trace sink away when it goes: keep it in the scope of the game session, made
    // after it, so no event of the session's shutdown reaches a sink that reads its engine.
    struct [[nodiscard]] Attachment {
        Attachment() = default;
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
        ~Attachment();
    };
    // The trace sink (which also wakes the script's waits) and the built-in player.
    Attachment Attach(GameSession& session, const Options& options);
    // Whether a script or the built-in player decides when the run ends.
    bool drivesTheRun() const { return script_.has_value() || autoplay_.has_value(); }

    // Before a frame's update. False: stop the loop; status() is the exit status then. Besides
    // the script and the built-in player it stops the run, with one line, for a quit signal
    // (status 128 + its number) and a store that could not be written (4).
    bool Step(GameScriptHost& host);
    int status() const { return status_; }

    // After the loop: a trace that could not be written, the built-in player's summary and
    // --stats. Returns the run's exit status.
    int Finish(int status, double wallSeconds, GameSession& session, const Options& options);

private:
    bool Take(const StepResult& result);
    // True (with the line printed once and status_ set) when the store failed.
    bool StoreFailed();

    std::optional<ScriptPlayer> script_;
    std::optional<AutoPlayer> autoplay_;
    TraceWriter trace_;
    GameSession* session_ = nullptr;
    bool storeFailureReported_ = false;
    int status_ = 0;
};

}  // namespace App
