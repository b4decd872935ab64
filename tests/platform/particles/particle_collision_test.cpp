// Particle contacts: planes and collider queries, kill on contact, bounce, and the delivery of
// contact events to listeners, receivers and named operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace {

using np::ParticleCollisionEvent;
using np::ParticleSystem;

// Stands for the cuticle pusher: hears contacts both ways a game component can.
class Touched : public np::Component, public np::ParticleCollisionReceiver {
public:
    // The named operation carries no arguments, so it asks collisionSource() which effect is
    // calling. It writes the same `source` as the receiver path below.
    Touched() {
        RegisterOperation("OnParticleCollision", [this] {
            ++operationCalls;
            source = ParticleSystem::collisionSource();
        });
    }
    // Events pile up over all steps in `received`, while receiverCalls counts the batches, so a
    // test can tell one call with many contacts from many calls.
    void OnParticleCollision(ParticleSystem& from, const std::vector<ParticleCollisionEvent>& events) override {
        ++receiverCalls;
        source = &from;
        received.insert(received.end(), events.begin(), events.end());
    }
    int operationCalls = 0;
    int receiverCalls = 0;
    ParticleSystem* source = nullptr;
    std::vector<ParticleCollisionEvent> received;
};

class ParticleContacts : public ::testing::Test {
protected:
    np::Engine engine;

    // A still cloud of `count` particles spread over a 1 x 1 square at height 1, falling.
    ParticleSystem& FallingCloud(int count) {
        // World-space particles keep the place they were emitted at, so the emitter must be at
        // height 1 before Emit. The box has no height, so all particles start level and fall
        // together: with gravity 10 and 60 steps a second, the fall after n steps is n(n+1)/720.
        ParticleSystem& ps = *engine.CreateObject("Cloud").AddComponent<ParticleSystem>();
        ps.main().playOnAwake = false;
        ps.main().simulationSpace = np::ParticleSimulationSpace::World;
        ps.main().startSpeed = 0.0f;
        ps.main().startLifetime = 10.0f;
        ps.main().startSize = 0.0f;
        ps.main().gravity = {0.0f, -10.0f, 0.0f};
        ps.shape().type = np::ParticleShapeType::Box;
        ps.shape().boxSize = {1.0f, 0.0f, 1.0f};
        ps.transform().SetPosition({0, 1, 0});
        ps.SetRandomSeed(11);
        ps.collision().enabled = true;
        ps.Emit(count);
        return ps;
    }
    void Step(ParticleSystem& ps, int steps, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < steps; ++i) ps.Simulate(dt);
    }
};

TEST_F(ParticleContacts, KillOnContactWithAPlaneReportsPointNormalAndObject) {
    np::GameObject& table = engine.CreateObject("Table");
    Touched& touched = *table.AddComponent<Touched>();
    ParticleSystem& ps = FallingCloud(1000);
    ps.collision().lifetimeLoss = 1.0f;
    ps.AddCollisionPlane({0, 0, 0}, {0, 2, 0}, &table);  // the normal need not be unit length
    std::vector<ParticleCollisionEvent> heard;
    ps.AddCollisionListener([&](ParticleSystem& from, const ParticleCollisionEvent& e) {
        EXPECT_EQ(&from, &ps);
        heard.push_back(e);
    });

    Step(ps, 20);  // 1/3 s: fallen 0.56, not there yet
    EXPECT_EQ(ps.particleCount(), 1000);
    EXPECT_TRUE(heard.empty());
    // The fall passes 1 in step 27 (27 * 28 / 720 = 1.05), for all particles at once.
    Step(ps, 10);  // 1/2 s: fallen 1.29
    EXPECT_EQ(ps.particleCount(), 0) << "every particle died on the table";
    ASSERT_EQ(heard.size(), 1000u);
    for (const ParticleCollisionEvent& e : heard) {
        EXPECT_NEAR(e.intersection.y, 0.0f, 1e-4f);
        EXPECT_LE(std::abs(e.intersection.x), 0.5f + 1e-5f);
        // An exact comparison: the plane was given (0, 2, 0) and the event must report it at
        // length one.
        EXPECT_EQ(e.normal, glm::vec3(0, 1, 0));
        EXPECT_LT(e.velocity.y, 0.0f);
        EXPECT_EQ(e.other(), &table);
    }
    EXPECT_EQ(touched.received.size(), 1000u);
    EXPECT_EQ(touched.receiverCalls, 1) << "the whole cloud landed in one step: one call for all its contacts";
    EXPECT_EQ(touched.operationCalls, 1);
    EXPECT_EQ(touched.source, &ps) << "the operation learns which effect touched it";
    EXPECT_EQ(ParticleSystem::collisionSource(), nullptr) << "only while delivering";
}

