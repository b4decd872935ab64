#pragma once

#include <sys/types.h>

#include <string>

#include "app/command_line.h"

namespace App {

// `--compile-shaders`: fills the driver's shader cache for these options' window size and
// render scale, offscreen, and exits: 0, or 4 with one line when no GL context can be made
// (the data folder's shader cache cannot be filled).
int CompileShaders(const Options& options);

// A second process compiling the game's shaders while a window starts: the software
// rasteriser compiles on the thread that draws, so a window alone would compile its shaders on
// one core. This process starts from the last warm-up step, the window from the first; where
// they meet, the window finds the rest in the shared shader cache and only loads it. Stopped
// (if still running) when it goes.
class ShaderCompilerProcess {
public:
    ShaderCompilerProcess() = default;
    ~ShaderCompilerProcess();
    ShaderCompilerProcess(const ShaderCompilerProcess&) = delete;
    ShaderCompilerProcess& operator=(const ShaderCompilerProcess&) = delete;

    // Starts `executable --compile-shaders` with the options that decide which shaders there
    // are. Without it (it could not be started) the window compiles everything itself.
    void Start(const std::string& executable, const Options& options);
    void Stop();

private:
    pid_t pid_ = -1;
};

}  // namespace App
