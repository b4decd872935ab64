// Physics: the tool's 30 oriented box sweeps a frame against a set of ten nail colliders, rays
// from above onto the nails, the refresh of a 2,000-triangle mesh collider after its vertices
// move (one vertex, as the filer wears the nail each contact step, and all of them), and one
// physics step with ~20 bodies.
//
//   build/<dir>/np_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"

namespace {

// A nail-like dome: half an ellipsoid, facing out, about 200 triangles.
std::shared_ptr<np::Mesh> NailMesh(int rings = 10, int segments = 10) {
    auto mesh = std::make_shared<np::Mesh>("Nail");
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> t;
    const glm::vec3 radii(0.35f, 0.12f, 0.5f);
    for (int r = 0; r <= rings; ++r) {
        const float phi = 1.5707963f * static_cast<float>(r) / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float theta = 6.2831853f * static_cast<float>(s) / segments;
            v.emplace_back(radii.x * std::sin(phi) * std::cos(theta), radii.y * std::cos(phi),
                           radii.z * std::sin(phi) * std::sin(theta));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            t.insert(t.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// A square grid in the xz plane: 2 * n * n triangles.
std::shared_ptr<np::Mesh> GridMesh(int n, float size) {
    auto mesh = std::make_shared<np::Mesh>("Grid");
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> t;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            v.emplace_back(size * (static_cast<float>(x) / n - 0.5f), 0.0f, size * (static_cast<float>(z) / n - 0.5f));
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            t.insert(t.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateBounds();
    return mesh;
}

// Two hands of five nails on a table, and a tool with its box collider and kinematic body.
struct NailSet {
    np::Engine engine;
    np::PhysicsWorld physics{engine};
    np::GameObject* tool = nullptr;
    np::BoxCollider* toolCollider = nullptr;

    NailSet() {
        auto& table = engine.CreateObject("table");
        table.transform().SetPosition({0, -0.6f, 0});
        table.AddComponent<np::BoxCollider>(glm::vec3(0), glm::vec3(20, 1, 20));
        for (int hand = 0; hand < 2; ++hand) {
            for (int finger = 0; finger < 5; ++finger) {
                auto& nail = engine.CreateObject("nail");
                nail.transform().SetPosition({(hand == 0 ? -3.0f : 1.0f) + 0.5f * static_cast<float>(finger), 0,
                                              0.2f * static_cast<float>(finger % 3)});
                nail.AddComponent<np::MeshCollider>(NailMesh());
            }
        }
        tool = &engine.CreateObject("tool");
        toolCollider = tool->AddComponent<np::BoxCollider>(glm::vec3(0), glm::vec3(0.3f, 1.6f, 0.1f));
        tool->AddComponent<np::Rigidbody>()->SetKinematic(true);
    }

    // The alignment search, all 30 sweeps whatever they find.
    int Search() {
        const np::Transform& t = tool->transform();
        const glm::vec3 centre = toolCollider->bounds().center;
        int found = 0;
        np::RaycastHit hit;
        for (int pass = 0; pass < 2; ++pass) {
            const glm::vec3 half = pass == 0 ? glm::vec3(0.2f, 0.7f, 0.05f) : glm::vec3(0.2f, 1.0f, 0.05f);
            const float side = pass == 0 ? 1.0f : -1.0f;
            for (int j = 0; j < 15; ++j) {
                const glm::vec3 at = centre + t.right() * (side * 0.1f * static_cast<float>(j));
                found += physics.BoxCast(at, half, t.forward(), hit, t.rotation(), 0.5f) ? 1 : 0;
            }
        }
        return found;
    }
};

void BM_PhysicsToolSweeps30NearNails(benchmark::State& state) {
    NailSet set;
    // Just in front of the first hand's nails, turned a little: most sweeps reach a nail.
    set.tool->transform().SetPosition({-2.2f, 0.05f, -0.8f});
    set.tool->transform().SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)));
    int found = 0;
    for (auto _ : state) {
        found = set.Search();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = found;
}
BENCHMARK(BM_PhysicsToolSweeps30NearNails);

void BM_PhysicsToolSweeps30InTheClear(benchmark::State& state) {
    NailSet set;
    set.tool->transform().SetPosition({0, 0.3f, -4.0f});
    int found = 0;
    for (auto _ : state) {
        found = set.Search();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = found;
}
BENCHMARK(BM_PhysicsToolSweeps30InTheClear);

// The physics of a frame mid-polish: the tool glides over the nails (a kinematic body driven
// by MovePosition), one physics step, the alignment's 30 sweeps and a picker ray.
void BM_PhysicsFrameMidPolish(benchmark::State& state) {
    NailSet set;
    auto* body = set.tool->GetComponent<np::Rigidbody>();
    float t = 0.0f;
    np::RaycastHit hit;
    np::RaycastHit buffer[4];
    for (auto _ : state) {
        t += 0.016f;
        body->MovePosition({-2.2f + 0.5f * std::sin(t), 0.05f, -0.8f});
        set.physics.Simulate(0.02f);
        benchmark::DoNotOptimize(set.Search());
        benchmark::DoNotOptimize(set.physics.RaycastNonAlloc(np::Ray({-2.0f, 5000, 0}, {0, -1, 0}), buffer, 4, 5000));
        benchmark::DoNotOptimize(set.physics.Raycast(np::Ray({-2.0f, 5000, 0}, {0, -1, 0}), hit, 5000));
    }
}
BENCHMARK(BM_PhysicsFrameMidPolish);

// The pickers' rays: 100 rays straight down over the first hand, as the interactors cast
// them from the camera and from 2000 above a point, most of them onto a nail.
void BM_PhysicsRays100OverTheNails(benchmark::State& state) {
    NailSet set;
    int found = 0;
    np::RaycastHit hit;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < 100; ++i) {
            const float x = -3.2f + 2.4f * static_cast<float>(i % 10) / 9.0f;
            const float z = -0.4f + 0.8f * static_cast<float>(i / 10) / 9.0f;
            found += set.physics.Raycast(np::Ray({x, 2000, z}, {0, -1, 0}), hit, 5000) &&
                             hit.collider() != nullptr && hit.gameObject()->name() == "nail"
                         ? 1
                         : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["onNails"] = found;
}
BENCHMARK(BM_PhysicsRays100OverTheNails);

// The filer's case: one vertex pushed, the mesh given back to the collider, the next query
// refreshes it.
void BM_PhysicsMeshRefitOneVertex2000(benchmark::State& state) {
    np::Engine engine;
    np::PhysicsWorld physics(engine);
    auto mesh = GridMesh(32, 2.0f);  // 2048 triangles
    auto& object = engine.CreateObject("nail");
    auto* collider = object.AddComponent<np::MeshCollider>(mesh);
    physics.SyncTransforms();
    std::vector<glm::vec3> v = mesh->vertices();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        i = (i + 37) % v.size();
        v[i].y -= 0.001f;
        mesh->SetVertices(v);
        state.ResumeTiming();
        collider->SetMesh(mesh);
        physics.SyncTransforms();
    }
    state.counters["triangles"] = static_cast<double>(mesh->triangles().size() / 3);
    state.counters["rebuilds"] = collider->cookStats().rebuilds;
}
BENCHMARK(BM_PhysicsMeshRefitOneVertex2000);

void BM_PhysicsMeshRefitAllVertices2000(benchmark::State& state) {
    np::Engine engine;
    np::PhysicsWorld physics(engine);
    auto mesh = GridMesh(32, 2.0f);
    auto& object = engine.CreateObject("nail");
    auto* collider = object.AddComponent<np::MeshCollider>(mesh);
    physics.SyncTransforms();
    std::vector<glm::vec3> v = mesh->vertices();
    float phase = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        phase += 0.1f;
        for (glm::vec3& p : v) p.y = 0.05f * std::sin(p.x * 3.0f + phase);
        mesh->SetVertices(v);
        state.ResumeTiming();
        collider->SetMesh(mesh);
        physics.SyncTransforms();
    }
    state.counters["rebuilds"] = collider->cookStats().rebuilds;
}
BENCHMARK(BM_PhysicsMeshRefitAllVertices2000);

// A rebuild for comparison: what every refresh would cost without the refit.
void BM_PhysicsMeshRebuild2000(benchmark::State& state) {
    np::Engine engine;
    np::PhysicsWorld physics(engine);
    auto a = GridMesh(32, 2.0f), b = GridMesh(32, 2.0f);
    std::vector<std::uint32_t> flipped = b->triangles();
    std::swap(flipped[1], flipped[2]);
    b->SetTriangles(flipped);
    auto& object = engine.CreateObject("nail");
    auto* collider = object.AddComponent<np::MeshCollider>(a);
    physics.SyncTransforms();
    bool useB = false;
    for (auto _ : state) {
        useB = !useB;
        collider->SetMesh(useB ? b : a);
        physics.SyncTransforms();
    }
}
BENCHMARK(BM_PhysicsMeshRebuild2000);

// Ten nails, a table, and twenty bodies (balls, boxes and convex slivers) falling and
// tumbling; they are thrown up again every 50 steps so that most stay awake. `onNails` drops
// them onto the nail meshes (the costly case: every touch is tested triangle by triangle),
// otherwise onto the table in front of the hands, where cut slivers land.
void StepTwentyBodies(benchmark::State& state, bool onNails) {
    NailSet set;
    std::vector<np::Rigidbody*> bodies;
    auto sliver = NailMesh(3, 6);
    for (int i = 0; i < 20; ++i) {
        auto& o = set.engine.CreateObject("body");
        switch (i % 3) {
            case 0: o.AddComponent<np::SphereCollider>(0.15f); break;
            case 1: o.AddComponent<np::BoxCollider>(glm::vec3(0), glm::vec3(0.3f)); break;
            default: o.AddComponent<np::MeshCollider>(sliver, true); break;
        }
        auto* body = o.AddComponent<np::Rigidbody>();
        body->SetDrag(0.5f);
        if (i % 3 == 2) body->SetCollisionDetectionMode(np::CollisionDetectionMode::ContinuousSpeculative);
        bodies.push_back(body);
    }
    auto throwUp = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform().SetPosition({-3.0f + 0.35f * static_cast<float>(i), 1.5f + 0.1f * static_cast<float>(i % 4),
                                                (onNails ? 0.0f : -2.0f) + 0.1f * static_cast<float>(i % 5)});
            bodies[i]->SetVelocity({0, 0, 0});
        }
    };
    throwUp();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 50 == 0) {
            state.PauseTiming();
            throwUp();
            state.ResumeTiming();
        }
        set.physics.Simulate(0.02f);
    }
    state.counters["bodies"] = set.physics.bodyCount();
    state.counters["colliders"] = set.physics.colliderCount();
}

void BM_PhysicsStep20BodiesOnTheTable(benchmark::State& state) { StepTwentyBodies(state, false); }
BENCHMARK(BM_PhysicsStep20BodiesOnTheTable);

void BM_PhysicsStep20BodiesOnTheNails(benchmark::State& state) { StepTwentyBodies(state, true); }
BENCHMARK(BM_PhysicsStep20BodiesOnTheNails);

}  // namespace
