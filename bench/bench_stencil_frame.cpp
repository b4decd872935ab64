// One simulated frame mid-stencil: the real Gameplay scene at the content's first nail-art
// customer, a stencil settled on the nails and the nail-art brush painting through it (every
// component, physics and texture painting; no rendering). The built-in player drives the brush.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "nail_model/nail_stencils_manager.h"
#include "nail_model/stencil_movement_system.h"
#include "platform/engine.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/scene/game_object.h"
#include "platform/store/sqlite_preference_store.h"
#include "tools/nail_art_brush.h"

namespace {

// Starts a headless game at a chosen customer by writing that customer's number into a fresh
// preference store, which has to happen before the session starts. Untimed frames then run until
// the brush has painted through a stencil 20 times, and the timed loop carries on from that state.
// Both loops step the player first and the session second, then ask the same painting test about
// the frame just run.
constexpr double kStep = 1.0 / 60.0;

// Returns 0 when no customer matches. Parsing runs with exceptions off, so an unreadable or
// malformed file also ends as 0, which the caller rejects along with negative numbers.
int FirstNailArtCustomer(const std::string& contentDir) {
    std::ifstream in(std::filesystem::path(contentDir) / "customers_old.json");
    const nlohmann::json customers = nlohmann::json::parse(in, nullptr, false);
    if (customers.is_discarded()) return 0;
    for (const auto& c : customers["customers"]) {
        if (c.value("level", "") == "NailArt") return c.value("number", 0);
    }
    return 0;
}

// A stencil lies on the nails and the brush lays paint through it this frame.
bool PaintingThroughAStencil(np::Engine& engine) {
    const auto* stencils = engine.FindObjectOfType<NailArt::NailStencilsManager>();
    const np::GameObject* model = stencils ? stencils->currentStencil.get() : nullptr;
    const auto* stencil = model ? model->GetComponent<NailArt::StencilMovementSystem>() : nullptr;
    // A stencil still moving into place or already being peeled off does not count, even with the
    // brush active.
    if (!stencil || !stencil->settled() || stencil->peeling()) return false;
    const NailArtBrush* brush = engine.FindObjectOfType<NailArtBrush>();
    return brush && brush->PaintingHitSystem && brush->PaintingHitSystem->isActiveAndEnabled();
}

void BM_StencilFrame(benchmark::State& state) {
    App::Options options;
    options.headless = true;
    options.seed = 1;
    // The process id keeps benchmark processes running at the same time out of each other's
    // folders. Repetitions within one process share the name, hence the removal before use.
    options.dataDir = (std::filesystem::temp_directory_path() / ("np-bench-stencil-" + std::to_string(::getpid()))).string();
    const std::string contentDir = App::ResolveContentDir(options, App::ExecutablePath("np_bench"));
    const int customer = FirstNailArtCustomer(contentDir);
    if (customer <= 0) {
        state.SkipWithError("the content has no nail-art customer");
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
    std::filesystem::create_directories(options.dataDir);
    {
        // This scope closes the store before the session starts on the same data folder.
        std::string error;
        auto store = np::SqlitePreferenceStore::Open((std::filesystem::path(options.dataDir) / "prefs.sqlite").string(), &error);
        if (!store) {
            state.SkipWithError(error.c_str());
            return;
        }
        // For customer 7 the stored text is {"currentLevel":7}.
        store->SetString("Level", "{\"currentLevel\":" + std::to_string(customer) + "}");
    }
    App::GameSession session;
    std::string error;
    if (session.Start(options, contentDir, &error) != 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    // Play through the base coat until the brush has painted through the first stencil a while.
    int working = 0;
    // Gives up after 7200 frames, two simulated minutes. The 20 painting frames need not be
    // consecutive, since the count is never reset.
    for (int frame = 0; frame < 60 * 120 && working < 20; ++frame) {
        if (!player.Step().running()) break;
        session.Step(kStep);
        working += PaintingThroughAStencil(session.engine());
    }
    if (working < 20) {
        state.SkipWithError("the brush never painted through a stencil");
        return;
    }
    int paintingFrames = 0;
    for (auto _ : state) {
        player.Step();
        session.Step(kStep);
        paintingFrames += PaintingThroughAStencil(session.engine());
    }
    // Shows how much of the timing really covers painting: 180 painting frames out of 240 give
    // 0.75.
    state.counters["paintingShare"] = static_cast<double>(paintingFrames) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(options.dataDir, ignored);
}

}  // namespace

// The iteration count is fixed because every iteration moves the treatment on: 240 frames are four
// simulated seconds. Each repetition calls the function again and so plays from a new session.
BENCHMARK(BM_StencilFrame)->Name("BM_TreatmentFrame/MidStencil")->Iterations(240)->Repetitions(5)->Unit(benchmark::kMicrosecond);
