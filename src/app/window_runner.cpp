#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "app/exit_status.h"
#include "app/frame_presenter.h"
#include "app/game_script_host.h"
#include "app/game_session.h"
#include "app/run_drivers.h"
#include "app/shader_compiler_process.h"
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/memory/heap_tuning.h"
#include "platform/window/window.h"

namespace App {

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kTargetFrameRate = 60.0;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The share of the loading bar that starting the session (content, store, scene) fills; the
// rest is compiling shaders, which takes most of the time on a first start.
constexpr float kSessionShare = 0.15f;

// Starts the game behind the loading picture the window already shows, then compiles every
// shader play will use while the bar fills. kExitDone, or the exit status with the error
// printed; *closed when the player closed the window meanwhile.
int StartBehindLoadingPicture(FramePresenter& presenter, GameSession& session, const Options& options,
                              const std::string& contentDir, ShaderCompilerProcess& compiler, bool* closed) {
    std::string error;
    if (const int status = session.Start(options, contentDir, &error); status != kExitDone) {
        std::cerr << error << "\n";
        compiler.Stop();
        return status;
    }
    presenter.ShowLoading(kSessionShare);
    *closed = !presenter.WarmUp(kSessionShare);
    compiler.Stop();
    return kExitDone;
}

}  // namespace

int RunWindow(const Options& options, const std::string& contentDir, bool* noWindow, std::string* why) {
    *noWindow = false;
    RunDrivers drivers;
    if (const int status = drivers.Prepare(options); status != kExitDone) return status;
    // Compiling shaders on the other core from the start (see StartBehindLoadingPicture).
    ShaderCompilerProcess compiler;
    compiler.Start(ExecutablePath(""), options);

    // The window first: without one the game is not started at all and the caller goes
    // headless with nothing stored touched.
    std::unique_ptr<FramePresenter> presenter = FramePresenter::OpenWindow(options, why);
    if (!presenter) {
        *noWindow = true;
        return kExitDone;
    }

    GameSession session;
    bool closed = false;
    const int started = StartBehindLoadingPicture(*presenter, session, options, contentDir, compiler, &closed);
    // After a reset of an older save the window keeps its reset screen up until it is closed;
    // a run driven by a script or the built-in player stops at once, as headless.
    const bool showingReset = started == kExitSaveReset && !drivers.drivesTheRun();
    if (closed || (started != kExitDone && !showingReset)) return started;
    std::string error;
    np::Engine& engine = session.engine();
    engine.time().targetFrameRate = static_cast<int>(kTargetFrameRate);
    engine.viewport().SetSize(presenter->size());  // the drawable, larger on high-DPI screens

    const RunDrivers::Attachment attached = drivers.Attach(session, options);

    GameScriptHost host(session);
    host.SetShotWriter([&](const std::string& file, std::string* shotError) {
        presenter->Render(engine);
        return presenter->WriteShot(FramePresenter::ShotPath(options, file), shotError);
    });

    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kTargetFrameRate));
    const auto runStart = Clock::now();
    auto last = runStart;
    auto nextFrame = runStart;
    np::PacedHeapRelease heapRelease;
    int status = kExitDone;
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (!presenter->window().PumpEvents(engine, session.pointer())) break;  // closed
        if (!drivers.Step(host)) {
            status = drivers.status();
            break;
        }
        const auto now = Clock::now();
        const double dt = std::clamp(Seconds(now - last), 0.0, 0.25);
        last = now;
        double renderSeconds = 0.0;
        session.Step(dt, [&] {
            const auto renderStart = Clock::now();
            presenter->Render(engine);
            if (options.stats) presenter->Finish();  // honest render times, at some cost
            renderSeconds = Seconds(Clock::now() - renderStart);
        });
        session.stats().Record(Seconds(Clock::now() - now) - renderSeconds, renderSeconds);
        const bool shotFrame = !options.screenshotDir.empty() && (frame + 1) % options.screenshotEvery == 0;
        if (shotFrame) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame + 1));
            if (!presenter->WriteShot(FramePresenter::ShotPath(options, name), &error)) {
                std::cerr << "nail-parlour: " << error << "\n";
                status = kExitBadUsage;
                break;
            }
        }
        presenter->Present();
        if (engine.quitRequested()) break;
        // Vsync paces the loop where the display has it; otherwise sleep to the next frame.
        nextFrame += period;
        const auto after = Clock::now();
        if (nextFrame > after) {
            heapRelease.Offer(after);  // in time the frame leaves over, so no frame waits for it
            std::this_thread::sleep_until(nextFrame);
        } else if (after - nextFrame > period * 4) {
            nextFrame = after;  // far behind (a stall): do not race to catch up
        }
    }
    status = drivers.Finish(status, Seconds(Clock::now() - runStart), session, options);
    if (const std::string startup = presenter->StartupSummary(); options.stats && !startup.empty()) {
        std::cout << startup << "\n";
    }
    return showingReset && status == kExitDone ? kExitSaveReset : status;
}

}  // namespace App
