#include <iostream>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/headless_runner.h"

int main(int argc, char** argv) {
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
    if (options.autoplay) {
        std::cerr << "nail-parlour: --autoplay is not available yet\n";
        return App::kExitBadUsage;
    }
    if (!options.screenshotDir.empty()) {
        std::cerr << "nail-parlour: --screenshot is not available yet\n";
        return App::kExitBadUsage;
    }
    const std::string contentDir = App::ResolveContentDir(options, App::ExecutablePath(argv[0]));
    if (!options.headless) {
        std::cerr << "nail-parlour: the window is not available yet; running headless\n";
    }
    return App::RunHeadless(options, contentDir);
}
