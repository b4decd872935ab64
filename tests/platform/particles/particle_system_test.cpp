// Particle effects: emission, lifetimes, motion, colours, playing and stopping, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace {

using np::Color;
using np::ParticleSystem;

class Particles : public ::testing::Test {
protected:
    np::Engine engine;

    // A still effect that only emits when asked: the game's "emit N at once" use.
    ParticleSystem& Quiet(const char* name = "Effect") {
        // Each call makes another object, so tests that loop get a fresh system every time. Tests
        // drive it through Simulate and not through engine frames, so earlier systems are left
        // where they were.
        ParticleSystem& ps = *engine.CreateObject(name).AddComponent<ParticleSystem>();
        ps.main().playOnAwake = false;
        ps.main().simulationSpace = np::ParticleSimulationSpace::World;
        ps.main().startSpeed = 0.0f;
        ps.main().startLifetime = 1.0f;
        ps.shape().type = np::ParticleShapeType::Point;
        return ps;
    }
};

TEST_F(Particles, EmitNGivesNLiveParticlesUpToTheMaximum) {
    struct Case {
        int max;
        std::vector<int> emits;
        int expected;
    };
    // The maximum cuts a request short instead of refusing it: with room for 50, the second 40
    // adds only 10. Zero and negative requests add nothing.
    const Case cases[] = {{1000, {1000}, 1000}, {1000, {1, 8, 70}, 79}, {50, {40, 40}, 50}, {10, {0, -3}, 0}};
    for (const Case& c : cases) {
        ParticleSystem& ps = Quiet();
        ps.main().maxParticles = c.max;
        for (int n : c.emits) ps.Emit(n);
        EXPECT_EQ(ps.particleCount(), c.expected) << "max " << c.max;
        // A step of no length ages nothing, so the render list must match the count just checked.
        ps.Simulate(0.0f);
        EXPECT_EQ(static_cast<int>(ps.particles.size()), c.expected) << "the renderer sees every live one";
    }
}

TEST_F(Particles, ParticlesDieWhenTheirLifetimeIsOver) {
    ParticleSystem& ps = Quiet();
    // A pair is a range from which each particle gets its own lifetime. The steps below reach 0.99
    // s (before the shortest life), 1.49 s (about half gone) and 2.01 s (past the longest).
    ps.main().startLifetime = {1.0f, 2.0f};
    ps.Emit(200);
    ps.Simulate(0.99f);
    EXPECT_EQ(ps.particleCount(), 200);
    ps.Simulate(0.5f);
    const int midway = ps.particleCount();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    for (const auto& p : ps.liveParticles()) EXPECT_GT(p.lifetime, 1.49f);
    ps.Simulate(0.52f);
    EXPECT_EQ(ps.particleCount(), 0);
    // The effect was never played, so with no particle left nothing keeps it from counting as
    // stopped.
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, GravityGivesTheBallisticPath) {
    ParticleSystem& ps = Quiet();
    ps.main().startLifetime = 10.0f;
    ps.main().startSpeed = 2.0f;
    ps.main().gravity = {0.0f, -9.81f, 0.0f};
    ps.shape().type = np::ParticleShapeType::Cone;
    // With no angle and no radius the cone shrinks to a single ray, so the launch point and
    // direction are exact and x must not change.
    ps.shape().angle = 0.0f;
    ps.shape().radius = 0.0f;
    ps.transform().SetPosition({1, 5, 0});  // forward (+z) is the launch direction
    ps.Emit(1);
    const int steps = 60;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < steps; ++i) ps.Simulate(dt);
    const glm::vec3 p = ps.liveParticles()[0].position;
    const float t = steps * dt;
    // Semi-implicit Euler: velocity first, then position; within dt of the exact parabola.
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 2.0f * t, 1e-4f);
    // The stepped fall is 9.81 / 3600 * 1830 = 4.987 against 4.905 for the parabola. The gap of
    // 0.082 is half the tolerance used here; the next check holds the result to the stepped sum
    // itself.
    EXPECT_NEAR(p.y, 5.0f - 0.5f * 9.81f * t * t, 9.81f * t * dt);
    EXPECT_NEAR(p.y, 5.0f - 9.81f * dt * dt * steps * (steps + 1) / 2.0f, 1e-3f);
}

