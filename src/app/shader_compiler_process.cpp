#include "app/shader_compiler_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/exit_status.h"
#include "app/frame_presenter.h"

extern char** environ;

namespace App {

int CompileShaders(const Options& options) {
    // SDL would turn Ctrl-C into a quit event that nothing here reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    std::string error;
    if (!FramePresenter::CompileShaders(options, &error)) {
        std::cerr << "nail-parlour: --compile-shaders: " << error << "\n";
        return kExitStoreFailed;
    }
    return kExitDone;
}

ShaderCompilerProcess::~ShaderCompilerProcess() { Stop(); }

void ShaderCompilerProcess::Start(const std::string& executable, const Options& options) {
    Stop();
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", options.width, options.height);
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", options.renderScale);
    std::vector<std::string> args = {executable, "--compile-shaders", "--size", size, "--render-scale", scale};
    if (!options.dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(options.dataDir);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ) == 0) pid_ = pid;
}

void ShaderCompilerProcess::Stop() {
    if (pid_ <= 0) return;
    // Its work is either done or no longer needed, and the driver writes each cache entry
    // whole (into a file of its own, then renamed), so it may stop anywhere: killed, it stops
    // at once whatever signal handling it has.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace App
