// Rays against every collider shape, layer masks, triggers, and the multi-hit buffer order.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/physics_scene.h"
#include "platform/render/mesh_filter.h"

namespace {

using np::Ray;
using np::RaycastHit;
using np::testing::PhysicsScene;

// Checks what ray queries report in small scenes whose answers can be worked out by hand: whether
// there is a hit, where, at what distance and on which collider. The first test runs a table of
// single-collider scenes through one loop; the others build a scene, often change it, and query
// again. Where the fields of a hit are read, an ASSERT on the query usually comes first, so that a
// miss ends the test before stale fields are compared.
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// One row of the shape table. Rows that expect a miss stop after hits and leave the last three
// fields at zero; the loop moves on after a miss, so those zeros are not compared.
struct RayCase {
    const char* name;
    std::function<void(PhysicsScene&)> build;
    Ray ray;
    float maxDistance;
    bool hits;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

TEST(PhysicsRaycast, FirstHitOnEveryShape) {
    const float inf = np::PhysicsWorld::kInfinity;
    // The slab is 0.2 thick, so its top face lies 0.1 from the centre along a normal tilted by 30
    // degrees. Going straight up from the centre meets that face at 0.1 / cos 30, about 0.1155, so
    // the ray from y 5 travels about 4.8845.
    const float tilt = 0.1f / std::cos(glm::radians(30.0f));  // where x = 0 meets the tilted top face
    // Reach is inclusive: 4.5 hits a face 4.5 away, 4.4 does not. A ray that starts inside a shape
    // finds nothing. Capsule height includes the caps: radius 0.5 and height 3 put the upper cap's
    // centre at y 1, so a ray at y 1.4 passes 0.4 above it, meets the cap at x 0.3 (0.3, 0.4 and
    // 0.5 form a right triangle) and gets the normal (0.6, 0.8, 0).
    const std::vector<RayCase> cases = {
        {"box top", [](PhysicsScene& s) { s.Box("b", {0, 0, 0}, {2, 1, 2}); }, Ray({0, 5, 0}, {0, -1, 0}), inf, true,
         {0, 0.5f, 0}, {0, 1, 0}, 4.5f},
        {"box side", [](PhysicsScene& s) { s.Box("b", {0, 0, 0}, {2, 1, 2}); }, Ray({-5, 0.25f, 0}, {1, 0, 0}), inf,
         true, {-1, 0.25f, 0}, {-1, 0, 0}, 4.0f},
        {"box with centre offset on a scaled object",
         [](PhysicsScene& s) {
             // Scale 2 on x widens the box to x 1 to 3, and the centre offset lifts its top to y
             // 1.5. The ray at x 2.9 would miss an unscaled box, which ends at 2.5.
             s.Object("b", {2, 0, 0}, glm::quat(1, 0, 0, 0), {2, 1, 1})
                 .AddComponent<np::BoxCollider>(glm::vec3(0, 1, 0), glm::vec3(1));
         },
         Ray({2.9f, 5, 0}, {0, -1, 0}), inf, true, {2.9f, 1.5f, 0}, {0, 1, 0}, 3.5f},
        {"tilted box",
         [](PhysicsScene& s) { s.Object("b", {0, 0, 0}, AboutZ(30)).AddComponent<np::BoxCollider>(glm::vec3(0), glm::vec3(2, 0.2f, 2)); },
         Ray({0, 5, 0}, {0, -1, 0}), inf, true, {0, tilt, 0}, {-0.5f, std::sqrt(3.0f) / 2, 0}, 5 - tilt},
        {"box out of reach", [](PhysicsScene& s) { s.Box("b", {0, 0, 0}); }, Ray({0, 5, 0}, {0, -1, 0}), 4.4f, false},
        {"box exactly at reach", [](PhysicsScene& s) { s.Box("b", {0, 0, 0}); }, Ray({0, 5, 0}, {0, -1, 0}), 4.5f,
         true, {0, 0.5f, 0}, {0, 1, 0}, 4.5f},
        {"box from inside", [](PhysicsScene& s) { s.Box("b", {0, 0, 0}, {4, 4, 4}); }, Ray({0, 0, 0}, {0, 1, 0}), inf,
         false},
        {"box behind the ray", [](PhysicsScene& s) { s.Box("b", {0, 0, 0}); }, Ray({0, 5, 0}, {0, 1, 0}), inf, false},
        {"sphere", [](PhysicsScene& s) { s.Sphere("s", {0, 0, 5}, 1.0f); }, Ray({0, 0, 0}, {0, 0, 1}), inf, true,
         {0, 0, 4}, {0, 0, -1}, 4.0f},
        {"sphere scaled by its largest axis",
         [](PhysicsScene& s) {
             // The largest scale is 3, so the radius becomes 0.5 * 3 = 1.5 in all directions.
             // Using the z scale for this z ray would give a radius of 1 and a distance of 9.
             s.Object("s", {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 3, 2}).AddComponent<np::SphereCollider>(0.5f);
         },
         Ray({0, 0, -10}, {0, 0, 1}), inf, true, {0, 0, -1.5f}, {0, 0, -1}, 8.5f},
        {"sphere from inside", [](PhysicsScene& s) { s.Sphere("s", {0, 0, 0}, 1.0f); }, Ray({0.2f, 0, 0}, {1, 0, 0}),
         inf, false},
        {"capsule side", [](PhysicsScene& s) { s.Object("c").AddComponent<np::CapsuleCollider>(0.5f, 3.0f); },
         Ray({5, 1, 0}, {-1, 0, 0}), inf, true, {0.5f, 1, 0}, {1, 0, 0}, 4.5f},
        {"capsule cap", [](PhysicsScene& s) { s.Object("c").AddComponent<np::CapsuleCollider>(0.5f, 3.0f); },
         Ray({5, 1.4f, 0}, {-1, 0, 0}), inf, true, {0.3f, 1.4f, 0}, {0.6f, 0.8f, 0}, 4.7f},
        {"capsule top", [](PhysicsScene& s) { s.Object("c").AddComponent<np::CapsuleCollider>(0.5f, 3.0f); },
         Ray({0, 5, 0}, {0, -1, 0}), inf, true, {0, 1.5f, 0}, {0, 1, 0}, 3.5f},
        {"capsule along x", [](PhysicsScene& s) { s.Object("c").AddComponent<np::CapsuleCollider>(0.5f, 2.0f, 0); },
         Ray({5, 0, 0}, {-1, 0, 0}), inf, true, {1, 0, 0}, {1, 0, 0}, 4.0f},
        {"mesh cube", [](PhysicsScene& s) { s.Object("m").AddComponent<np::MeshCollider>(np::testing::CubeMesh(1)); },
         Ray({0.3f, 0.2f, -5}, {0, 0, 1}), inf, true, {0.3f, 0.2f, -1}, {0, 0, -1}, 4.0f},
        {"scaled mesh quad",
         [](PhysicsScene& s) {
             s.Object("m", {0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 1, 2})
                 .AddComponent<np::MeshCollider>(np::testing::QuadMesh(1));
         },
         Ray({1.5f, 3, 1.5f}, {0, -1, 0}), inf, true, {1.5f, 0, 1.5f}, {0, 1, 0}, 3.0f},
        {"mesh quad from behind",
         [](PhysicsScene& s) { s.Object("m").AddComponent<np::MeshCollider>(np::testing::QuadMesh(1)); },
         Ray({0, -3, 0}, {0, 1, 0}), inf, false},
        {"hollow mesh from inside sees no wall",
         [](PhysicsScene& s) { s.Object("m").AddComponent<np::MeshCollider>(np::testing::CubeMesh(1)); },
         Ray({0, 0, 0}, {1, 0, 0}), inf, false},
        {"mesh mirrored by a negative scale keeps its front",
         [](PhysicsScene& s) {
             // A negative scale on one axis reverses the winding of the triangles in world space.
             // The quad must still be hit from above with an upward normal, so the facing test has
             // to allow for the sign of the scale.
             s.Object("m", {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1})
                 .AddComponent<np::MeshCollider>(np::testing::QuadMesh(1));
         },
         Ray({0.5f, 2, 0}, {0, -1, 0}), inf, true, {0.5f, 0, 0}, {0, 1, 0}, 2.0f},
        {"convex mesh",
         [](PhysicsScene& s) { s.Object("m").AddComponent<np::MeshCollider>(np::testing::CubeMesh(1), true); },
         Ray({0, 5, 0}, {0, -1, 0}), inf, true, {0, 1, 0}, {0, 1, 0}, 4.0f},
        {"convex mesh from inside",
         [](PhysicsScene& s) { s.Object("m").AddComponent<np::MeshCollider>(np::testing::CubeMesh(1), true); },
         Ray({0, 0, 0}, {0, -1, 0}), inf, false},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        c.build(scene);
        RaycastHit hit;
        const bool hits = scene.physics.Raycast(c.ray, hit, c.maxDistance);
        ASSERT_EQ(hits, c.hits);
        if (!hits) continue;
        ExpectVec(hit.point, c.point, 1e-4f, "point");
        ExpectVec(hit.normal, c.normal, 1e-4f, "normal");
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ASSERT_NE(hit.collider(), nullptr);
        EXPECT_EQ(hit.gameObject(), &hit.collider()->gameObject());
    }
}

TEST(PhysicsRaycast, MeshHitsNameTheTriangleAndWhereOnIt) {
    PhysicsScene scene;
    scene.Object("m").AddComponent<np::MeshCollider>(np::testing::QuadMesh(1));
    RaycastHit hit;
    // Triangle 0 is (-1,-1) (-1,1) (1,1) in x, z; (-0.5, 0.5) lies in it.
    ASSERT_TRUE(scene.physics.Raycast(Ray({-0.5f, 1, 0.5f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    // The weights follow the order of the triangle's vertices. For x -0.5, z 0.5 they are 0.25,
    // 0.5 and 0.25: x gives -0.25 - 0.5 + 0.25 = -0.5 and z gives -0.25 + 0.5 + 0.25 = 0.5.
    const glm::vec3 w = hit.barycentricCoordinate;
    ExpectVec(w.x * glm::vec3(-1, 0, -1) + w.y * glm::vec3(-1, 0, 1) + w.z * glm::vec3(1, 0, 1), hit.point, 1e-5f,
              "barycentric");
    ASSERT_TRUE(scene.physics.Raycast(Ray({0.5f, 1, -0.5f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.triangleIndex, 1);
}

TEST(PhysicsRaycast, NearestOfSeveralAndFarOriginsStayPrecise) {
    PhysicsScene scene;
    scene.Box("far", {0, 0, 10});
    auto& nearBox = scene.Box("near", {0, 0, 3});
    scene.Box("middle", {0, 0, 6});
    RaycastHit hit;
    // A reach of 5010 covers the front faces of all three boxes, the farthest at 5009.5, so
    // distance has to decide, not reach or order of creation.
    ASSERT_TRUE(scene.physics.Raycast(Ray({0, 0, -5000}, {0, 0, 1}), hit, 5000 + 10));
    EXPECT_EQ(hit.collider(), &nearBox);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    // Neighbouring floats near 5000 are about 0.0005 apart, so the tolerance allows roughly two
    // such steps of error.
    EXPECT_NEAR(hit.distance, 5002.5f, 1e-3f);
}

TEST(PhysicsRaycast, LayerMasksAndTheDefaultMask) {
    PhysicsScene scene;
    auto& sliver = scene.Box("sliver", {0, 0, 2});
    sliver.gameObject().SetLayer(2);
    auto& nail = scene.Box("nail", {0, 0, 5});
    nail.gameObject().SetLayer(8);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    EXPECT_EQ(hit.collider(), &nail) << "layer 2 is left out of default queries";
    ASSERT_TRUE(scene.physics.Raycast(ray, hit, 100, np::kAllLayers));
    EXPECT_EQ(hit.collider(), &sliver);
    EXPECT_FALSE(scene.physics.Raycast(ray, hit, 100, np::LayerMask::Of(5)));
    // A layer change counts at once.
    nail.gameObject().SetLayer(5);
    ASSERT_TRUE(scene.physics.Raycast(ray, hit, 100, np::LayerMask::Of(5)));
    EXPECT_EQ(hit.collider(), &nail);
    // Collider::Raycast looks at that collider alone, whatever its layer.
    ASSERT_TRUE(sliver.Raycast(ray, hit, 100));
    EXPECT_EQ(hit.collider(), &sliver);
    // The ray starts at z 4, past the sliver's back face at 2.5. The nail is still ahead of it,
    // but this call does not consider other colliders.
    EXPECT_FALSE(sliver.Raycast(Ray({0, 0, 4}, {0, 0, 1}), hit, 100));
}

TEST(PhysicsRaycast, TriggersAreSeenUnlessTheQueryOrTheWorldSaysNo) {
    PhysicsScene scene;
    auto& trigger = scene.Box("trigger", {0, 0, 2});
    trigger.SetTrigger(true);
    auto& solid = scene.Box("solid", {0, 0, 5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    using Q = np::QueryTriggerInteraction;
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    EXPECT_EQ(hit.collider(), &trigger);
    ASSERT_TRUE(scene.physics.Raycast(ray, hit, 100, np::kDefaultRaycastLayers, Q::Ignore));
    EXPECT_EQ(hit.collider(), &solid);
    // The world setting decides for queries that name no trigger rule; the explicit Collide below
    // still overrides it.
    scene.physics.SetQueriesHitTriggers(false);
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    EXPECT_EQ(hit.collider(), &solid);
    ASSERT_TRUE(scene.physics.Raycast(ray, hit, 100, np::kDefaultRaycastLayers, Q::Collide));
    EXPECT_EQ(hit.collider(), &trigger);
}

TEST(PhysicsRaycast, MultiHitBufferKeepsEnableOrderNotDistance) {
    PhysicsScene scene;
    // Enabled far to near and out of order: 9, 3, 7, 1, 5, 11.
    std::vector<np::BoxCollider*> boxes;
    for (float z : {9.0f, 3.0f, 7.0f, 1.0f, 5.0f, 11.0f}) boxes.push_back(&scene.Box("b", {0, 0, z}));
    boxes[2]->gameObject().SetLayer(2);  // left out by the default mask
    const Ray ray({0, 0, -1}, {0, 0, 1});
    RaycastHit buffer[4];
    // Five boxes pass the mask but the buffer holds four. It gets the first four in enable order,
    // at z 9, 3, 1 and 5, and the one at 11 is dropped.
    ASSERT_EQ(scene.physics.RaycastNonAlloc(ray, buffer, 4), 4);
    const np::BoxCollider* expected[4] = {boxes[0], boxes[1], boxes[3], boxes[4]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buffer[i].collider(), expected[i]) << "entry " << i;
        EXPECT_NEAR(buffer[i].distance, expected[i]->transform().position().z - 0.5f + 1.0f, 1e-4f);
    }
    // The first entry is not the nearest hit: that is the point of the order.
    RaycastHit nearest;
    ASSERT_TRUE(scene.physics.Raycast(ray, nearest));
    EXPECT_NE(buffer[0].collider(), nearest.collider());

    // Disabling and enabling again keeps a collider's place.
    boxes[0]->SetEnabled(false);
    ASSERT_EQ(scene.physics.RaycastNonAlloc(ray, buffer, 4), 4);
    EXPECT_EQ(buffer[0].collider(), boxes[1]);
    boxes[0]->SetEnabled(true);
    ASSERT_EQ(scene.physics.RaycastNonAlloc(ray, buffer, 4), 4);
    // An order rebuilt from the latest enabling would put this box at the end, where the full
    // buffer would leave it out.
    EXPECT_EQ(buffer[0].collider(), boxes[0]);

    // A bigger buffer gets every hit and keeps the rest as it was.
    RaycastHit big[8];
    // Entry 6 is the first one past the six expected hits; the marker shows whether the call
    // writes beyond its count.
    big[6].distance = -7.0f;
    ASSERT_EQ(scene.physics.RaycastNonAlloc(ray, big, 8, 100, np::kAllLayers), 6);
    EXPECT_EQ(big[2].collider(), boxes[2]);
    EXPECT_EQ(big[6].distance, -7.0f);
    EXPECT_EQ(scene.physics.RaycastNonAlloc(ray, big, 0), 0);
    EXPECT_EQ(scene.physics.RaycastAll(ray, 4.0f).size(), 2u);  // the boxes at z 1 and 3
}

// No simulation step runs in this test, so each change has to reach the next query on its own.
// Shapes kept from an earlier query would give stale distances.
TEST(PhysicsRaycast, QueriesSeeChangesBeforeAnyStep) {
    PhysicsScene scene;
    auto& box = scene.Box("box", {0, 0, 5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    box.transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
    box.SetSize({1, 1, 3});
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
    // Scale multiplies size: the depth becomes 3 * 2 = 6, half of it is 3, and the face is at 8 -
    // 3 = 5.
    box.transform().SetLocalScale({1, 1, 2});
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    box.SetEnabled(false);
    EXPECT_FALSE(scene.physics.Raycast(ray, hit));
    box.SetEnabled(true);
    box.gameObject().SetActive(false);
    EXPECT_FALSE(scene.physics.Raycast(ray, hit));
    box.gameObject().SetActive(true);
    ASSERT_TRUE(scene.physics.Raycast(ray, hit));
    scene.engine.Destroy(&box.gameObject());
    EXPECT_FALSE(scene.physics.Raycast(ray, hit));
    EXPECT_FALSE(hit.collider()) << "a stored hit reads as none once its collider is destroyed";
}

TEST(PhysicsRaycast, CollidersEnabledBeforeTheWorldJoinItAndLeaveWithIt) {
    np::Engine engine;
    auto& object = engine.CreateObject("early");
    auto& box = *object.AddComponent<np::BoxCollider>();
    EXPECT_EQ(np::PhysicsWorld::Find(engine), nullptr);
    EXPECT_THROW(np::PhysicsWorld::Of(engine), std::logic_error);
    {
        // The world must pick up a collider that was enabled before it was built. The block ends
        // the world while the collider still exists.
        np::PhysicsWorld world(engine);
        EXPECT_EQ(&np::PhysicsWorld::Of(engine), &world);
        EXPECT_EQ(world.colliderCount(), 1);
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
        EXPECT_EQ(hit.collider(), &box);
    }
    // The world is gone; the collider lives on and can be switched off without it.
    RaycastHit hit;
    // The same ray hit this box at distance 4.5 while the world existed, so the reach of 10 is not
    // what makes it miss.
    EXPECT_FALSE(box.Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit, 10));
    box.SetEnabled(false);
    engine.Destroy(&object);
}

TEST(PhysicsRaycast, BadRaysFindNothing) {
    PhysicsScene scene;
    scene.Box("box", {0, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(scene.physics.Raycast(Ray({0, 5, 0}, {0, 0, 0}), hit));
    EXPECT_FALSE(scene.physics.Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit, -1.0f));
    // Comparisons with NaN are false, so a check such as reach < 0 does not catch it.
    EXPECT_FALSE(scene.physics.Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit, std::nanf("")));
    EXPECT_FALSE(scene.physics.Raycast(Ray({std::nanf(""), 5, 0}, {0, -1, 0}), hit));
    RaycastHit line;
    ASSERT_TRUE(scene.physics.Linecast({0, 5, 0}, {0, -5, 0}, line));
    EXPECT_NEAR(line.point.y, 0.5f, 1e-5f);
    EXPECT_FALSE(scene.physics.Linecast({0, 5, 0}, {0, 1, 0}, line));
    EXPECT_FALSE(scene.physics.Linecast({0, 5, 0}, {0, 5, 0}, line));
}

TEST(PhysicsRaycast, CollidersReportTheirWorldBounds) {
    PhysicsScene scene;
    // The local centre offset 0.5 becomes 1 after the x scale of 2 and then points along world -z,
    // which moves the centre from z 3 to 2. The sizes swap too: local x 1 * 2 gives world depth 2,
    // and local z 3 gives world width 3.
    auto& box = *scene.Object("box", {1, 2, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {2, 1, 1})
                     .AddComponent<np::BoxCollider>(glm::vec3(0.5f, 0, 0), glm::vec3(1, 2, 3));
    // Local x (scaled by 2) turns into world -z; local z into world x.
    const np::Bounds b = box.bounds();
    ExpectVec(b.center, {1, 2, 2}, 1e-5f, "box centre");
    ExpectVec(b.size(), {3, 2, 2}, 1e-5f, "box size");
    // The bounds end at x 2.5, y 3 and, on the low side, z 1, so this point is 0.1 inside on three
    // sides.
    EXPECT_TRUE(b.Contains({2.4f, 2.9f, 1.1f}));

    auto& sphere = *scene.Object("s", {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 2, 1}).AddComponent<np::SphereCollider>(0.5f);
    ExpectVec(sphere.bounds().size(), {2, 2, 2}, 1e-5f, "sphere size");

    auto& capsule = *scene.Object("c").AddComponent<np::CapsuleCollider>(0.25f, 2.0f, 2);
    ExpectVec(capsule.bounds().size(), {0.5f, 0.5f, 2}, 1e-5f, "capsule size");

    auto& object = scene.Object("m", {0, 1, 0});
    object.AddComponent<np::MeshFilter>(np::testing::QuadMesh(2));
    auto& mesh = *object.AddComponent<np::MeshCollider>();  // takes the filter's mesh
    ASSERT_TRUE(mesh.sharedMesh());
    ExpectVec(mesh.bounds().size(), {4, 0, 4}, 1e-5f, "mesh size");
    ExpectVec(mesh.bounds().center, {0, 1, 0}, 1e-5f, "mesh centre");
}

}  // namespace
