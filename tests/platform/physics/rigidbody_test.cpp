// Bodies: gravity, drag, the force modes, kinematic motion, frozen rotation, layers that ignore
// each other, continuous collision, and bodies added at run time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/physics_scene.h"

namespace {

using np::ForceMode;
using np::Rigidbody;
using np::testing::PhysicsScene;

// Runs bodies for a counted number of steps and compares position, velocity, rotation or sleep
// state with values worked out by hand. Those values take each step to last kStep seconds, so a
// scene with another step length would break them. A test builds a scene, often through Ball, sets
// the body up and calls Steps. Forces and kinematic moves take effect in the next step, while
// impulses and velocity changes show at once. Where contacts make the exact result hard to
// predict, the checks are limits instead of formulas.
constexpr float kStep = 0.02f;

Rigidbody& Ball(PhysicsScene& scene, const glm::vec3& at, float radius = 0.5f) {
    return *scene.Sphere("ball", at, radius).gameObject().AddComponent<Rigidbody>();
}

TEST(PhysicsBodies, FreeFallFollowsTheStepExactly) {
    PhysicsScene scene;
    auto& body = Ball(scene, {0, 100, 0});
    const int n = 30;
    scene.Steps(n);
    // Velocity first, then position, each step.
    const float g = -9.81f;
    EXPECT_NEAR(body.velocity().y, g * kStep * n, 1e-3f);
    // Each step adds to the velocity before moving, so step k moves by k times g * kStep^2, and
    // the sum is n(n + 1) / 2 = 465 of these. The ball drops about 1.825; moving first would give
    // 435 and about 1.707.
    EXPECT_NEAR(body.transform().position().y, 100.0f + g * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(body.position().y, body.transform().position().y, 1e-5f);
    EXPECT_EQ(body.transform().position().x, 0.0f);
}

TEST(PhysicsBodies, GravityIsAWorldSettingAndABodySwitch) {
    PhysicsScene scene;
    EXPECT_EQ(scene.physics.gravity(), np::PhysicsWorld::kDefaultGravity);
    auto& falling = Ball(scene, {0, 100, 0});
    auto& floating = Ball(scene, {5, 100, 0});
    floating.SetUseGravity(false);
    scene.physics.SetGravity({0, -9.81f * 12.0f, 0});
    scene.Steps(10);
    EXPECT_NEAR(falling.velocity().y, -9.81f * 12.0f * kStep * 10, 1e-3f);
    EXPECT_EQ(floating.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(floating.transform().position().y, 100.0f);
    floating.SetUseGravity(true);
    scene.Steps(1);
    EXPECT_LT(floating.velocity().y, 0.0f);
}

TEST(PhysicsBodies, DragSlowsByItsDocumentedFactor) {
    PhysicsScene scene;
    scene.physics.SetGravity(glm::vec3(0.0f));
    auto& body = Ball(scene, {0, 0, 0});
    body.SetDrag(0.5f);
    body.SetVelocity({10, 0, 0});
    float v = 10.0f, x = 0.0f;
    for (int i = 0; i < 25; ++i) {
        // Each step divides the velocity by 1 + 0.5 * 0.02 = 1.01, and the position then uses the
        // slowed value. After 25 steps the speed is about 7.80 and the distance about 4.40.
        v /= 1.0f + 0.5f * kStep;
        x += v * kStep;
    }
    scene.Steps(25);
    EXPECT_NEAR(body.velocity().x, v, 1e-4f);
    EXPECT_NEAR(body.transform().position().x, x, 1e-4f);
}

TEST(PhysicsBodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float mass;
        glm::vec3 input;
        glm::vec3 velocityAtOnce;
        glm::vec3 velocityAfterStep;
    };
    // Mass 2 and input 4 tell the modes apart: an impulse gives 4 / 2 = 2, a velocity change
    // ignores the mass and gives 4, a force gives 4 / 2 * 0.02 = 0.04 and an acceleration 4 * 0.02
    // = 0.08. The last two show nothing until a step has run.
    const std::vector<Case> cases = {
        {ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, 2.0f, {4, 0, 0}, {4, 0, 0}, {4, 0, 0}},
        {ForceMode::Force, 2.0f, {4, 0, 0}, {0, 0, 0}, {2 * kStep, 0, 0}},
        {ForceMode::Acceleration, 2.0f, {4, 0, 0}, {0, 0, 0}, {4 * kStep, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene scene;
        scene.physics.SetGravity(glm::vec3(0.0f));
        auto& body = Ball(scene, {0, 0, 0});
        body.SetMass(c.mass);
        scene.Steps(1);
        body.AddForce(c.input, c.mode);
        EXPECT_NEAR(glm::distance(body.velocity(), c.velocityAtOnce), 0.0f, 1e-5f);
        scene.Steps(1);
        EXPECT_NEAR(glm::distance(body.velocity(), c.velocityAfterStep), 0.0f, 1e-5f);
        scene.Steps(1);  // a force acts for one step only
        EXPECT_NEAR(glm::distance(body.velocity(), c.velocityAfterStep), 0.0f, 1e-5f);

        auto& still = Ball(scene, {10, 0, 0});
        still.SetKinematic(true);
        still.AddForce(c.input, c.mode);
        still.SetVelocity({1, 2, 3});
        scene.Steps(1);
        EXPECT_EQ(still.transform().position(), glm::vec3(10, 0, 0)) << "kinematic bodies ignore forces";
    }
}

TEST(PhysicsBodies, KinematicBodiesFollowTheirTransformOrMovePosition) {
    PhysicsScene scene;
    auto& body = *scene.Box("tool", {0, 2, 0}).gameObject().AddComponent<Rigidbody>();
    body.SetKinematic(true);
    scene.Steps(10);
    EXPECT_EQ(body.transform().position(), glm::vec3(0, 2, 0)) << "no gravity for kinematic bodies";

    body.transform().SetPosition({1, 2, 0});
    scene.Steps(1);
    EXPECT_NEAR(glm::distance(body.position(), glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-4f) << "moving the transform is a teleport";

    body.MovePosition({1.5f, 2, 0});
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-6f) << "moves with the next step";
    scene.Steps(1);
    EXPECT_NEAR(body.transform().position().x, 1.5f, 1e-5f);
    // Half a unit in one step of 0.02 seconds is a velocity of 25, unlike the teleport above,
    // which reads as zero.
    EXPECT_NEAR(body.velocity().x, 0.5f / kStep, 1e-2f);
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    body.MoveRotation(turn);
    scene.Steps(1);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(body.transform().rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_NEAR(body.transform().position().x, 1.5f, 1e-5f);
}

TEST(PhysicsBodies, AKinematicPusherMovesADynamicBody) {
    PhysicsScene scene;
    scene.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& crate = *scene.Box("crate", {0, 0.5f, 0}).gameObject().AddComponent<Rigidbody>();
    auto& pusher = *scene.Box("pusher", {-1.5f, 0.5f, 0}).gameObject().AddComponent<Rigidbody>();
    pusher.SetKinematic(true);
    scene.Steps(20);
    const float start = crate.transform().position().x;
    for (int i = 1; i <= 30; ++i) {
        // The pusher's right face goes from x -1 to 0.5 in steps of 0.05. The crate's left face
        // starts at about -0.5, so contact comes after some ten steps and the rest pushes the
        // crate about one unit.
        pusher.MovePosition({-1.5f + 0.05f * static_cast<float>(i), 0.5f, 0});
        scene.Steps(1);
    }
    EXPECT_GT(crate.transform().position().x, start + 0.3f);
    EXPECT_GT(crate.transform().position().x, pusher.transform().position().x + 0.9f) << "pushed, not passed";
}

TEST(PhysicsBodies, FrozenRotationKeepsABodyUpright) {
    const glm::quat tilt = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsScene scene;
        scene.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        auto& object = scene.Object("block", {0, 1.5f, 0}, tilt);
        object.AddComponent<np::BoxCollider>(glm::vec3(0), glm::vec3(1, 1, 1));
        auto& body = *object.AddComponent<Rigidbody>();
        body.SetFreezeRotation(frozen);
        // The spin makes the frozen case a real test: even an angular velocity set by hand must
        // not turn the body.
        body.SetAngularVelocity({0, 0, 3});
        scene.Steps(100);
        const float kept = std::abs(glm::dot(object.transform().rotation(), tilt));
        if (frozen) {
            EXPECT_NEAR(kept, 1.0f, 1e-5f);
            EXPECT_TRUE(body.freezeRotation());
        } else {
            // The dot product is the cosine of half the angle between the rotations, so 0.999 asks
            // for a turn of a little over 5 degrees.
            EXPECT_LT(kept, 0.999f);
        }
    }
}

TEST(PhysicsBodies, IgnoredLayerPairsPassThroughEachOther) {
    PhysicsScene scene;
    auto& floor = scene.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.gameObject().SetLayer(9);
    scene.physics.IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(scene.physics.GetIgnoreLayerCollision(9, 8));
    auto& ghost = Ball(scene, {0, 1, 0});
    ghost.gameObject().SetLayer(8);
    auto& solid = Ball(scene, {3, 1, 0});
    scene.Steps(60);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    // A layer change at run time counts from the next step.
    solid.gameObject().SetLayer(8);
    // The ball is at rest on the floor by now, so the layer change must also end an existing
    // contact.
    scene.Steps(60);
    EXPECT_LT(solid.transform().position().y, -1.0f);
    // And so does the matrix.
    scene.physics.IgnoreLayerCollision(8, 9, false);
    auto& late = Ball(scene, {6, 1, 0});
    late.gameObject().SetLayer(8);
    scene.Steps(60);
    EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsBodies, ContinuousCollisionStopsAFastSliver) {
    // Running both modes shows that the setup needs the continuous one: a discrete step takes the
    // sliver from x 0 to 6, and neither position touches the wall at 1.
    for (auto mode : {np::CollisionDetectionMode::ContinuousSpeculative, np::CollisionDetectionMode::Discrete}) {
        PhysicsScene scene;
        scene.physics.SetGravity(glm::vec3(0.0f));
        scene.Box("wall", {1, 0, 0}, {0.02f, 2, 2});
        auto& sliver = Ball(scene, {0, 0, 0}, 0.05f);
        sliver.SetCollisionDetectionMode(mode);
        sliver.SetVelocity({300, 0, 0});  // 6 units a step against a wall 0.02 thick
        scene.Steps(5);
        if (mode == np::CollisionDetectionMode::Discrete) {
            EXPECT_GT(sliver.transform().position().x, 1.0f) << "without it the sliver tunnels through";
        } else {
            EXPECT_LT(sliver.transform().position().x, 1.0f);
        }
    }
}

TEST(PhysicsBodies, ABodyAddedAtRunTimeTakesOverTheObjectsColliders) {
    // The cutter's sliver: a static piece gets a body, goes to layer 2 and is flung away.
    PhysicsScene scene;
    auto& piece = *scene.Object("sliver", {0, 5, 0}).AddComponent<np::MeshCollider>(np::testing::CubeMesh(0.1f), true);
    np::RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(np::Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider(), &piece);
    EXPECT_EQ(piece.attachedBody(), nullptr);
    auto& body = *piece.gameObject().GetOrAddComponent<Rigidbody>();
    piece.gameObject().SetLayer(2);
    body.SetFreezeRotation(true);
    body.SetDrag(0.5f);
    body.SetCollisionDetectionMode(np::CollisionDetectionMode::ContinuousSpeculative);
    body.AddForce({3, 3, 0}, ForceMode::Impulse);
    EXPECT_EQ(piece.attachedBody(), &body);
    EXPECT_FALSE(scene.physics.Raycast(np::Ray({0, 10, 0}, {0, -1, 0}), hit)) << "layer 2 is out of default rays";
    scene.Steps(10);
    EXPECT_GT(piece.transform().position().x, 0.3f);
    // The piece has been flung away, so the ray is aimed from 5 above its present position, and it
    // needs all layers because the piece is on layer 2.
    ASSERT_TRUE(scene.physics.Raycast(np::Ray(piece.transform().position() + glm::vec3(0, 5, 0), {0, -1, 0}), hit, 10,
                                      np::kAllLayers));
    EXPECT_EQ(hit.rigidbody(), &body);
    // Without the body again it stays where it was and stops moving.
    scene.engine.Destroy(&body);
    // The position is read after the body is gone; a piece still moved by leftover velocity or
    // gravity would differ ten steps later.
    const glm::vec3 at = piece.transform().position();
    scene.Steps(10);
    EXPECT_EQ(piece.transform().position(), at);
}

TEST(PhysicsBodies, RestingBodiesSleepAndWakeWhenTheirSupportGoes) {
    // The three ways are disabling the floor, moving it and destroying it. A sleeping body is not
    // moved until something wakes it, so a way that failed to wake it would leave the ball hanging
    // near y 0.5.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        PhysicsScene scene;
        auto& floor = scene.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        auto& body = Ball(scene, {0, 0.6f, 0});
        scene.Steps(200);
        ASSERT_TRUE(body.IsSleeping()) << "four seconds at rest";
        switch (way) {
            case 0: floor.SetEnabled(false); break;
            case 1: floor.transform().SetPosition({0, -3, 0}); break;
            case 2: scene.engine.Destroy(&floor.gameObject()); break;
        }
        scene.Steps(20);
        EXPECT_FALSE(body.IsSleeping());
        // Twenty steps of free fall from rest are about 0.82 units, which takes the ball from y
        // 0.5 to about -0.32, well below the limit.
        EXPECT_LT(body.transform().position().y, 0.3f);
    }
}

TEST(PhysicsBodies, ChildObjectsAndBodiesWithoutColliders) {
    PhysicsScene scene;
    auto& parent = scene.Object("hand", {10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
                                glm::vec3(2.0f));
    auto& child = scene.Object("drop");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({0, 10, 0});
    child.AddComponent<np::SphereCollider>(0.1f);
    auto& body = *child.AddComponent<Rigidbody>();
    auto& bare = *scene.Object("bare", {0, 50, 0}).AddComponent<Rigidbody>();
    scene.Steps(20);
    EXPECT_NEAR(glm::distance(child.transform().position(), body.position()), 0.0f, 1e-4f);
    const float drop = 9.81f * kStep * kStep * 20 * 21 / 2.0f;
    // The parent's scale of 2 turns local y 10 into world y 20, but gravity acts in world units:
    // the drop is about 0.824, not twice that.
    EXPECT_NEAR(child.transform().position().y, 20.0f - drop, 1e-3f) << "parent scale 2 puts it at 20";
    EXPECT_NEAR(child.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(bare.transform().position().y, 50.0f - drop, 1e-3f) << "a body falls even with nothing to collide with";

    // Turning a kinematic body dynamic starts it from rest.
    auto& held = Ball(scene, {20, 5, 0});
    held.SetKinematic(true);
    // Moving 1 unit in a step of 0.02 seconds would be a speed of 50 if it counted as motion; none
    // of it may remain once the body turns dynamic.
    held.transform().SetPosition({20, 6, 0});
    scene.Steps(1);
    held.SetKinematic(false);
    EXPECT_EQ(held.velocity(), glm::vec3(0.0f));
    scene.Steps(1);
    EXPECT_NEAR(held.velocity().y, -9.81f * kStep, 1e-4f);
}

}  // namespace
