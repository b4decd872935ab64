// Texture painting: one paint step between two points (the tool tip's last and current
// position) with a brush of radius 24 texels, on a 1024x1024 and a 2048x2048 paint texture.
// Budget: under 30 us, and about the same on both sizes (the cost follows the brush, not the
// texture). The step is the whole component step: receivers found, capsule carried into the
// mesh, texels blended with a polish pattern, a masked counter kept current, the dirty
// rectangle grown. Also: reading the counter (O(1)).
// BM_PaintStepOnRealNails is the same step on the real nail set (content/models/nails.json):
// the brush, 24 texels across, runs round the crown of one nail of the paintable layer, its
// ten nails all receivers of the one 1024x1024 atlas, its counter masked to the counted
// surface, as the polish paints in play; argument 0 with the plain painters, 1 with the fast
// ones the game uses.
//
//   build/<dir>/np_bench --benchmark_filter=Paint
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_flow/startup/game_content.h"
#include "platform/paint/uv_mask.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include "platform/engine.h"
#include "platform/paint/brush_row.h"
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

// A tip painting coral polish with a brush of that radius.
np::PaintBetweenTwoPoints& AddBrushTip(np::Engine& engine, float radius, float hardness, float opacity) {
    np::GameObject& tip = engine.CreateObject("Tip");
    auto* sphere = tip.AddComponent<np::PaintSphere>();
    sphere->radius = radius;
    sphere->hardness = hardness;
    sphere->opacity = opacity;
    sphere->SetBlendTexture(std::make_shared<np::Texture>("Polish.Coral", 256, 256, np::Rgba8{250, 110, 90, 255}));
    return *tip.AddComponent<np::PaintBetweenTwoPoints>();
}

// Runs the timed steps, the tip moved to `place(angle)` before each, `stepAngle` further round
// each time; the counters report what a step measures and changes.
template <class Place>
void TimeSteps(benchmark::State& state, np::PaintBetweenTwoPoints& tool, float stepAngle, Place place) {
    float angle = 0.0f;
    long long texels = 0, changed = 0;
    for (auto _ : state) {
        angle += stepAngle;
        tool.transform().SetPosition(place(angle));
        const auto& report = tool.PaintStep();
        texels += report.texelsUnderBrush;
        changed += report.texelsChanged;
        benchmark::DoNotOptimize(report.texelsChanged);
    }
    state.counters["texels/step"] = benchmark::Counter(static_cast<double>(texels) / state.iterations());
    state.counters["changed/step"] = benchmark::Counter(static_cast<double>(changed) / state.iterations());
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
        tool = &AddBrushTip(engine, 24.0f * texelWorld, 0.8f, 0.9f);
    }
};

// The tip runs round a circle on the nail, 16 texels per step.
void BM_PaintStepBetweenTwoPoints(benchmark::State& state) {
    PaintScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const float circle = 0.3f * kNailSize;
    const float stepAngle = 16.0f * scene.texelWorld / circle;
    TimeSteps(state, *scene.tool, stepAngle,
              [&](float angle) { return glm::vec3(circle * std::cos(angle), 0.0f, circle * std::sin(angle)); });
    state.counters["painted"] = scene.counter->count();
}
// Arguments: texture size, cells per side of the nail mesh (2 * cells^2 triangles).
BENCHMARK(BM_PaintStepBetweenTwoPoints)
    ->Args({1024, 1})
    ->Args({2048, 1})
    ->Args({1024, 32})
    ->Args({2048, 32})
    ->Unit(benchmark::kMicrosecond);

// The real nails: the paintable layer of a nail set as the game builds it, and a brush on its
// own tip object.
struct RealNailScene {
    np::Engine engine;
    GameLoop::GameContent content;
    np::GameObject* nail = nullptr;
    np::PaintBetweenTwoPoints* tool = nullptr;
    np::ChannelCounter* counter = nullptr;
    int triangles = 0;
    float texelWorld = 0.0f;
    glm::vec3 crown{0.0f};
    std::string error;

    bool Load(const char* shape) {
        const std::string dir =
            (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();
        if (!GameLoop::LoadGameContent(engine, dir, content, &error)) return false;
        const np::ObjectTemplate* tmpl = engine.templates().Find(shape);
        np::GameObject* set = tmpl ? engine.Instantiate(*tmpl, glm::vec3(0.0f)) : nullptr;
        np::Transform* layer = set ? set->transform().Find("PaintableBase") : nullptr;
        np::Transform* middle = layer ? layer->Find("Nail2") : nullptr;
        if (!middle) {
            error = std::string(shape) + " has no PaintableBase/Nail2";
            return false;
        }
        nail = &middle->gameObject();
        counter = layer->gameObject().GetComponent<np::ChannelCounter>();
        const auto& mesh = *nail->GetComponent<np::MeshFilter>()->sharedMesh();
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) triangles += static_cast<int>(mesh.triangles(sub).size() / 3);
        // World units per texel: the nail's surface over the texels it covers.
        const glm::mat4 toWorld = nail->transform().localToWorldMatrix();
        float area = 0.0f;
        const auto& v = mesh.vertices();
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const auto& t = mesh.triangles(sub);
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                const glm::vec3 a = glm::vec3(toWorld * glm::vec4(v[t[i]], 1.0f));
                const glm::vec3 b = glm::vec3(toWorld * glm::vec4(v[t[i + 1]], 1.0f));
                const glm::vec3 c = glm::vec3(toWorld * glm::vec4(v[t[i + 2]], 1.0f));
                area += 0.5f * glm::length(glm::cross(b - a, c - a));
            }
        }
        const int texels = np::MaskTexelCount(np::MeshTexelMask(mesh, 1024, 1024));
        texelWorld = texels > 0 ? std::sqrt(area / static_cast<float>(texels)) : 0.0f;
        const np::Bounds bounds = mesh.bounds();
        crown = glm::vec3(toWorld * glm::vec4(bounds.center.x, bounds.max().y, bounds.center.z, 1.0f));
        tool = &AddBrushTip(engine, 24.0f * texelWorld, 0.6f, 1.0f);
        return true;
    }
    ~RealNailScene() { engine.Shutdown(); }
};

// The tip runs round a small circle over the crown of the middle finger's nail, 16 texels per
// step, a little above the nail so the brush meets it as the polish does.
void BM_PaintStepOnRealNails(benchmark::State& state) {
    np::UseBrushPath(state.range(0) == 0 ? np::BrushPath::Plain : np::BrushPath::Fast);
    RealNailScene scene;
    if (!scene.Load("NailSet.Simple")) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    const float circle = 40.0f * scene.texelWorld;
    const float stepAngle = 16.0f * scene.texelWorld / circle;
    TimeSteps(state, *scene.tool, stepAngle, [&](float angle) {
        return scene.crown + glm::vec3(circle * std::cos(angle), 6.0f * scene.texelWorld, circle * std::sin(angle));
    });
    state.counters["triangles"] = static_cast<double>(scene.triangles);
    if (scene.counter) state.counters["painted"] = scene.counter->count();
    np::UseBrushPath(np::BrushPath::Fast);
}
BENCHMARK(BM_PaintStepOnRealNails)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PaintCounterRead(benchmark::State& state) {
    PaintScene scene(static_cast<int>(state.range(0)), 8);
    scene.tool->transform().SetPosition({0, 0, 0});
    scene.tool->PaintStep();
    for (auto _ : state) benchmark::DoNotOptimize(scene.counter->count());
}
BENCHMARK(BM_PaintCounterRead)->Arg(1024)->Arg(2048)->Unit(benchmark::kNanosecond);

}  // namespace
