// Sphere and box sweeps, overlap spheres, and the rule that shapes touched at the start of a
// sweep are looked past.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics_scene.h"

namespace {

using np::RaycastHit;
using np::testing::PhysicsScene;

// Checks swept spheres, swept boxes and overlap spheres against distances worked out by hand from
// simple shapes. Tests that cover several shapes take builders from a table and give each one a
// new scene, so a single collider is in the way at a time. The other tests place several colliders
// in one scene and check which of them is reported, which depends on start overlap, layer mask,
// trigger setting and creation order. Vector comparisons go through one helper that checks each
// component against a tolerance and labels the failure.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Targets every sweep below runs against, all centred on the origin.
struct Target {
    const char* name;
    // Adds the one collider to a scene that is otherwise empty, so any hit must come from this
    // shape.
    std::function<void(PhysicsScene&)> build;
    float tolerance;  // exact shapes; convex hulls keep a thin collision margin
};

// Each shape reaches exactly 0.5 from the origin along both +y and +x, so one expected distance
// serves the whole table. The capsule lies along z to keep that true: its length runs from z -1 to
// 1, while its radius of 0.5 faces the sweeps.
const std::vector<Target>& UnitTargets() {
    static const std::vector<Target> targets = {
        {"box", [](PhysicsScene& s) { s.Box("t", {0, 0, 0}); }, 1e-4f},
        {"sphere", [](PhysicsScene& s) { s.Sphere("t", {0, 0, 0}, 0.5f); }, 1e-4f},
        {"capsule along z", [](PhysicsScene& s) { s.Object("t").AddComponent<np::CapsuleCollider>(0.5f, 2.0f, 2); },
         2e-3f},
        {"hollow mesh", [](PhysicsScene& s) { s.Object("t").AddComponent<np::MeshCollider>(np::testing::CubeMesh(0.5f)); },
         1e-4f},
        {"convex mesh",
         [](PhysicsScene& s) { s.Object("t").AddComponent<np::MeshCollider>(np::testing::CubeMesh(0.5f), true); },
         1e-2f},
    };
    return targets;
}

TEST(PhysicsSweep, SphereCastMeetsTheNearestFaceOfEachShape) {
    for (const Target& t : UnitTargets()) {
        SCOPED_TRACE(t.name);
        PhysicsScene scene;
        t.build(scene);
        RaycastHit hit;
        // The centre stops one radius above the top face: 5 - 0.5 - 0.25 = 4.25.
        ASSERT_TRUE(scene.physics.SphereCast({0, 5, 0}, 0.25f, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.distance, 4.25f, t.tolerance);
        ExpectVec(hit.point, {0, 0.5f, 0}, t.tolerance, "point");
        ExpectVec(hit.normal, {0, 1, 0}, 1e-3f, "normal");
        // A reach of 4.2 ends 0.05 short of contact, a gap wider than the loosest tolerance in the
        // table (0.01).
        EXPECT_FALSE(scene.physics.SphereCast({0, 5, 0}, 0.25f, {0, -1, 0}, hit, 4.2f));
        // At x 2 the sphere's near side is at 1.75, well clear of the target's 0.5.
        EXPECT_FALSE(scene.physics.SphereCast({2, 5, 0}, 0.25f, {0, -1, 0}, hit));
    }
}

TEST(PhysicsSweep, BoxCastMeetsTheNearestFaceOfEachShape) {
    for (const Target& t : UnitTargets()) {
        SCOPED_TRACE(t.name);
        PhysicsScene scene;
        t.build(scene);
        RaycastHit hit;
        // The vector holds half extents, so the leading face starts at 2.8 and travels 2.3 to
        // reach x 0.5.
        ASSERT_TRUE(scene.physics.BoxCast({3, 0, 0}, glm::vec3(0.2f), {-1, 0, 0}, hit));
        EXPECT_NEAR(hit.distance, 2.3f, t.tolerance);
        // Only x is compared: where two flat faces meet, the contact is an area, and y and z could
        // lie anywhere in it.
        EXPECT_NEAR(hit.point.x, 0.5f, t.tolerance);
        ExpectVec(hit.normal, {1, 0, 0}, 1e-3f, "normal");
        // Turned 45 degrees about y, the box leads with an edge.
        const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
        ASSERT_TRUE(scene.physics.BoxCast({3, 0, 0}, glm::vec3(0.2f), {-1, 0, 0}, hit, turned));
        // Half the diagonal of the turned box is 0.2 * sqrt(2), about 0.283, so it touches after
        // about 2.217 instead of 2.3. The reach of 2.0 in the next call therefore falls short.
        EXPECT_NEAR(hit.distance, 2.5f - 0.2f * std::sqrt(2.0f), t.tolerance);
        EXPECT_FALSE(scene.physics.BoxCast({3, 0, 0}, glm::vec3(0.2f), {-1, 0, 0}, hit, turned, 2.0f));
        EXPECT_FALSE(scene.physics.BoxCast({3, 2, 0}, glm::vec3(0.2f), {-1, 0, 0}, hit));
    }
}

// One sphere sweep straight down with its expected result; distance is the travel until contact,
// not a limit on the sweep.
struct EdgeCase {
    const char* name;
    std::function<void(PhysicsScene&)> build;
    glm::vec3 origin;
    float distance;
    glm::vec3 point;
    glm::vec3 normal;
};

TEST(PhysicsSweep, SphereCastGrazingAnEdgeTouchesTheEdge) {
    // The sphere's centre passes 0.1 outside the edge: it touches with its side, lower by
    // sqrt(r^2 - 0.1^2) than the face would have let it.
    const float rise = std::sqrt(0.25f * 0.25f - 0.1f * 0.1f);
    // The normal runs from the touched edge to the sphere's centre, (0.1, rise) / 0.25, or about
    // (0.4, 0.917). With rise about 0.229 the box edge is met after 4.271, where the face would
    // have stopped the sphere at 4.25. The capsule's height of 3 includes its caps, so its top is
    // at 1.5 and the sphere stops after 3.25.
    const std::vector<EdgeCase> cases = {
        {"box edge", [](PhysicsScene& s) { s.Box("t", {0, 0, 0}); }, {0.6f, 5, 0}, 5 - 0.5f - rise, {0.5f, 0.5f, 0},
         {0.4f, rise / 0.25f, 0}},
        {"mesh edge", [](PhysicsScene& s) { s.Object("t").AddComponent<np::MeshCollider>(np::testing::QuadMesh(1)); },
         {1.1f, 5, 0}, 5 - rise, {1, 0, 0}, {0.4f, rise / 0.25f, 0}},
        {"capsule cap", [](PhysicsScene& s) { s.Object("t").AddComponent<np::CapsuleCollider>(0.5f, 3.0f); },
         {0, 5, 0}, 5 - 1.5f - 0.25f, {0, 1.5f, 0}, {0, 1, 0}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        c.build(scene);
        RaycastHit hit;
        ASSERT_TRUE(scene.physics.SphereCast(c.origin, 0.25f, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectVec(hit.point, c.point, 1e-4f, "point");
        ExpectVec(hit.normal, c.normal, 1e-4f, "normal");
    }
}

TEST(PhysicsSweep, ShapesTouchedAtTheStartAreLookedPast) {
    // A tool's sweep starts inside its own collider and must find the nail beyond it.
    PhysicsScene scene;
    // Half extents are 0.3, 0.8 and 0.15, so the box swept below, at 0.2, 0.7 and 0.05, starts
    // wholly inside the tool.
    auto& tool = scene.Box("tool", {0, 0, 0}, {0.6f, 1.6f, 0.3f});
    auto& nail = *scene.Object("nail", {0, 0, 0.6f}).AddComponent<np::MeshCollider>(np::testing::CubeMesh(0.1f));
    const glm::vec3 centre = tool.bounds().center;
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.BoxCast(centre, {0.2f, 0.7f, 0.05f}, {0, 0, 1}, hit, glm::quat(1, 0, 0, 0), 0.5f));
    EXPECT_EQ(hit.collider(), &nail);
    // The nail's near face is at z 0.6 - 0.1 = 0.5, and the swept box leads by 0.05, which leaves
    // 0.45, just inside the reach of 0.5.
    EXPECT_NEAR(hit.distance, 0.45f, 1e-4f);
    ExpectVec(hit.normal, {0, 0, -1}, 1e-4f, "normal");
    ASSERT_TRUE(scene.physics.SphereCast(centre, 0.1f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider(), &nail);
    // The same face at 0.5, less the radius of 0.1.
    EXPECT_NEAR(hit.distance, 0.4f, 1e-4f);

    // Touching counts as overlapping; so does a mesh whose surface cuts through the box.
    scene.Box("touching", {0, 0, -1.0f}, glm::vec3(1.0f));
    // The swept box spans z -0.5 to -0.1. It shares the plane z -0.5 with "touching" and also
    // overlaps the tool, so both are looked past and nothing is left to hit.
    EXPECT_FALSE(scene.physics.BoxCast({0, 0, -0.3f}, glm::vec3(0.2f), {0, 0, -1}, hit));
    scene.Object("floor", {0, -0.1f, 5}).AddComponent<np::MeshCollider>(np::testing::QuadMesh(1));
    scene.Box("beyond", {0, 0, 8}, glm::vec3(1.0f));
    // The floor lies at y -0.1, inside the box's range of -0.2 to 0.2, and is cut at the start.
    // The first shape that counts is "beyond", with its face at z 7.5.
    ASSERT_TRUE(scene.physics.BoxCast({0, 0, 4.5f}, glm::vec3(0.2f), {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "beyond");
}

TEST(PhysicsSweep, OnlyTouchingCountsAsAStartOverlap) {
    // A nail a hair's breadth in front of the tool is met at that distance, not taken for one the
    // tool already touches and looked past.
    for (const Target& t : UnitTargets()) {
        if (t.tolerance > 1e-4f) continue;  // the margins of Bullet's shapes blur a gap this small
        // 0.7 is the target's 0.5 plus the 0.2 of the box or sphere, so each gap is the exact
        // distance to travel. The smallest, 0.00005, is still five times the tolerance of 1e-5,
        // which keeps it distinct from a hit at zero.
        for (float gap : {0.01f, 0.0005f, 0.00005f}) {
            SCOPED_TRACE(std::string(t.name) + ", gap " + std::to_string(gap));
            PhysicsScene scene;
            t.build(scene);
            RaycastHit hit;
            ASSERT_TRUE(scene.physics.BoxCast({0, 0.7f + gap, 0}, glm::vec3(0.2f), {0, -1, 0}, hit,
                                              glm::quat(1, 0, 0, 0), 0.5f));
            EXPECT_NEAR(hit.distance, gap, 1e-5f);
            ASSERT_TRUE(scene.physics.SphereCast({0, 0.7f + gap, 0}, 0.2f, {0, -1, 0}, hit, 0.5f));
            EXPECT_NEAR(hit.distance, gap, 1e-5f);
        }
    }
}

TEST(PhysicsSweep, SweepsFollowMasksTriggersAndBadInput) {
    PhysicsScene scene;
    // The near faces of the three boxes are at z 1.5, 3.5 and 5.5, so the hit tells which of them
    // the query let through.
    auto& trigger = scene.Box("trigger", {0, 0, 2});
    trigger.SetTrigger(true);
    auto& ignored = scene.Box("ignored", {0, 0, 4});
    ignored.gameObject().SetLayer(2);
    auto& solid = scene.Box("solid", {0, 0, 6});
    using Q = np::QueryTriggerInteraction;
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider(), &trigger);
    // Two filters act here: Ignore drops the trigger, and the default layers leave out layer 2,
    // which leaves the farthest box. With kAllLayers in the next call, the box on layer 2 comes
    // back into play.
    ASSERT_TRUE(scene.physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 100, np::kDefaultRaycastLayers, Q::Ignore));
    EXPECT_EQ(hit.collider(), &solid);
    ASSERT_TRUE(scene.physics.BoxCast({0, 0, 0}, glm::vec3(0.2f), {0, 0, 1}, hit, glm::quat(1, 0, 0, 0), 100,
                                      np::kAllLayers, Q::Ignore));
    EXPECT_EQ(hit.collider(), &ignored);
    // A zero radius is a ray; a zero direction or a negative reach finds nothing.
    ASSERT_TRUE(scene.physics.SphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, hit));
    // With no radius to subtract, the distance is that of the trigger's face: 2 - 0.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_FALSE(scene.physics.SphereCast({0, 0, 0}, 0.2f, {0, 0, 0}, hit));
    EXPECT_FALSE(scene.physics.BoxCast({0, 0, 0}, glm::vec3(0.2f), {0, 0, 0}, hit));
    EXPECT_FALSE(scene.physics.BoxCast({0, 0, 0}, glm::vec3(0.2f), {0, 0, 1}, hit, glm::quat(1, 0, 0, 0), -1.0f));
}

TEST(PhysicsSweep, OverlapSphereListsTouchedCollidersInEnableOrder) {
    PhysicsScene scene;
    auto& box = scene.Box("box", {2, 0, 0});                       // surface at x 1.5
    auto& ball = scene.Sphere("ball", {-2, 0, 0}, 0.5f);            // surface at x -1.5
    auto& capsule = *scene.Object("capsule", {0, 0, 2}).AddComponent<np::CapsuleCollider>(0.5f, 3.0f);
    auto& quad = *scene.Object("quad", {0, -1.2f, 0}).AddComponent<np::MeshCollider>(np::testing::QuadMesh(3));
    auto& hollow = *scene.Object("hollow", {0, 0, -6}).AddComponent<np::MeshCollider>(np::testing::CubeMesh(2));
    auto& solid = *scene.Object("solid", {6, 0, 0}).AddComponent<np::MeshCollider>(np::testing::CubeMesh(2), true);
    scene.Box("far", {0, 20, 0});

    // Joins the names in the order the query returns them, each followed by a space, so one string
    // comparison checks both membership and order.
    auto names = [&](const glm::vec3& centre, float radius) {
        std::string out;
        for (np::Collider* c : scene.physics.OverlapSphere(centre, radius, np::kAllLayers)) {
            out += c->gameObject().name() + " ";
        }
        return out;
    };
    EXPECT_EQ(names({0, 0, 0}, 1.0f), "");
    // Box, ball and capsule are 1.5 from the origin and the quad 1.2. The quad is nearest yet
    // comes last, as it was created last, so the list is not sorted by distance.
    EXPECT_EQ(names({0, 0, 0}, 1.55f), "box ball capsule quad ");
    EXPECT_EQ(names({0, 0, 0}, 1.25f), "quad ");
    EXPECT_EQ(names({0, 0, -6}, 1.0f), "") << "inside a hollow mesh there is no surface to touch";
    EXPECT_EQ(names({6, 0, 0}, 0.5f), "solid ") << "a convex mesh is solid";
    box.gameObject().SetLayer(2);
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 0}, 1.55f).size(), 3u) << "default mask leaves out layer 2";
    np::Collider* buffer[2] = {nullptr, nullptr};
    // Four colliders touch the sphere but the buffer holds two: the query stops at the capacity,
    // returns the number written and keeps the first two in order.
    EXPECT_EQ(scene.physics.OverlapSphereNonAlloc({0, 0, 0}, 1.55f, buffer, 2, np::kAllLayers), 2);
    EXPECT_EQ(buffer[0], &box);
    EXPECT_EQ(buffer[1], &ball);
    // This sphere is wholly inside the ball and never meets its surface, yet it counts, because a
    // sphere collider is solid.
    EXPECT_TRUE(scene.physics.CheckSphere({-2, 0, 0}, 0.1f));
    EXPECT_FALSE(scene.physics.CheckSphere({0, 10, 0}, 0.1f));
    (void)capsule;
    (void)quad;
    (void)hollow;
    (void)solid;
}

}  // namespace
