#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/game_session.h"

namespace BenchSupport {

// Starts the real game headless for a benchmark, with its store in a folder of its own;
// false (the benchmark skipped with the reason) when it cannot start.
inline bool StartGame(benchmark::State& state, std::uint32_t seed, const char* tag, App::Options& options,
                      App::GameSession& session) {
    options.headless = true;
    options.seed = seed;
    options.dataDir = (std::filesystem::temp_directory_path() /
                       ("np-bench-" + std::string(tag) + "-" + std::to_string(::getpid())))
                          .string();
    std::string error;
    if (session.Start(options, App::ResolveContentDir(options, App::ExecutablePath("np_bench")), &error) != 0) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

}  // namespace BenchSupport
