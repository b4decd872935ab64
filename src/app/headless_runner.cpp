#include "app/headless_runner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include "app/exit_status.h"
#include "app/game_script_host.h"
#include "app/game_session.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/trace_writer.h"
#include "platform/engine.h"
#include "platform/events/event_trace.h"

namespace App {

namespace {
constexpr double kStep = 1.0 / 60.0;
// Without a script or a frame count, a headless run shows ten seconds of the parlour.
constexpr int64_t kDefaultFrames = 600;

// Uninstalls the trace sink however the run ends.
struct TraceSinkGuard {
    ~TraceSinkGuard() { np::EventTrace::SetSink({}); }
};
}  // namespace

int RunHeadless(const Options& options, const std::string& contentDir) {
    std::optional<ScriptPlayer> script;
    if (!options.scriptFile.empty()) {
        ScriptParseResult parsed = LoadScript(options.scriptFile);
        if (!parsed.ok()) {
            std::cerr << "nail-parlour: " << parsed.error << "\n";
            return kExitBadUsage;
        }
        script.emplace(std::move(parsed.commands), options.scriptFile);
    }
    TraceWriter trace;
    if (!options.traceFile.empty()) {
        std::string error;
        if (!trace.Open(options.traceFile, &error)) {
            std::cerr << "nail-parlour: " << error << "\n";
            return kExitBadUsage;
        }
    }

    GameSession session;
    std::string error;
    if (const int status = session.Start(options, contentDir, &error); status != kExitDone) {
        std::cerr << error << "\n";
        return status;
    }

    TraceSinkGuard guard;
    np::Engine& engine = session.engine();
    np::EventTrace::SetSink([&](std::string_view hub, std::string_view event, const nlohmann::json& args) {
        if (trace.IsOpen()) trace.Write(engine.time().frameCount, engine.time().time, hub, event, args);
        if (script) script->NotifyEvent(std::string(event));
    });

    GameScriptHost host(session);
    const int64_t frameLimit = options.frames ? *options.frames : (script ? -1 : kDefaultFrames);
    using Clock = std::chrono::steady_clock;
    const auto runStart = Clock::now();
    int status = kExitDone;
    for (int64_t frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (script) {
            const StepResult result = script->Step(host);
            if (result.failed()) {
                std::cerr << "nail-parlour: " << result.message << "\n";
                status = result.exitStatus;
                break;
            }
            if (result.finished() || host.quitRequested()) break;
        }
        const auto frameStart = Clock::now();
        session.Step(kStep);
        session.stats().Record(std::chrono::duration<double>(Clock::now() - frameStart).count(), 0.0);
        if (engine.quitRequested()) break;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - runStart).count();
    if (!trace.WriteError().empty()) {
        std::cerr << "nail-parlour: " << trace.WriteError() << "\n";
        if (status == kExitDone) status = kExitBadUsage;
    }
    if (options.stats) std::cout << session.stats().Summary(wall) << "\n";
    return status;
}

}  // namespace App
