// Completion measures on the real nail sets (content/models/nails.json):
//   NailCoverageRead   one frame of a paint layer's coverage measure (counter read, coverage,
//                      progress), with the counter still or a texel written before each read;
//                      budget: well under 1 us for the measure itself.
//   NailAreaMeasure    the area sum of a mesh-area measure over one real nail mesh (arg 0: the
//                      overgrowth a file wears down, 1: a whole polish plate), as every frame
//                      does it; budget: a few us per nail.
//   NailSetBuild       instantiating a nail set template with its two paint layers (atlas
//                      textures, nail masks, worn polish copy); paid once per customer.
//
//   build/<dir>/np_bench --benchmark_filter=Nail
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game_flow/game_manager/game_manager.h"
#include "game_flow/startup/game_content.h"
#include "nail_model/mesh_area_calculator.h"
#include "nail_model/paint_completion_calculator.h"
#include "platform/engine.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_texture.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

std::string ContentDir() { return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string(); }

struct NailScene {
    np::Engine engine;
    GameLoop::GameContent content;
    np::GameObject* set = nullptr;
    std::string error;

    bool Load(const char* shape = "NailSet.Squoval") {
        if (!GameLoop::LoadGameContent(engine, ContentDir(), content, &error)) return false;
        const np::ObjectTemplate* tmpl = engine.templates().Find(shape);
        if (!tmpl) {
            error = std::string("no template ") + shape;
            return false;
        }
        set = engine.Instantiate(*tmpl, glm::vec3(0.0f));
        return set != nullptr;
    }
    np::GameObject* At(const std::string& path) {
        np::Transform* t = set->transform().Find(path.substr(0, path.find('/')));
        if (t && path.find('/') != std::string::npos) t = t->Find(path.substr(path.find('/') + 1));
        return t ? &t->gameObject() : nullptr;
    }
    ~NailScene() { engine.Shutdown(); }
};

void BM_NailCoverageRead(benchmark::State& state) {
    NailScene scene;
    if (!scene.Load()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // The level controller the measure reports to, standing by (no customer loaded).
    auto* game = scene.engine.CreateObject("GameManager").AddComponent<GameLoop::GameManager>();
    game->SetEnabled(false);
    np::GameObject* layer = scene.At("PaintableBase");
    auto* calculator = layer->GetComponent<Prefabs::NailSet::PaintCompletionCalculator>();
    auto* counter = layer->GetComponent<np::ChannelCounter>();
    // Arg 1: one texel of the texture changes before each read, as a stroke changes some
    // (the write is timed too); arg 0: the counter stands still.
    np::PaintTexture& texture = *counter->texture();
    const bool writes = state.range(0) == 1;
    int i = 0;
    for (auto _ : state) {
        if (writes) {
            np::PaintTexture::Writer writer(texture);
            const std::uint8_t value[4] = {255, 0, 0, static_cast<std::uint8_t>(i++ & 1 ? 255 : 0)};
            writer.Write(512, 100, value);
        }
        calculator->Measure();
        benchmark::DoNotOptimize(calculator->paintedPercentage);
    }
    state.counters["texels"] = calculator->totalMeshLimit;
}
BENCHMARK(BM_NailCoverageRead)->Arg(0)->Arg(1)->ArgName("write")->Unit(benchmark::kNanosecond);

void BM_NailAreaMeasure(benchmark::State& state) {
    NailScene scene;
    if (!scene.Load()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    np::GameObject* nail = scene.At(state.range(0) == 0 ? "FilingLayer/Nail2" : "PaintableBase/Nail2");
    const std::shared_ptr<np::Mesh>& mesh = nail->GetComponent<np::MeshFilter>()->sharedMesh();
    for (auto _ : state) benchmark::DoNotOptimize(Prefabs::NailSet::MeshAreaCalculator::TwiceArea(*mesh));
    state.counters["triangles"] = static_cast<double>(mesh->triangles(0).size() / 3);
}
BENCHMARK(BM_NailAreaMeasure)->Arg(0)->Arg(1)->ArgName("plate")->Unit(benchmark::kMicrosecond);

void BM_NailSetBuild(benchmark::State& state) {
    NailScene scene;
    if (!scene.Load()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    const np::ObjectTemplate* tmpl = scene.engine.templates().Find("NailSet.Squoval");
    for (auto _ : state) {
        np::GameObject* made = scene.engine.Instantiate(*tmpl, glm::vec3(0.0f));
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        scene.engine.Destroy(made);
        scene.engine.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NailSetBuild)->Unit(benchmark::kMillisecond);

}  // namespace
