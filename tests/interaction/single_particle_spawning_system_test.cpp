/*
 * Checks, on a real engine stepped by hand, that particle emitters fire on request and that
 * confetti follows the end of an activity or decoration. The fixture creates the spawner, has its
 * emitters built and runs one frame before a test body begins. The tests then call the spawner
 * directly or raise events on the shared UI hub, and read the outcome from the particle systems
 * themselves. Time passes only through frames of a sixtieth of a second, so delays are measured in
 * whole frames.
 */
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/particle_looks.h"
#include "interaction/single_particle_spawning_system.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "game_core/hubs/ui_manager.h"

namespace {

// The spawner with the emitters the parlour builds for it.
class SingleParticleSpawningSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        np::GameObject& object = engine.CreateObject("SingleParticleSpawningSystem");
        object.transform().SetPosition({1.0f, 2.0f, 3.0f});
        spawner = object.AddComponent<Interaction::SingleParticleSpawningSystem>();
        Interaction::BuildParticleEmitters(*spawner);
        Frame();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    // Adding 0.5 rounds to the nearest whole frame, so a product landing just under an integer
    // does not lose one: 0.45 seconds gives 27 frames, 0.1 gives 6.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) Frame();
    }
    std::vector<np::ParticleSystem*> ConfettiParts() const {
        return spawner->confettiBlast->gameObject().GetComponentsInChildren<np::ParticleSystem>();
    }

    np::Engine engine;
    Interaction::SingleParticleSpawningSystem* spawner = nullptr;
};

TEST_F(SingleParticleSpawningSystemTest, SpawnMovesTheEmitterTurnsItAlongTheDirectionAndEmitsAtOnce) {
    for (np::ParticleSystem* emitter : {spawner->filerDustParticleSystem.get(), spawner->NailPolishDrops.get(),
                                        spawner->EdgeBleedingEffect.get()}) {
        ASSERT_NE(emitter, nullptr);
        SCOPED_TRACE(emitter->gameObject().name());
        EXPECT_FALSE(emitter->isPlaying());  // only when a tool asks
        const glm::vec3 at{1.3f, 9.7f, -9.6f};
        // Its length is about 1.41, not 1, which is why the check below normalises it before
        // taking the dot product.
        const glm::vec3 direction{0.0f, 1.0f, -1.0f};
        spawner->SpawnParticle(emitter, at, direction, 8);
        // No frame has run since the call, so all 8 particles must be born inside SpawnParticle.
        EXPECT_EQ(emitter->particleCount(), 8);
        EXPECT_LT(glm::distance(emitter->transform().position(), at), 1e-5f);
        EXPECT_GT(glm::dot(emitter->transform().forward(), glm::normalize(direction)), 0.9999f);
        EXPECT_GT(emitter->transform().up().y, 0.0f);  // world up stays up
        // The particles stay where they were born when the tool moves on.
        Frame();
        const glm::vec3 born = emitter->WorldPosition(emitter->liveParticles().front());
        // Particles tied to the emitter would jump 5 units with it; the 0.5 limit below leaves
        // room only for a particle's own drift in one frame.
        emitter->transform().SetPosition(at + glm::vec3(5.0f, 0.0f, 0.0f));
        Frame();
        EXPECT_LT(glm::distance(emitter->WorldPosition(emitter->liveParticles().front()), born), 0.5f);
    }
    spawner->SpawnParticle(nullptr, {0, 0, 0}, {0, 1, 0}, 3);  // nothing to spawn with
}

TEST_F(SingleParticleSpawningSystemTest, AFinishedActivityOrDecorationStopsTheDustAndBlowsConfettiHalfASecondLater) {
    UI::UiManager* ui = UI::UiManager::Instance();
    struct Case {
        std::string name;
        void (*raise)(UI::UiManager&);
    };
    const std::vector<Case> cases = {
        {"activity completed", [](UI::UiManager& hub) { hub.OnActivityCompleted.Raise(nullptr); }},
        {"decoration screen hidden", [](UI::UiManager& hub) { hub.OnDecorationUIHide.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        np::ParticleSystem* dust = spawner->filerDustParticleSystem.get();
        dust->Play();
        ASSERT_TRUE(dust->isPlaying());
        // Clears what the previous case's blast left, or parts still playing would fail the check
        // made before the delay is over.
        for (np::ParticleSystem* part : ConfettiParts()) part->Stop(np::ParticleStopBehavior::StopEmittingAndClear);

        c.raise(*ui);
        EXPECT_FALSE(dust->isPlaying());
        // 27 frames are still too early and 6 more reach 0.55 seconds, so the two checks bracket
        // the half-second delay.
        Run(0.45);
        for (np::ParticleSystem* part : ConfettiParts()) EXPECT_FALSE(part->isPlaying());
        Run(0.1);
        // An empty list would let the loops over the parts pass without checking anything; the
        // count rules that out.
        ASSERT_EQ(ConfettiParts().size(), 5u);
        for (np::ParticleSystem* part : ConfettiParts()) EXPECT_TRUE(part->isPlaying());
    }
}

TEST_F(SingleParticleSpawningSystemTest, ConfettiIsColourfulAndStartsOverOnEveryBlast) {
    spawner->PlayConfettiParticles();
    Frame();
    std::set<std::tuple<float, float, float>> colours;
    int count = 0;
    for (np::ParticleSystem* part : ConfettiParts()) {
        for (const auto& p : part->liveParticles()) {
            colours.insert({p.startColor.r, p.startColor.g, p.startColor.b});
            ++count;
        }
    }
    EXPECT_GE(colours.size(), 5u);
    EXPECT_GT(count, 50);
    // A second blast while the first still falls bursts again.
    Run(0.5);
    const int before = ConfettiParts().front()->particleCount();
    spawner->PlayConfettiParticles();
    Frame();
    EXPECT_GT(ConfettiParts().front()->particleCount(), before);
}

TEST_F(SingleParticleSpawningSystemTest, ADisabledSpawnerNoLongerListens) {
    spawner->SetEnabled(false);
    UI::UiManager::Instance()->OnActivityCompleted.Raise(nullptr);
    // One second is twice the delay of the blast, so confetti that was merely late would show up
    // here.
    Run(1.0);
    for (np::ParticleSystem* part : ConfettiParts()) EXPECT_FALSE(part->isPlaying());
}

}  // namespace