TEST_F(ParticleContacts, BounceReflectsAndLifetimeLossShortensLives) {
    ParticleSystem& ps = FallingCloud(1);
    ps.collision().lifetimeLoss = 0.25f;
    ps.collision().bounce = 1.0f;
    ps.AddCollisionPlane({0, 0, 0}, {0, 1, 0});
    float lowest = 1.0f;
    bool bounced = false;
    // The particle has 10 s to live and loses 2.5 s at the contact, so index 0 stays valid
    // throughout. Ending at the first contact lets the checks below see that step's events and the
    // particle just after its turn.
    for (int i = 0; i < 40 && !bounced; ++i) {
        ps.Simulate(1.0f / 60.0f);
        // Sampled after the step, contact included: with nothing in the way, step 27 would leave
        // the particle at 1 - 1.05 = -0.05.
        lowest = std::min(lowest, ps.liveParticles()[0].position.y);
        bounced = !ps.collisionEvents().empty();
    }
    ASSERT_TRUE(bounced);
    const auto& p = ps.liveParticles()[0];
    EXPECT_GT(p.velocity.y, 0.0f) << "going up again";
    EXPECT_GE(lowest, 0.0f) << "never below the plane";
    // Contact comes at 27 / 60 = 0.45 s, so the age is about 2.95 s; the tolerance accepts a
    // contact anywhere within the 40 steps.
    EXPECT_NEAR(p.age, 2.5f + 40.0f / 60.0f, 40.0f / 60.0f) << "a quarter of its 10 s life taken";
    EXPECT_EQ(ps.collisionEvents()[0].other(), nullptr) << "a plane without an object";
}

TEST_F(ParticleContacts, CollisionOffMeansNoContacts) {
    ParticleSystem& ps = FallingCloud(50);
    ps.collision().lifetimeLoss = 1.0f;
    ps.AddCollisionPlane({0, 0, 0}, {0, 1, 0});
    // Overrides the `enabled` set by FallingCloud, after the plane was added. In 40 steps the
    // cloud falls 2.28, well past the plane, and must lose no life.
    ps.SetCollisionEnabled(false);
    Step(ps, 40);
    EXPECT_EQ(ps.particleCount(), 50);
    EXPECT_TRUE(ps.collisionEvents().empty());
}

