// Rendering on Mesa's software rasteriser at 540x960: the CPU time of one frame's draw
// submission for a parlour-sized scene (about 300 meshes, key light with shadows, fill, lamps,
// textures, a few transparent surfaces, particles and interface quads), and the whole frame
// until the picture is finished. Budgets: 60 fps unpinned; on two cores (taskset -c 0,1,
// LP_NUM_THREADS=2) 30 fps at full scale and 60 fps at render scale 0.67.
//
//   build/<dir>/np_bench --benchmark_filter=Render
//   LP_NUM_THREADS=2 taskset -c 0,1 build/<dir>/np_bench --benchmark_filter=Render
// NP_BENCH_SHOT=/tmp/parlour.png also writes the picture of the benchmark scene.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "bench_game_session.h"
#include "platform/engine.h"
#include "platform/events/event_trace.h"
#include "platform/scene/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_batch.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_environment.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "platform/paint/paint_between_two_points.h"
#include "tools/nail_polish.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::shared_ptr<np::Mesh> Sphere(int rings, int segments) {
    auto mesh = std::make_shared<np::Mesh>("Sphere");
    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    for (int i = 0; i <= rings; ++i) {
        const float phi = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * static_cast<float>(M_PI) * static_cast<float>(j) / static_cast<float>(segments);
            v.emplace_back(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            uv.emplace_back(static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings);
        }
    }
    std::vector<std::uint32_t> tris;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint32_t>(i * (segments + 1) + j);
            const auto b = a + static_cast<std::uint32_t>(segments + 1);
            tris.insert(tris.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    mesh->SetNormals(v);
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

// A unit box centred on the origin, faces wound clockwise seen from outside.
std::shared_ptr<np::Mesh> Box() {
    auto mesh = std::make_shared<np::Mesh>("Box");
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> tris;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 normal = axes[a] * s;
            const glm::vec3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(v.size());
            const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (const glm::vec2& c : corners) {
                v.push_back((normal + u * c.x + w * c.y) * 0.5f);
                n.push_back(normal);
                uv.push_back(c * 0.5f + 0.5f);
            }
            const glm::vec3 face = glm::cross(v[base + 1] - v[base], v[base + 2] - v[base]);
            if (glm::dot(face, normal) > 0.0f) {
                tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<np::Material> Paint(np::Color c, float gloss, std::shared_ptr<np::Texture> texture = nullptr) {
    auto m = std::make_shared<np::Material>();
    m->color = c;
    m->gloss = gloss;
    m->mainTexture = std::move(texture);
    return m;
}

np::GameObject& Place(np::Engine& e, std::shared_ptr<np::Mesh> mesh, std::shared_ptr<np::Material> m, glm::vec3 p,
                      glm::vec3 scale, glm::vec3 euler = glm::vec3(0.0f)) {
    np::GameObject& o = e.CreateObject("Prop");
    o.transform().SetPosition(p);
    o.transform().SetEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    o.AddComponent<np::MeshFilter>(std::move(mesh));
    o.AddComponent<np::MeshRenderer>(std::move(m));
    return o;
}

// The parlour as the gameplay camera sees it, in the game's units: table in front of the
// customer, walls and floor filling the frame, shelves of bottles, plants, lamps.
struct ParlourScene {
    np::Engine engine;
    np::DrawList2D hud;
    std::shared_ptr<np::Texture> paint;
    np::GameObject* head = nullptr;
    int meshes = 0;

    // The customer sways, so the key light's shadow map is redrawn every frame as in play.
    void Animate(int frame) {
        head->transform().SetPosition({1.3f + 0.3f * std::sin(frame * 0.1f), 14.5f, -2.5f});
    }

    ParlourScene() {
        auto box = Box();
        auto ball = Sphere(16, 24);
        auto smallBall = Sphere(8, 12);
        auto wood = std::make_shared<np::Texture>("Wood", 256, 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const auto g = static_cast<std::uint8_t>(190 + 30 * std::sin(x * 0.2f + std::sin(y * 0.05f) * 3.0f));
                wood->SetPixel(x, y, {g, static_cast<std::uint8_t>(g * 0.78f), static_cast<std::uint8_t>(g * 0.55f), 255});
            }
        }
        wood->mipmaps = true;
        paint = std::make_shared<np::Texture>("Paint", 1024, 1024, np::Rgba8{0, 0, 0, 0});

        np::GameObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({1.3f, 14.0f, -22.0f});
        cam.transform().SetEulerAngles({12.0f, 0.0f, 0.0f});
        cam.AddComponent<np::Camera>();
        np::GameObject& sun = engine.CreateObject("Key");
        sun.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
        auto* key = sun.AddComponent<np::Light>();
        key->castsShadows = true;
        key->color = {1.0f, 0.93f, 0.82f, 1};
        key->intensity = 0.9f;
        np::GameObject& fill = engine.CreateObject("Fill");
        fill.transform().SetEulerAngles({20.0f, 140.0f, 0.0f});
        auto* fillLight = fill.AddComponent<np::Light>();
        fillLight->color = {0.8f, 0.85f, 1.0f, 1};
        fillLight->intensity = 0.3f;
        for (int i = 0; i < 2; ++i) {
            np::GameObject& lamp = engine.CreateObject("Lamp");
            lamp.transform().SetPosition({-8.0f + 18.0f * i, 12.0f, -2.0f});
            auto* l = lamp.AddComponent<np::Light>();
            l->type = np::Light::Type::Point;
            l->range = 12.0f;
            l->color = {1.0f, 0.8f, 0.6f, 1};
        }
        engine.CreateObject("Environment").AddComponent<np::RenderEnvironment>();

        auto add = [&](auto&&... args) -> np::GameObject& {
            ++meshes;
            return Place(engine, args...);
        };
        np::GameObject& floor = add(box, Paint({1, 1, 1, 1}, 0.2f, wood), glm::vec3(0, -0.5f, 5), glm::vec3(60, 1, 60));
        floor.GetComponent<np::MeshRenderer>()->castShadows = false;
        add(box, Paint({0.96f, 0.85f, 0.84f, 1}, 0.05f), glm::vec3(0, 15, 20), glm::vec3(60, 30, 1))
            .GetComponent<np::MeshRenderer>()->castShadows = false;
        // The room's shell receives shadows but casts none (the key light comes in through it).
        add(box, Paint({0.93f, 0.86f, 0.80f, 1}, 0.05f), glm::vec3(-18, 15, 5), glm::vec3(1, 30, 40))
            .GetComponent<np::MeshRenderer>()->castShadows = false;
        add(box, Paint({0.93f, 0.86f, 0.80f, 1}, 0.05f), glm::vec3(20, 15, 5), glm::vec3(1, 30, 40))
            .GetComponent<np::MeshRenderer>()->castShadows = false;
        // Table with its marble top, chair, customer.
        auto marble = Paint({0.97f, 0.97f, 0.96f, 1}, 0.7f);
        marble->paintLayer = paint;
        add(box, marble, glm::vec3(1.3f, 7.5f, -7.0f), glm::vec3(16, 0.6f, 7));
        for (int leg = 0; leg < 4; ++leg) {
            add(box, Paint({0.9f, 0.8f, 0.6f, 1}, 0.5f), glm::vec3(1.3f + (leg % 2 ? 7 : -7), 3.6f, -7.0f + (leg / 2 ? 3 : -3)),
                glm::vec3(0.6f, 7.2f, 0.6f));
        }
        auto skin = Paint({0.96f, 0.78f, 0.68f, 1}, 0.25f);
        skin->wrap = 0.5f;
        head = &add(ball, skin, glm::vec3(1.3f, 14.5f, -2.5f), glm::vec3(2.6f));
        add(ball, Paint({0.55f, 0.75f, 0.7f, 1}, 0.3f), glm::vec3(1.3f, 9.5f, -2.5f), glm::vec3(3.5f, 4.5f, 2.5f));
        for (int hand = 0; hand < 2; ++hand) {
            const float x = hand ? 4.0f : -1.4f;
            add(ball, skin, glm::vec3(x, 8.1f, -8.0f), glm::vec3(1.6f, 0.5f, 2.2f));
            for (int nail = 0; nail < 5; ++nail) {
                add(smallBall, Paint({0.9f, 0.2f, 0.4f, 1}, 0.95f), glm::vec3(x - 0.8f + nail * 0.4f, 8.3f, -9.2f),
                    glm::vec3(0.18f, 0.08f, 0.26f));
            }
        }
        // Shelves of polish bottles along the back wall.
        for (int shelf = 0; shelf < 4; ++shelf) {
            add(box, Paint({0.95f, 0.95f, 0.92f, 1}, 0.3f), glm::vec3(-9.0f, 9.0f + shelf * 3.0f, 18.0f),
                glm::vec3(12, 0.3f, 2));
            add(box, Paint({0.95f, 0.95f, 0.92f, 1}, 0.3f), glm::vec3(11.0f, 9.0f + shelf * 3.0f, 18.0f),
                glm::vec3(12, 0.3f, 2));
            for (int b = 0; b < 28; ++b) {
                const float hue = static_cast<float>((b * 7 + shelf * 3) % 12) / 12.0f;
                const np::Color c{0.5f + 0.5f * std::sin(hue * 6.28f), 0.5f + 0.5f * std::sin(hue * 6.28f + 2.1f),
                                  0.5f + 0.5f * std::sin(hue * 6.28f + 4.2f), 1};
                const float x = (b < 14 ? -14.5f : 5.5f) + (b % 14) * 0.8f;
                add(smallBall, Paint(c, 0.9f), glm::vec3(x, 9.8f + shelf * 3.0f, 18.0f), glm::vec3(0.5f, 1.2f, 0.5f));
            }
        }
        // Plants, a tip jar (see-through), lamps.
        for (int p = 0; p < 6; ++p) {
            const float x = p < 3 ? -15.0f + p * 2.0f : 13.0f + (p - 3) * 2.0f;
            add(box, Paint({0.9f, 0.6f, 0.5f, 1}, 0.2f), glm::vec3(x, 1.0f, 12.0f), glm::vec3(1.6f, 2, 1.6f));
            for (int leaf = 0; leaf < 8; ++leaf) {
                add(smallBall, Paint({0.35f, 0.65f, 0.4f, 1}, 0.3f),
                    glm::vec3(x + std::sin(leaf * 0.8f), 3.0f + leaf * 0.4f, 12.0f + std::cos(leaf * 0.8f)),
                    glm::vec3(0.8f, 0.3f, 0.5f), glm::vec3(0, leaf * 45.0f, 20));
            }
        }
        add(ball, Paint({0.8f, 0.9f, 1.0f, 0.35f}, 0.9f), glm::vec3(7.0f, 9.0f, -6.0f), glm::vec3(1.5f, 2.0f, 1.5f));
        for (int l = 0; l < 2; ++l) {
            auto shade = Paint({1.0f, 0.95f, 0.85f, 1}, 0.2f);
            shade->emission = {0.5f, 0.4f, 0.25f, 1};
            add(ball, shade, glm::vec3(-8.0f + 18.0f * l, 12.0f, -2.0f), glm::vec3(2.0f, 1.4f, 2.0f));
        }
        // Filler props up to about 300 meshes: boxes and baubles about the room.
        for (int i = 0; meshes < 300; ++i) {
            const float x = -16.0f + static_cast<float>(i % 16) * 2.1f;
            const float z = 8.0f + static_cast<float>(i / 16) * 2.0f;
            add(i % 2 ? box : smallBall, Paint({0.9f, 0.75f + 0.01f * (i % 20), 0.7f, 1}, 0.4f),
                glm::vec3(x, 0.5f, z), glm::vec3(0.8f));
        }
        auto* sparkles = engine.CreateObject("Sparkles").AddComponent<np::ParticleBatch>();
        for (int s = 0; s < 60; ++s) {
            sparkles->particles.push_back(
                {{1.3f + std::sin(s * 1.3f) * 3, 9.0f + (s % 7) * 0.4f, -8.0f + std::cos(s * 0.7f)}, 0.3f, {1, 0.9f, 0.6f, 0.8f}, 0});
        }
        // A HUD: top bar, coin counter, two big buttons.
        auto quad = [&](float x0, float y0, float x1, float y1, np::Color c) {
            np::Quad2D q;
            q.corners[0] = {x0, y0};
            q.corners[1] = {x0, y1};
            q.corners[2] = {x1, y1};
            q.corners[3] = {x1, y0};
            q.color = c;
            hud.Add(q);
        };
        quad(0, 880, 540, 960, {1, 0.9f, 0.92f, 0.9f});
        quad(380, 895, 525, 945, {1, 0.85f, 0.3f, 1});
        quad(40, 30, 250, 120, {0.6f, 0.9f, 0.8f, 1});
        quad(290, 30, 500, 120, {0.95f, 0.7f, 0.8f, 1});
    }
};

struct Offscreen {
    std::unique_ptr<np::Window> window;
    std::unique_ptr<np::Renderer> renderer;
    std::string error;

    static Offscreen& Get() {
        static Offscreen instance;
        return instance;
    }

private:
    Offscreen() {
        np::WindowConfig config;
        config.offscreen = true;
        config.width = kWidth;
        config.height = kHeight;
        window = np::Window::Open(config, &error);
        if (window) renderer = np::Renderer::Create(&error);
    }
};

ParlourScene& Scene() {
    static ParlourScene scene;
    return scene;
}

// CPU seconds used by the whole process, every thread (the rasteriser's too): the work a
// frame costs, which a busy machine does not blur the way it blurs wall time.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The first frames compile shaders and upload every mesh and texture; they are not the steady state.
void Warm(Offscreen& gpu, ParlourScene& scene) {
    for (int i = 0; i < 3; ++i) {
        gpu.renderer->RenderFrame(scene.engine);
        gpu.renderer->Finish();
    }
}

// Arguments: render scale in percent, FXAA (0/1), shadows (0 none, 1 one lookup, 2 four),
// shadow map size.
void Configure(np::Renderer& renderer, const benchmark::State& state) {
    renderer.settings() = np::RenderSettings();
    renderer.settings().renderScale = static_cast<float>(state.range(0)) / 100.0f;
    renderer.settings().antiAliasing = state.range(1) ? np::AntiAliasing::Fxaa : np::AntiAliasing::None;
    renderer.settings().shadows = state.range(2) != 0;
    renderer.settings().softShadows = state.range(2) == 2;
    renderer.settings().shadowMapSize = static_cast<int>(state.range(3));
}

void BM_RenderSubmit_Parlour300(benchmark::State& state) {
    Offscreen& gpu = Offscreen::Get();
    if (!gpu.renderer) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    ParlourScene& scene = Scene();
    gpu.renderer->AddOverlay(scene.hud);
    Configure(*gpu.renderer, state);
    Warm(gpu, scene);
    int frame = 0;
    for (auto _ : state) {
        scene.Animate(++frame);
        gpu.renderer->RenderFrame(scene.engine);
        state.SetIterationTime(gpu.renderer->stats().submitSeconds);
        gpu.renderer->Finish();  // the rasteriser's work is the other benchmark's business
    }
    gpu.renderer->RemoveOverlay(scene.hud);
    state.counters["draws"] = gpu.renderer->stats().drawCalls;
    state.counters["meshes"] = scene.meshes;
}
BENCHMARK(BM_RenderSubmit_Parlour300)->Args({100, 0, 2, 1024})->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RenderFrame_Parlour300(benchmark::State& state) {
    Offscreen& gpu = Offscreen::Get();
    if (!gpu.renderer) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    ParlourScene& scene = Scene();
    gpu.renderer->AddOverlay(scene.hud);
    Configure(*gpu.renderer, state);
    Warm(gpu, scene);
    // A stroke of paint every frame, as while polishing: a 48x48 patch of the 1024x1024 layer.
    int frame = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        const int x = (frame * 37) % 960, y = (frame * 53) % 960;
        for (int dy = 0; dy < 48; ++dy) {
            for (int dx = 0; dx < 48; ++dx) scene.paint->SetPixel(x + dx, y + dy, {200, 30, 90, 255});
        }
        scene.Animate(++frame);
        gpu.renderer->RenderFrame(scene.engine);
        gpu.renderer->Finish();
    }
    gpu.renderer->RemoveOverlay(scene.hud);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["shadowRedrawn"] = gpu.renderer->stats().shadowMapRendered;
    state.counters["cpuMsPerFrame"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(frame);
    if (const char* shot = std::getenv("NP_BENCH_SHOT"); shot && state.range(0) == 100 && state.range(1) == 0) {
        std::string error;
        if (!np::WritePng(shot, *gpu.renderer->Capture(), &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_RenderFrame_Parlour300)
    ->ArgNames({"scale", "fxaa", "shadows", "map"})
    ->Args({100, 0, 2, 1024})
    ->Args({100, 0, 1, 1024})
    ->Args({100, 0, 2, 512})
    ->Args({100, 0, 0, 0})
    ->Args({100, 1, 2, 1024})
    ->Args({67, 0, 2, 1024})
    ->Args({67, 0, 1, 1024})
    ->Args({67, 0, 2, 512})
    ->Args({67, 0, 1, 512})
    ->Args({67, 1, 2, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

using BenchSupport::StartGame;

// The game's render settings at a render scale given in percent; NP_BENCH_NO_SHADOWS,
// NP_BENCH_NO_STILL_VIEW and NP_BENCH_NO_MOTION_SCALE switch those off to measure what they
// cost; NP_BENCH_MOTION_SCALE=X tries another scale for camera glides.
void UseBenchSettings(np::Renderer& renderer, std::int64_t scalePercent) {
    renderer.settings() = np::RenderSettings();
    renderer.settings().renderScale = static_cast<float>(scalePercent) / 100.0f;
    if (std::getenv("NP_BENCH_NO_SHADOWS")) renderer.settings().shadows = false;
    if (std::getenv("NP_BENCH_NO_STILL_VIEW")) renderer.settings().cacheStillView = false;
    if (std::getenv("NP_BENCH_NO_MOTION_SCALE")) renderer.settings().motionScale = 1.0f;
    if (const char* m = std::getenv("NP_BENCH_MOTION_SCALE")) renderer.settings().motionScale = std::stof(m);
}

// The real "Gameplay" scene of the game's content: the customer seated across the table
// (view 0), or, after Play, the hands close-up of the first treatment (view 1). With move:0
// her head and her hands sway every frame as an idle animation would move them, so they are
// redrawn each frame with their shadows while the room comes from the cached still view. With
// move:1 she holds still and the camera turns a little every frame, as in the glides between
// the two views, so the whole room is drawn each frame. One simulated step plus the drawn
// frame each iteration; the frame's render time is reported.
void BM_RenderFrame_Gameplay(benchmark::State& state) {
    Offscreen& gpu = Offscreen::Get();
    if (!gpu.renderer) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    App::Options options;
    App::GameSession session;
    if (!StartGame(state, 1, "render", options, session)) return;
    UseBenchSettings(*gpu.renderer, state.range(0));
    std::string error;
    for (int i = 0; i < 120; ++i) session.Step(1.0 / 60.0);
    if (state.range(1) == 1) {
        np::HubEventDirectory::Raise("OnPlayLevelButtonPress");
        for (int i = 0; i < 180; ++i) session.Step(1.0 / 60.0);  // the camera moves to the hands
    }
    std::vector<np::Transform*> movers;
    for (const char* part : {"Head", "HandMeshes"}) {
        np::GameObject* object = session.engine().Find(part);
        if (object && object->transform().parent()) movers.push_back(object->transform().parent());
    }
    if (movers.empty()) {
        state.SkipWithError("no customer in the gameplay scene");
        return;
    }
    const bool cameraMoves = state.range(2) == 1;
    np::GameObject* rig = session.engine().Find("CameraRig");
    if (cameraMoves && !rig) {
        state.SkipWithError("no camera rig in the gameplay scene");
        return;
    }
    const glm::vec3 rigAngles = rig ? rig->transform().localEulerAngles() : glm::vec3(0.0f);
    std::vector<glm::vec3> home;
    for (np::Transform* t : movers) home.push_back(t->localPosition());
    int frame = 0;
    int shadowRedraws = 0;
    auto step = [&](bool timed) {
        ++frame;
        if (cameraMoves) {
            rig->transform().SetLocalEulerAngles(rigAngles + glm::vec3(0.0f, 0.4f * std::sin(0.2f * frame), 0.0f));
        } else {
            for (size_t k = 0; k < movers.size(); ++k) {
                movers[k]->SetLocalPosition(home[k] + glm::vec3(0.03f * std::sin(frame * 0.2f), 0.0f, 0.0f));
            }
        }
        double seconds = 0.0;
        session.Step(1.0 / 60.0, [&] {
            const auto start = std::chrono::steady_clock::now();
            gpu.renderer->RenderFrame(session.engine());
            gpu.renderer->Finish();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        if (timed) {
            state.SetIterationTime(seconds);
            shadowRedraws += gpu.renderer->stats().shadowMapRendered;
        }
        return seconds;
    };
    for (int i = 0; i < 30; ++i) step(false);  // the room settles into the cache
    const double cpuStart = ProcessCpuSeconds();
    double renderSeconds = 0.0;
    for (auto _ : state) renderSeconds += step(true);
    state.counters["fps"] = static_cast<double>(state.iterations()) / renderSeconds;
    state.counters["submitMs"] = gpu.renderer->stats().submitSeconds * 1000.0;
    state.counters["draws"] = gpu.renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gpu.renderer->stats().triangles);
    state.counters["cached"] = gpu.renderer->stats().fromStillCache;
    state.counters["motionScaled"] = gpu.renderer->stats().motionScaled;
    state.counters["shadowRedrawn"] = static_cast<double>(shadowRedraws) / static_cast<double>(state.iterations());
    state.counters["cpuMsPerFrame"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations());
    if (const char* shot = std::getenv("NP_BENCH_GAMEPLAY_SHOT"); shot && state.range(0) == 100) {
        const std::string path = std::string(shot) + (state.range(1) ? "-hands.png" : "-customer.png");
        if (!np::WritePng(path, *gpu.renderer->Capture(), &error)) state.SkipWithError(error.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
}
BENCHMARK(BM_RenderFrame_Gameplay)
    ->ArgNames({"scale", "view", "move"})
    ->Args({100, 0, 0})
    ->Args({67, 0, 0})
    ->Args({100, 1, 0})
    ->Args({67, 1, 0})
    ->Args({100, 0, 1})
    ->Args({67, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

// The hands view while the polish goes on, as the game draws it: the built-in player moves the
// brush over the nails, paint lands on them, the HUD with its palette is drawn over the view.
// Every frame is drawn; the render time of each is reported. With camera:1 the camera turns a
// little every frame, as it does during a zoom or the move to the hands, so nothing can come
// from the still view.
void BM_RenderFrame_Painting(benchmark::State& state) {
    Offscreen& gpu = Offscreen::Get();
    if (!gpu.renderer) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    App::Options options;
    App::GameSession session;
    if (!StartGame(state, 3, "paint", options, session)) return;
    UseBenchSettings(*gpu.renderer, state.range(0));
    np::UiSystem* ui = np::UiSystem::Find(session.engine());
    // The interface's quads go with this session: take them off the shared renderer after.
    struct OverlayGuard {
        np::Renderer& renderer;
        np::UiSystem* ui;
        ~OverlayGuard() {
            if (ui) renderer.RemoveOverlay(ui->drawList());
        }
    } overlayGuard{*gpu.renderer, ui};
    App::AutoPlayer player(session.engine(), session.pointer(), 1);
    auto frame = [&](bool draw) {
        player.Step();
        double seconds = 0.0;
        session.Step(1.0 / 60.0, draw ? std::function<void()>([&] {
            const auto start = std::chrono::steady_clock::now();
            if (ui && !std::getenv("NP_BENCH_NO_UI")) gpu.renderer->AddOverlay(ui->drawList());
            gpu.renderer->RenderFrame(session.engine());
            gpu.renderer->Finish();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        })
                                      : std::function<void()>());
        return seconds;
    };
    // Up to the brush at work, drawing every frame so the renderer's caches settle as in play.
    int painting = 0;
    for (int i = 0; i < 60 * 40 && painting < 30; ++i) {
        frame(true);
        auto* brush = session.engine().FindObjectOfType<NailPolish>();
        painting += brush && brush->PaintingHitSystem && brush->PaintingHitSystem->isActiveAndEnabled();
    }
    if (painting < 30) {
        state.SkipWithError("the polish never got under way");
        return;
    }
    np::GameObject* rig = session.engine().Find("CameraRig");
    if (state.range(1) == 1 && !rig) {
        state.SkipWithError("no camera rig in the gameplay scene");
        return;
    }
    const glm::vec3 rigAngles = rig ? rig->transform().localEulerAngles() : glm::vec3(0.0f);
    int turn = 0;
    int shadowRedraws = 0;
    double renderSeconds = 0.0;
    for (auto _ : state) {
        if (state.range(1) == 1) {
            rig->transform().SetLocalEulerAngles(rigAngles + glm::vec3(0.0f, 0.4f * std::sin(0.2f * ++turn), 0.0f));
        }
        const double s = frame(true);
        renderSeconds += s;
        state.SetIterationTime(s);
        shadowRedraws += gpu.renderer->stats().shadowMapRendered;
    }
    state.counters["shadowRedrawn"] = static_cast<double>(shadowRedraws) / static_cast<double>(state.iterations());
    state.counters["fps"] = static_cast<double>(state.iterations()) / renderSeconds;
    state.counters["draws"] = gpu.renderer->stats().drawCalls;
    state.counters["cached"] = gpu.renderer->stats().fromStillCache;
    state.counters["motionScaled"] = gpu.renderer->stats().motionScaled;
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
}
BENCHMARK(BM_RenderFrame_Painting)
    ->ArgNames({"scale", "camera"})
    ->Args({100, 0})
    ->Args({67, 0})
    ->Args({100, 1})
    ->Args({67, 1})
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
