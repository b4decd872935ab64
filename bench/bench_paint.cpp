// Texture painting: one paint step between two points (the tool tip's last and current
// position) with a brush of radius 24 texels, on a 1024x1024 and a 2048x2048 paint texture.
// Budget: under 30 us, and about the same on both sizes (the cost follows the brush, not the
// texture). The step is the whole component step: receivers found, capsule carried into the
// mesh, texels blended with a polish pattern, a masked counter kept current, the dirty
// rectangle grown. Also: reading the counter (O(1)).
//
//   build/<dir>/np_bench --benchmark_filter=Paint
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_texture.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace {

constexpr float kNailSize = 1.0f;  // world units across the painted square

// A flat square of cells x cells quads (2 * cells^2 triangles) in the x-z plane,
// texture coordinates following x and z.
std::shared_ptr<np::Mesh> NailSurface(int cells) {
    auto mesh = std::make_shared<np::Mesh>("BenchNail");
    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
            const float x = (s - 0.5f) * kNailSize, z = (t - 0.5f) * kNailSize;
            v.push_back({x, 0.0f, z});
            uv.push_back({s, t});
        }
    }
    std::vector<std::uint32_t> tris;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

struct PaintScene {
    np::Engine engine;
    std::shared_ptr<np::PaintTexture> texture;
    np::PaintBetweenTwoPoints* tool = nullptr;
    np::ChannelCounter* counter = nullptr;
    float texelWorld = 0.0f;

    PaintScene(int textureSize, int cells) {
        texture = np::PaintTexture::Create("Bench.Paint", textureSize, textureSize);
        texelWorld = kNailSize / static_cast<float>(textureSize);
        auto mesh = NailSurface(cells);
        // Ten nails on the layer, side by side, all receivers (as on a hand).
        for (int n = 0; n < 10; ++n) {
            np::GameObject& nail = engine.CreateObject("Nail" + std::to_string(n));
            nail.AddComponent<np::MeshFilter>(mesh);
            nail.AddComponent<np::PaintReceiver>(n == 0 ? texture : np::PaintTexture::Create("Other", 64, 64));
            nail.transform().SetPosition({n * 1.5f, 0, 0});
            if (n == 0) {
                counter = nail.AddComponent<np::ChannelCounter>();
                counter->SetMaskMesh(mesh);
                counter->count();
            }
        }
        np::GameObject& tip = engine.CreateObject("Tip");
        auto* sphere = tip.AddComponent<np::PaintSphere>();
        sphere->radius = 24.0f * texelWorld;
        sphere->hardness = 0.8f;
        sphere->opacity = 0.9f;
        sphere->SetBlendTexture(std::make_shared<np::Texture>("Polish.Coral", 256, 256, np::Rgba8{250, 110, 90, 255}));
        tool = tip.AddComponent<np::PaintBetweenTwoPoints>();
    }
};

// The tip runs round a circle on the nail, 16 texels per step.
void BM_PaintStepBetweenTwoPoints(benchmark::State& state) {
    PaintScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const float circle = 0.3f * kNailSize;
    const float stepAngle = 16.0f * scene.texelWorld / circle;
    float angle = 0.0f;
    long long texels = 0, changed = 0;
    for (auto _ : state) {
        angle += stepAngle;
        scene.tool->transform().SetPosition({circle * std::cos(angle), 0.0f, circle * std::sin(angle)});
        const auto& report = scene.tool->PaintStep();
        texels += report.texelsUnderBrush;
        changed += report.texelsChanged;
        benchmark::DoNotOptimize(report.texelsChanged);
    }
    state.counters["texels/step"] = benchmark::Counter(static_cast<double>(texels) / state.iterations());
    state.counters["changed/step"] = benchmark::Counter(static_cast<double>(changed) / state.iterations());
    state.counters["painted"] = scene.counter->count();
}
// Arguments: texture size, cells per side of the nail mesh (2 * cells^2 triangles).
BENCHMARK(BM_PaintStepBetweenTwoPoints)
    ->Args({1024, 1})
    ->Args({2048, 1})
    ->Args({1024, 32})
    ->Args({2048, 32})
    ->Unit(benchmark::kMicrosecond);

void BM_PaintCounterRead(benchmark::State& state) {
    PaintScene scene(static_cast<int>(state.range(0)), 8);
    scene.tool->transform().SetPosition({0, 0, 0});
    scene.tool->PaintStep();
    for (auto _ : state) benchmark::DoNotOptimize(scene.counter->count());
}
BENCHMARK(BM_PaintCounterRead)->Arg(1024)->Arg(2048)->Unit(benchmark::kNanosecond);

}  // namespace
