#include <filesystem>
#include <iostream>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/headless_runner.h"
#include "app/quit_signals.h"
#include "app/shader_compiler_process.h"
#include "app/window_runner.h"
#include "platform/memory/heap_tuning.h"

int main(int argc, char** argv) {
    np::TuneHeapForRendering();  // before the rasteriser starts its threads
    App::InstallQuitSignalHandlers();
    const App::ParseResult parsed = App::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::cerr << parsed.error << "\n";
        return parsed.exitStatus;
    }
    const App::Options& options = parsed.options;
    if (options.help) {
        std::cout << App::UsageText();
        return App::kExitDone;
    }
    if (options.compileShaders) return App::CompileShaders(options);
    const std::string contentDir = App::ResolveContentDir(options, App::ExecutablePath(argv[0]));
    if (options.headless) return App::RunHeadless(options, contentDir);

    bool noWindow = false;
    std::string why;
    const int status = App::RunWindow(options, contentDir, &noWindow, &why);
    if (!noWindow) return status;
    // No display server (a CI machine, a container): the same game headless, with pictures.
    App::Options headless = options;
    headless.headless = true;
    if (headless.screenshotDir.empty()) {
        headless.screenshotDir = (std::filesystem::path(options.dataDir) / "screenshots").string();
    }
    // The demo: the built-in player serves the first sales day (its two customers), unless
    // the command line already says what to play.
    if (!headless.autoplay && headless.scriptFile.empty() && !headless.frames) headless.autoplay = 2;
    std::cerr << "nail-parlour: no window (" << why << "); running headless"
              << (headless.autoplay ? " with the built-in player" : "") << ", screenshots in "
              << headless.screenshotDir << "\n";
    return App::RunHeadless(headless, contentDir);
}
