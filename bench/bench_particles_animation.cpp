// Particle and animation costs per frame.
//   One step of a 1000-particle cloud (the cuticle layer): budget well under 100 us.
//   One evaluation of a customer's body animator on the authored controller.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Arg 0: no collision. 1: drifting inside a box of six planes, a few contacts a frame.
// 2: resting on a floor under gravity, every particle touching it every frame (the worst case).
// 3: the cuticle cloud: still particles, a collider query (a tip sphere checked by distance, as a
//    physics query would reject by bounds first) asked about every particle.
np::ParticleSystem& Cloud(np::Engine& engine, int variant) {
    np::ParticleSystem& ps = *engine.CreateObject("Cuticle").AddComponent<np::ParticleSystem>();
    ps.main().playOnAwake = false;
    ps.main().maxParticles = 1000;
    ps.main().startLifetime = 1e6f;
    ps.main().startSpeed = {0.1f, 0.5f};
    ps.main().startSize = {0.02f, 0.05f};
    ps.main().simulationSpace = np::ParticleSimulationSpace::World;
    ps.shape().type = np::ParticleShapeType::Sphere;
    ps.shape().radius = 0.3f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().gradient = np::ColorGradient::FadeOut({0.9f, 0.6f, 0.6f, 1.0f});
    ps.sizeOverLifetime().enabled = true;
    if (variant == 1) {
        ps.collision().enabled = true;
        ps.collision().bounce = 1.0f;
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 n(0.0f);
                n[axis] = -side;
                ps.AddCollisionPlane(-n * 0.5f, n);
            }
        }
    } else if (variant == 3) {
        ps.main().startSpeed = 0.0f;
        ps.collision().enabled = true;
        ps.collision().lifetimeLoss = 1.0f;
        ps.SetColliderQuery([](glm::vec3 from, glm::vec3, np::ParticleColliderHit& hit) {
            const glm::vec3 tip(0.8f, 0.0f, 0.0f);  // just outside the cloud: nothing dies
            if (glm::dot(from - tip, from - tip) > 0.01f) return false;
            hit.point = from;
            return true;
        });
    } else if (variant == 2) {
        ps.main().gravity = {0.0f, -9.81f, 0.0f};
        ps.collision().enabled = true;
        ps.collision().bounce = 0.2f;
        ps.AddCollisionPlane({0, -0.35f, 0}, {0, 1, 0});
    }
    ps.SetRandomSeed(1);
    ps.Emit(1000);
    return ps;
}

void BM_ParticleStep_1000(benchmark::State& state) {
    np::Engine engine;
    np::ParticleSystem& ps = Cloud(engine, static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) ps.Simulate(kFrame);  // settle: the resting cloud lands
    size_t contacts = 0;
    for (auto _ : state) {
        ps.Simulate(kFrame);
        contacts += ps.collisionEvents().size();
        benchmark::DoNotOptimize(ps.particles.data());
    }
    state.counters["particles"] = ps.particleCount();
    state.counters["contacts/step"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    engine.Shutdown();
}
BENCHMARK(BM_ParticleStep_1000)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("collision")->Unit(benchmark::kMicrosecond);

std::string ContentFolder() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "animations").string();
}

// The customer's part hierarchy, as the customer models build it.
np::GameObject& Customer(np::Engine& engine) {
    np::GameObject& root = engine.CreateObject("Customer");
    auto add = [&](np::GameObject& parent, const std::string& name) -> np::GameObject& {
        np::GameObject& child = engine.CreateObject(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    };
    np::GameObject& body = add(root, "Body");
    np::GameObject& hips = add(body, "Hips");
    np::GameObject& chest = add(add(hips, "Spine"), "Chest");
    np::GameObject& head = add(add(chest, "Neck"), "Head");
    for (const char* part : {"Face", "Hair", "LeftEye", "RightEye"}) add(head, part);
    for (const std::string side : {"Left", "Right"}) {
        add(add(add(add(chest, side + "Shoulder"), side + "UpperArm"), side + "Forearm"), side + "Hand");
        add(add(add(hips, side + "Thigh"), side + "Shin"), side + "Foot");
    }
    add(root, "Hands");
    return root;
}

// Arg 0: walking (one looping clip), 1: in a cross-fade between two seated clips.
void BM_CustomerBodyAnimator(benchmark::State& state) {
    np::AnimationLibrary library;
    library.LoadFolder(ContentFolder(), "content/animations");
    np::Engine engine;
    np::AnimationSystem animation(engine);
    np::GameObject& root = Customer(engine);
    np::Animator& body = *root.AddComponent<np::Animator>(library.FindController("CustomerBody"));
    body.Evaluate(kFrame);
    if (state.range(0) == 0) {
        body.Play("WalkAway");  // walking never ends by itself
    } else {
        body.Play("Seated");
        body.Evaluate(kFrame);
        body.CrossFade("HandsOnTable", 1e6f);
    }
    for (auto _ : state) {
        body.Evaluate(kFrame);
        benchmark::DoNotOptimize(root.transform().GetChild(0)->localPosition());
    }
    state.SetLabel(body.currentStateName() + (body.isInTransition() ? " (fading)" : ""));
    engine.Shutdown();
}
BENCHMARK(BM_CustomerBodyAnimator)->Arg(0)->Arg(1)->ArgName("fading")->Unit(benchmark::kMicrosecond);

}  // namespace