TEST_F(Particles, ColourAndSizeFollowTheirLifetimeCurves) {
    ParticleSystem& ps = Quiet();
    ps.main().startLifetime = 2.0f;
    ps.main().startColor = {1.0f, 1.0f, 1.0f, 0.5f};
    ps.main().startSize = 0.4f;
    ps.colorOverLifetime().enabled = true;
    // Colour keys come first, then alpha keys as value and time: alpha fades from 1 to 0 over the
    // life.
    ps.colorOverLifetime().gradient = np::ColorGradient({{Color{1, 0, 0, 1}, 0.0f}, {Color{0, 0, 1, 1}, 1.0f}},
                                                        {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ps.sizeOverLifetime().enabled = true;
    ps.sizeOverLifetime().size = np::AnimationCurve::Linear(0, 1, 1, 0);
    ps.Emit(1);
    // Half of the 2 s life: the gradient gives (0.5, 0, 0.5) with alpha 0.5, and the size curve
    // gives 0.5. Start values multiply these, so alpha is 0.5 * 0.5 = 0.25 and size 0.4 * 0.5 =
    // 0.2.
    ps.Simulate(1.0f);
    ASSERT_EQ(ps.particles.size(), 1u);
    const np::Billboard& b = ps.particles[0];
    EXPECT_NEAR(b.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(b.color.g, 0.0f, 1e-5f);
    EXPECT_NEAR(b.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(b.color.a, 0.25f, 1e-5f) << "start alpha times the gradient's";
    EXPECT_NEAR(b.size, 0.2f, 1e-5f);

    // The alpha of 0 comes from the last alpha key; the last colour key's own alpha is 1.
    EXPECT_EQ(ps.lastColorKey(), (Color{0, 0, 1, 0}));
    ps.SetLastColorKey({0, 1, 0, 1});
    EXPECT_EQ(ps.colorOverLifetime().gradient.colorKeys().back().color, (Color{0, 1, 0, 1}));
    // Setting the last key changes its colour but must leave it at its old time.
    EXPECT_EQ(ps.colorOverLifetime().gradient.colorKeys().back().time, 1.0f);
}

TEST_F(Particles, RateAndBurstsFollowTheCycle) {
    ParticleSystem& ps = Quiet();
    // Nothing dies during the test, so the live count equals the total emitted.
    ps.main().startLifetime = 100.0f;
    ps.main().duration = 1.0f;
    ps.main().looping = true;
    ps.emission().rateOverTime = 10.0f;
    ps.emission().bursts = {{0.0f, 5}, {0.5f, 3}};
    ps.Play();
    // Ending at 1.9 s keeps clear of the burst due at 2.0 s. The rate gives 19 and the bursts at
    // 0, 0.5, 1.0 and 1.5 s give 16, so 35 in all.
    for (int i = 0; i < 19; ++i) ps.Simulate(0.1f);  // 1.9 s: both bursts of two cycles
    EXPECT_EQ(ps.particleCount(), 19 + 2 * (5 + 3));

    ps.SetEmissionEnabled(false);
    // This second would have brought 10 by rate and the bursts at 2.0 and 2.5 s. Turning emission
    // off is not stopping: the effect still plays.
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 35) << "emission off: no rate, no bursts";
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Particles, AOneCycleEffectStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem& ps = Quiet();
    ps.main().looping = false;
    ps.main().duration = 0.5f;
    ps.main().startLifetime = 1.0f;
    ps.emission().rateOverTime = 0.0f;
    ps.emission().bursts = {{0.0f, 12}};
    ps.main().stopAction = np::ParticleStopAction::Destroy;
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 12);
    // At 0.6 s the 0.5 s cycle is over, but the burst has not yet lived its full second.
    ps.Simulate(0.5f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "its particles still live";
    // Taken before the last step, because that step destroys the object and `ps` with it. From
    // then on only this reference may be used, and it turns false once its object is gone.
    const np::Ref<np::GameObject> object(&ps.gameObject());
    ps.Simulate(0.5f);
    EXPECT_FALSE(object) << "the stop action destroyed the finished effect";
}

TEST_F(Particles, StoppingLetsLiveParticlesFinishUnlessCleared) {
    for (auto behaviour : {np::ParticleStopBehavior::StopEmitting, np::ParticleStopBehavior::StopEmittingAndClear}) {
        ParticleSystem& ps = Quiet();
        ps.main().startLifetime = 1.0f;
        ps.emission().rateOverTime = 100.0f;
        ps.Play();
        // Ten particles a step, which enter at age 0, so the ages form five groups of ten.
        for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);  // ages 0.4, 0.3, ... 0
        const int live = ps.particleCount();
        ASSERT_EQ(live, 50);
        ps.Stop(behaviour);
        // An explicit Stop ends playing at once, even with particles alive, unlike a cycle that
        // runs out by itself.
        EXPECT_FALSE(ps.isPlaying());
        if (behaviour == np::ParticleStopBehavior::StopEmittingAndClear) {
            EXPECT_EQ(ps.particleCount(), 0);
            EXPECT_TRUE(ps.particles.empty());
            continue;
        }
        // The oldest group reaches 0.95 s here and 1.05 s after the next step, when the group
        // behind it is at 0.95 s. That is why exactly ten die.
        ps.Simulate(0.55f);
        EXPECT_EQ(ps.particleCount(), live) << "no new ones, none old enough to die";
        ps.Simulate(0.1f);
        EXPECT_EQ(ps.particleCount(), live - 10) << "the oldest tenth has died";
        ps.Simulate(0.5f);
        EXPECT_EQ(ps.particleCount(), 0);
        EXPECT_TRUE(ps.isStopped());
        ps.Play();
        ps.Simulate(0.1f);
        EXPECT_EQ(ps.particleCount(), 10) << "Play starts a new cycle";
    }
}

TEST_F(Particles, SameSeedSameParticlesOtherSeedOthers) {
    // The seed is set before Emit, since the random start values are drawn at emission. The lambda
    // returns its own copy of the particles, so later runs cannot change an earlier result.
    auto run = [&](std::uint32_t seed) {
        ParticleSystem& ps = Quiet();
        ps.SetRandomSeed(seed);
        ps.main().startSpeed = {1.0f, 3.0f};
        ps.main().startSize = {0.1f, 0.3f};
        ps.main().startLifetime = {2.0f, 4.0f};
        ps.shape().type = np::ParticleShapeType::Sphere;
        ps.Emit(100);
        for (int i = 0; i < 10; ++i) ps.Simulate(0.05f);
        return ps.liveParticles();
    };
    const auto a = run(7);
    const auto b = run(7);
    const auto c = run(8);
    ASSERT_EQ(a.size(), b.size());
    bool differs = false;
    // Each run emits 100 and steps 0.5 s of lives of at least 2 s, so none dies and one index
    // serves all three results.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].startSize, b[i].startSize) << i;
        differs = differs || a[i].position != c[i].position;
    }
    EXPECT_TRUE(differs);
}

TEST_F(Particles, EnginesSeedGivesRepeatableRuns) {
    auto run = [](std::uint32_t seed) {
        np::Engine e;
        // Seeding comes before the component exists, so whatever it draws from the engine's
        // generator can be repeated. No seed is set on the system itself.
        e.random().InitState(seed);
        ParticleSystem& ps = *e.CreateObject("Fx").AddComponent<ParticleSystem>();
        ps.main().maxParticles = 50;
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
        std::vector<glm::vec3> out;
        // Positions are copied out before Shutdown, and in world space, since the simulation space
        // is left at its default here.
        for (const auto& p : ps.liveParticles()) out.push_back(ps.WorldPosition(p));
        e.Shutdown();
        return out;
    };
    const auto first = run(3);
    EXPECT_FALSE(first.empty()) << "plays on awake and steps in the frame";
    EXPECT_EQ(first, run(3));
    EXPECT_NE(first, run(4));
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    for (auto space : {np::ParticleSimulationSpace::Local, np::ParticleSimulationSpace::World}) {
        ParticleSystem& ps = Quiet();
        ps.main().simulationSpace = space;
        ps.Emit(1);
        // Moved after Emit: with no speed and a point shape, the emitter's move is all that can
        // change where the particle is drawn.
        ps.transform().SetPosition({3, 0, 0});
        ps.Simulate(0.1f);
        const glm::vec3 drawn = ps.WorldPosition(ps.liveParticles()[0]);
        EXPECT_FLOAT_EQ(drawn.x, space == np::ParticleSimulationSpace::Local ? 3.0f : 0.0f);
        EXPECT_EQ(ps.worldSpace, space == np::ParticleSimulationSpace::World);
    }
}

TEST(ColorGradient, BlendsKeysAndHoldsBeyondThem) {
    // Colour and alpha keys have their own times and are blended apart; the alpha inside a colour
    // key plays no part. At 0.4 the colour is halfway between its keys while alpha still holds 0;
    // at 0.75 the colour holds green while alpha is halfway to 1.
    const np::ColorGradient g({{Color{1, 0, 0, 1}, 0.2f}, {Color{0, 1, 0, 1}, 0.6f}}, {{0.0f, 0.5f}, {1.0f, 1.0f}});
    const struct {
        float t;
        Color expected;
    } cases[] = {{0.0f, {1, 0, 0, 0}}, {0.4f, {0.5f, 0.5f, 0, 0}}, {0.75f, {0, 1, 0, 0.5f}}, {1.0f, {0, 1, 0, 1}}};
    for (const auto& c : cases) {
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.t;
    }
    // A gradient without keys of its own must leave a start colour unchanged when multiplied in,
    // so it gives opaque white.
    EXPECT_EQ(np::ColorGradient().Evaluate(0.3f), Color::White());
}

}  // namespace
