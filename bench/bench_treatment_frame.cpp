// One simulated frame of a treatment in progress: the real Gameplay scene with every component,
// physics and texture painting, no rendering. The built-in player drives the brush over the
// nails through the pointer, as a person would.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "bench_game_session.h"
#include "interaction/interactable_entity.h"
#include "platform/engine.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/scene/game_object.h"
#include "tools/nail_polish.h"
#include "tools/nail_remover.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// Whether the tool of that kind is in hand and laying paint this frame.
template <class Tool>
bool Working(np::Engine& engine) {
    Tool* tool = engine.FindObjectOfType<Tool>();
    if (!tool) return false;
    auto* entity = tool->gameObject().template GetComponent<Interaction::InteractableEntity>();
    if (!entity || !entity->IsInteractable()) return false;
    for (auto* painter : tool->gameObject().template GetComponentsInChildren<np::PaintBetweenTwoPoints>()) {
        if (painter->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class Tool>
void BM_TreatmentFrame(benchmark::State& state) {
    App::Options options;
    App::GameSession session;
    if (!BenchSupport::StartGame(state, 1, "treat", options, session)) return;
    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    // Play until the tool has been at work for half a second.
    int working = 0;
    for (int frame = 0; frame < 60 * 60 && working < 30; ++frame) {
        if (!player.Step().running()) break;
        session.Step(kStep);
        working += Working<Tool>(session.engine());
    }
    if (working < 30) {
        state.SkipWithError("the treatment never got under way");
        return;
    }
    int paintingFrames = 0;
    for (auto _ : state) {
        player.Step();
        session.Step(kStep);
        paintingFrames += Working<Tool>(session.engine());
    }
    state.counters["paintingShare"] = static_cast<double>(paintingFrames) / static_cast<double>(state.iterations());
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
}

}  // namespace

// A few seconds of each treatment: it ends by itself once the nails are done.
BENCHMARK_TEMPLATE(BM_TreatmentFrame, NailPolish)->Name("BM_TreatmentFrame/MidPolish")->Iterations(240)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TreatmentFrame, NailRemover)->Name("BM_TreatmentFrame/MidRemoval")->Iterations(240)->Repetitions(5)->Unit(benchmark::kMicrosecond);