TEST_F(ParticleContacts, ColliderQueryReachesTheGameColliders) {
    np::GameObject& pusher = engine.CreateObject("Pusher");
    Touched& touched = *pusher.AddComponent<Touched>();
    ParticleSystem& ps = FallingCloud(100);
    ps.collision().lifetimeLoss = 1.0f;
    int queries = 0;
    // A box collider standing for the physics world: the half x > 0 of the floor at y 0.5.
    ps.SetColliderQuery([&](glm::vec3 from, glm::vec3 to, np::ParticleColliderHit& hit) {
        ++queries;
        // A step ending exactly at 0.5 is no hit, but the next one, starting there, is, so a
        // crossing counts once. The test also makes from.y - to.y positive, so the division below
        // is never by zero.
        if (from.x <= 0.0f || !(from.y >= 0.5f && to.y < 0.5f)) return false;
        // Fraction of the step at which height 0.5 is reached: step 19 goes from 0.525 to 0.472,
        // which gives f = 0.47.
        const float f = (from.y - 0.5f) / (from.y - to.y);
        hit.point = from + (to - from) * f;
        hit.normal = {0, 1, 0};
        hit.object = &pusher;
        return true;
    });
    Step(ps, 30);
    EXPECT_GT(queries, 0);
    ASSERT_FALSE(touched.received.empty());
    EXPECT_LT(ps.particleCount(), 100);
    // A hit costs a whole life and sends one event to the pusher, so survivors and events must add
    // up to the cloud.
    EXPECT_EQ(ps.particleCount() + static_cast<int>(touched.received.size()), 100);
    for (const auto& e : touched.received) {
        EXPECT_GT(e.intersection.x, 0.0f);
        EXPECT_NEAR(e.intersection.y, 0.5f, 1e-4f);
    }
    for (const auto& p : ps.liveParticles()) EXPECT_LE(p.position.x, 0.0f) << "only the other half lives";
}

TEST_F(ParticleContacts, AMovingColliderSweepsAStillCloud) {
    // The cuticle cloud: particles that never move, a pusher tip that moves through them.
    ParticleSystem& ps = FallingCloud(400);
    // The particles are emitted but not yet stepped, so their velocity is still zero and clearing
    // gravity now keeps them at height 1.
    ps.main().gravity = glm::vec3(0.0f);
    ps.collision().lifetimeLoss = 1.0f;
    glm::vec3 tip(-1.0f, 1.0f, 0.0f);
    const float reach = 0.2f;
    ps.SetColliderQuery([&](glm::vec3 from, glm::vec3 to, np::ParticleColliderHit& hit) {
        EXPECT_EQ(from, to) << "a particle at rest is asked about where it is";
        if (glm::distance(from, tip) > reach) return false;
        hit.point = from;
        hit.normal = glm::normalize(from - tip);
        return true;
    });
    for (int i = 0; i <= 20; ++i) {
        // The query captures `tip` by reference, so the tip must move before Simulate. It starts
        // and ends 0.5 outside the cloud, which spans -0.5 to 0.5 in x.
        tip.x = -1.0f + 0.1f * static_cast<float>(i);  // across the cloud along x, through its middle
        ps.Simulate(1.0f / 60.0f);
    }
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), 400);
    for (const auto& p : ps.liveParticles()) {
        // The tip travels at y = 1, z = 0, so the distance from its path is taken in y and z
        // alone. The cloud reaches 0.5 to each side in z against a reach of 0.2, which leaves
        // survivors.
        EXPECT_GT(std::hypot(p.position.y - 1.0f, p.position.z), reach - 1e-4f) << "everything in the tip's path is gone";
    }
}

TEST_F(ParticleContacts, AListenerRemovedOrAnObjectDestroyedDuringDeliveryIsSafe) {
    np::GameObject& table = engine.CreateObject("Table");
    table.AddComponent<Touched>();
    ParticleSystem& ps = FallingCloud(20);
    ps.collision().lifetimeLoss = 1.0f;
    ps.AddCollisionPlane({0, 0, 0}, {0, 1, 0}, &table);
    int calls = 0;
    int id = 0;
    // `id` is declared first and captured by reference, so the listener removes itself by the
    // number returned here and not by 0.
    id = ps.AddCollisionListener([&](ParticleSystem& from, const ParticleCollisionEvent&) {
        ++calls;
        from.RemoveCollisionListener(id);
        // The table is destroyed in the middle of delivering contacts that name it, and 13 more
        // steps follow.
        engine.Destroy(&table);
    });
    Step(ps, 40);
    // All 20 particles land in the same step, so a single call means the removal also holds for
    // the remaining contacts of that step.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
