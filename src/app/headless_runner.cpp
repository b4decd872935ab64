#include "app/headless_runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/exit_status.h"
#include "app/frame_presenter.h"
#include "app/game_script_host.h"
#include "app/game_session.h"
#include "app/run_drivers.h"
#include "platform/engine.h"
#include "platform/memory/heap_tuning.h"

namespace App {

namespace {
constexpr double kStep = 1.0 / 60.0;
// Without a script or a frame count, a headless run shows ten seconds of the parlour.
constexpr int64_t kDefaultFrames = 600;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Pads to six digits so that names sort in frame order: 60 gives frame-000060.png. Larger numbers
// widen the name, and even the longest 64-bit value fits the buffer.
std::string FrameShotName(int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
    return name;
}
}  // namespace

int RunHeadless(const Options& options, const std::string& contentDir) {
    RunDrivers drivers;
    if (const int status = drivers.Prepare(options); status != kExitDone) return status;

    GameSession session;
    std::string error;
    if (const int status = session.Start(options, contentDir, &error); status != kExitDone) {
        std::cerr << error << "\n";
        return status;
    }

    np::Engine& engine = session.engine();
    const RunDrivers::Attachment attached = drivers.Attach(session, options);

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

    GameScriptHost host(session);
    host.SetShotWriter([&](const std::string& file, std::string* why) {
        FramePresenter* p = picture(why);
        if (!p) return false;
        p->Render(engine);  // the frame as the last step left it
        return p->WriteShot(FramePresenter::ShotPath(options, file), why);
    });

    const int64_t frameLimit = options.frames ? *options.frames : (drivers.drivesTheRun() ? -1 : kDefaultFrames);
    const auto runStart = Clock::now();
    np::PacedHeapRelease heapRelease;
    int status = kExitDone;
    for (int64_t frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (!drivers.Step(host)) {
            status = drivers.status();
            break;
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
            heapRelease.Offer();  // a drawn frame leaves the driver's and the picture's blocks free
        }
        if (engine.quitRequested()) break;
    }
    return drivers.Finish(status, Seconds(Clock::now() - runStart), session, options);
}

}  // namespace App
