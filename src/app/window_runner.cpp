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
#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/memory/heap_tuning.h"
#include "platform/window/window.h"

namespace App {

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kTargetFrameRate = 60.0;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int RunWindow(const Options& options, const std::string& contentDir, bool* noWindow, std::string* why) {
    *noWindow = false;
    RunDrivers drivers;
    if (const int status = drivers.Prepare(options); status != kExitDone) return status;

    // The window first: without one the game is not started at all and the caller goes
    // headless with nothing stored touched.
    std::unique_ptr<FramePresenter> presenter = FramePresenter::OpenWindow(options, why);
    if (!presenter) {
        *noWindow = true;
        return kExitDone;
    }

    GameSession session;
    std::string error;
    if (const int status = session.Start(options, contentDir, &error); status != kExitDone) {
        std::cerr << error << "\n";
        return status;
    }
    np::Engine& engine = session.engine();
    engine.time().targetFrameRate = static_cast<int>(kTargetFrameRate);
    const glm::ivec2 size = presenter->size();
    session.pointer().ReportScreenSize(size.x, size.y);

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
    return drivers.Finish(status, Seconds(Clock::now() - runStart), session, options);
}

}  // namespace App
