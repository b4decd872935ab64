/*
 * Connects what can steer or observe a run, namely a script, the built-in player, the event trace
 * and quit signals, to the game loop. Prepare checks the options before a session exists, Attach
 * hooks into the started session, Step is asked before each frame whether to go on, and Finish
 * settles the exit status. The reason for stopping travels in status_, which the loop reads when
 * Step returns false.
 */
#include "app/run_drivers.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/exit_status.h"
#include "app/game_script_host.h"
#include "app/game_session.h"
#include "app/hub_event_names.h"
#include "app/quit_signals.h"
#include "app/script.h"
#include "platform/engine.h"
#include "platform/events/event_trace.h"
#include "platform/store/preference_store.h"

namespace App {

// The sink holds references to the drivers and the engine, so the attachment must be destroyed
// before either of them.
RunDrivers::Attachment::~Attachment() { np::EventTrace::SetSink({}); }

int RunDrivers::Prepare(const Options& options) {
    if (!options.scriptFile.empty()) {
        ScriptParseResult parsed = LoadScript(options.scriptFile);
        if (!parsed.ok()) {
            std::cerr << "nail-parlour: " << parsed.error << "\n";
            return kExitBadUsage;
        }
        // The events a script waits for or raises must be ones the game has: a misspelt name
        // would otherwise only show as a timeout, or half-way through the run.
        const HubEventNames events = ReadHubEventNames();
        // Parsing does not know the game's events, so the names are compared here, before the
        // script is accepted.
        if (const std::string error = CheckScriptEvents(parsed.commands, options.scriptFile, events.all, events.raisable);
            !error.empty()) {
            std::cerr << "nail-parlour: " << error << "\n";
            return kExitBadUsage;
        }
        script_.emplace(std::move(parsed.commands), options.scriptFile);
    }
    if (!options.traceFile.empty()) {
        std::string error;
        if (!trace_.Open(options.traceFile, &error)) {
            std::cerr << "nail-parlour: " << error << "\n";
            return kExitBadUsage;
        }
    }
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        // Created up front, so an unusable folder ends the run before the game starts and not at
        // the first picture.
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            std::cerr << "nail-parlour: --screenshot " << options.screenshotDir << ": " << ec.message() << "\n";
            return kExitBadUsage;
        }
    }
    return kExitDone;
}

RunDrivers::Attachment RunDrivers::Attach(GameSession& session, const Options& options) {
    session_ = &session;
    np::Engine& engine = session.engine();
    // Called for each traced event: the trace gets it with frame and time, then the script is told
    // the name alone, so that a wait can end.
    np::EventTrace::SetSink([this, &engine](std::string_view hub, std::string_view event, const nlohmann::json& args) {
        if (trace_.IsOpen()) trace_.Write(engine.time().frameCount, engine.time().time, hub, event, args);
        if (script_) script_->NotifyEvent(std::string(event));
    });
    if (options.autoplay) autoplay_.emplace(engine, session.pointer(), *options.autoplay);
    // Constructed directly in the caller's variable, so no temporary's destructor clears the sink
    // just set.
    return {};
}

// Returns true while the run should go on. A failure sets status_; a normal finish also returns
// false but leaves status_ as it was.
bool RunDrivers::Take(const StepResult& result) {
    if (result.failed()) {
        std::cerr << "nail-parlour: " << result.message << "\n";
        status_ = result.exitStatus;
        return false;
    }
    return !result.finished();
}

bool RunDrivers::StoreFailed() {
    if (!session_) return false;
    const std::string& failure = session_->engine().prefs().failure();
    if (failure.empty()) return false;
    // Both Step and Finish ask, so the message is printed once while the status is set each time.
    if (!storeFailureReported_) {
        std::cerr << "nail-parlour: " << failure << "; stopping, so that no progress is lost unnoticed\n";
        storeFailureReported_ = true;
    }
    status_ = kExitStoreFailed;
    return true;
}

// A signal comes first, then a broken store, so neither the script nor the player acts in a run
// that is already ending. SIGINT, number 2, gives status 130.
bool RunDrivers::Step(GameScriptHost& host) {
    if (const int signal = QuitSignal()) {
        std::cerr << "nail-parlour: " << QuitSignalName(signal) << ": quitting\n";
        status_ = QuitSignalExitStatus(signal);
        return false;
    }
    if (StoreFailed()) return false;
    // The quit flag is read after the script's step, because a quit command sets it on the host
    // during that step. A script that ends also ends the run for the built-in player.
    if (script_ && (!Take(script_->Step(host)) || host.quitRequested())) return false;
    if (autoplay_ && !Take(autoplay_->Step())) return false;
    return true;
}

// A store failure replaces whatever status the loop passed in.
int RunDrivers::Finish(int status, double wallSeconds, GameSession& session, const Options& options) {
    // A write in the last frame fails no less than one in the middle of the run.
    if (StoreFailed()) status = kExitStoreFailed;
    if (!trace_.WriteError().empty()) {
        std::cerr << "nail-parlour: " << trace_.WriteError() << "\n";
        // A trace error gives way to an earlier failure: status 130 stays 130, and only kExitDone
        // is changed.
        if (status == kExitDone) status = kExitBadUsage;
    }
    // Summaries go to stdout and errors to stderr, and they are printed for failed runs too.
    if (autoplay_) std::cout << AutoplaySummary(*autoplay_, wallSeconds) << "\n";
    if (options.stats) std::cout << session.stats().Summary(wallSeconds) << "\n";
    return status;
}

}  // namespace App
