// The frame in which the customer's nails are swapped for another shape: the old nail set is
// destroyed, the new one built (ten nails in eight layers, paint atlases, colliders) and set
// up for the running treatment, and the frame then runs with every component and physics, no
// rendering. Compared with a frame of the same scene without a swap, both with the polish
// remover at work.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "bench_game_session.h"
#include "game_flow/game_manager/game_manager.h"
#include "game_core/hubs/ui_manager.h"
#include "nail_model/nail_art_state_manager.h"
#include "platform/engine.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

void BM_ShapeSwapFrame(benchmark::State& state) {
    const bool swap = state.range(0) == 1;
    App::Options options;
    App::GameSession session;
    if (!BenchSupport::StartGame(state, 1, "shape", options, session)) return;
    // The built-in player takes the first treatment's tool and works the nails with it.
    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        if (!player.Step().running()) break;
        session.Step(kStep);
    }
    auto* gm = GameLoop::GameManager::InstanceIfAny();
    auto* shapes = NailArt::NailArtStateManager::InstanceIfAny();
    if (!gm || !shapes || !shapes->nailArtState || shapes->nailArtState->NailArt.empty() || !gm->nailSetPrefabSpawned) {
        state.SkipWithError("no customer with a nail set to swap");
        return;
    }
    const auto& catalogue = shapes->nailArtState->NailArt;
    size_t next = 0;
    for (auto _ : state) {
        if (swap) gm->OnNailShapeChanged.Raise(catalogue[next++ % catalogue.size()].get());
        player.Step();
        session.Step(kStep);
    }
    state.SetLabel(swap ? "swap" : "plain");
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
}

}  // namespace

BENCHMARK(BM_ShapeSwapFrame)->Arg(0)->Arg(1)->Iterations(120)->Repetitions(5)->Unit(benchmark::kMillisecond);
