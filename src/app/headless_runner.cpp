#include "app/headless_runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "app/autoplay/auto_player.h"
#include "app/exit_status.h"
#include "app/frame_presenter.h"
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

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Uninstalls the trace sink however the run ends.
struct TraceSinkGuard {
    ~TraceSinkGuard() { np::EventTrace::SetSink({}); }
};

std::string FrameShotName(int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
    return name;
}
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
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            std::cerr << "nail-parlour: --screenshot " << options.screenshotDir << ": " << ec.message() << "\n";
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

    // The offscreen surface is opened by the first screenshot only: runs without screenshots
    // never start SDL video or GL.
    std::unique_ptr<FramePresenter> presenter;
    auto picture = [&](std::string* why) -> FramePresenter* {
        if (!presenter) {
            std::string openError;
            presenter = FramePresenter::OpenOffscreen(options, &openError);
            if (!presenter) {
                *why = "cannot render offscreen: " + openError;
                return nullptr;
            }
        }
        return presenter.get();
    };

    std::optional<AutoPlayer> autoplay;
    if (options.autoplay) autoplay.emplace(engine, session.pointer(), *options.autoplay);

    GameScriptHost host(session);
    host.SetShotWriter([&](const std::string& file, std::string* why) {
        FramePresenter* p = picture(why);
        if (!p) return false;
        p->Render(engine);  // the frame as the last step left it
        return p->WriteShot(FramePresenter::ShotPath(options, file), why);
    });

    const int64_t frameLimit = options.frames ? *options.frames : (script || autoplay ? -1 : kDefaultFrames);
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
        if (autoplay) {
            const StepResult result = autoplay->Step();
            if (result.failed()) {
                std::cerr << "nail-parlour: " << result.message << "\n";
                status = result.exitStatus;
                break;
            }
            if (result.finished()) break;
        }
        // --screenshot DIR:N draws frames N, 2N, ...; no other frame is drawn.
        const bool shotFrame = !options.screenshotDir.empty() && (frame + 1) % options.screenshotEvery == 0;
        FramePresenter* p = nullptr;
        if (shotFrame && !(p = picture(&error))) {
            std::cerr << "nail-parlour: --screenshot: " << error << "\n";
            status = kExitBadUsage;
            break;
        }
        double renderSeconds = 0.0;
        const auto frameStart = Clock::now();
        session.Step(kStep, p ? std::function<void()>([&] {
            const auto renderStart = Clock::now();
            p->Render(engine);
            p->Finish();  // the frame's cost includes the rasteriser finishing it
            renderSeconds = Seconds(Clock::now() - renderStart);
        })
                              : std::function<void()>());
        session.stats().Record(Seconds(Clock::now() - frameStart) - renderSeconds, renderSeconds);
        if (p) {
            const std::string path = FramePresenter::ShotPath(options, FrameShotName(frame + 1));
            if (!p->WriteShot(path, &error)) {
                std::cerr << "nail-parlour: " << error << "\n";
                status = kExitBadUsage;
                break;
            }
        }
        if (engine.quitRequested()) break;
    }
    const double wall = Seconds(Clock::now() - runStart);
    if (!trace.WriteError().empty()) {
        std::cerr << "nail-parlour: " << trace.WriteError() << "\n";
        if (status == kExitDone) status = kExitBadUsage;
    }
    if (autoplay) std::cout << AutoplaySummary(*autoplay, wall) << "\n";
    if (options.stats) std::cout << session.stats().Summary(wall) << "\n";
    return status;
}

}  // namespace App
