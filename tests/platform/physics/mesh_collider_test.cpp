// Mesh colliders following their mesh: vertex edits, re-assignment, topology changes, scale.

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics_scene.h"

namespace {

using np::Ray;
using np::RaycastHit;
using np::testing::PhysicsScene;

// Moves the vertices and leaves the triangle list alone, so a collider on this mesh can follow
// with a refit. The vertices are edited in a copy and take effect through SetVertices.
void Lift(np::Mesh& mesh, float dy) {
    std::vector<glm::vec3> v = mesh.vertices();
    for (glm::vec3& p : v) p.y += dy;
    mesh.SetVertices(v);
}

TEST(PhysicsMeshCollider, RaysFollowAVertexEditAfterReassignment) {
    PhysicsScene scene;
    auto mesh = np::testing::QuadMesh(1);
    auto& collider = *scene.Object("nail").AddComponent<np::MeshCollider>(mesh);
    // Comes down on the diagonal shared by the quad's two triangles, so the hit must not be lost
    // on the edge between them.
    const Ray down({0.5f, 3, 0.5f}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_EQ(collider.cookStats().rebuilds, 1);

    // The deformer's way: edit the vertices, clear the collider's mesh, give it back.
    Lift(*mesh, 1.0f);
    collider.SetMesh(nullptr);
    EXPECT_FALSE(scene.physics.Raycast(down, hit)) << "an emptied collider hits nothing";
    collider.SetMesh(mesh);
    ASSERT_TRUE(scene.physics.Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    // Clearing the mesh does not cost a new build: the same topology coming back counts as one
    // refit, and the rebuild count stays at the first build.
    EXPECT_EQ(collider.cookStats().rebuilds, 1);
    EXPECT_EQ(collider.cookStats().refits, 1);

    // Pull one corner in: a ray over the part that is gone misses, one over the rest still hits.
    std::vector<glm::vec3> v = mesh->vertices();
    // The height is 1 because the mesh has already been lifted. Both triangles use this corner, so
    // the area near (0.9, 0.9) is uncovered while the opposite corner stays in place.
    v[2] = {0, 1, 0};  // corner (1, 1) moves to the middle
    mesh->SetVertices(v);
    collider.SetMesh(mesh);
    EXPECT_FALSE(scene.physics.Raycast(Ray({0.9f, 3, 0.9f}, {0, -1, 0}), hit));
    EXPECT_TRUE(scene.physics.Raycast(Ray({-0.9f, 3, -0.9f}, {0, -1, 0}), hit));
    EXPECT_EQ(collider.cookStats().refits, 2);
    EXPECT_EQ(collider.cookStats().rebuilds, 1);

    // Even without re-assignment an edit shows at the next query.
    Lift(*mesh, 1.0f);
    // Two lifts of 1 put the surface at y = 2. No SetMesh call came in between, so the query
    // itself has to notice the edit, and it adds the third refit.
    ASSERT_TRUE(scene.physics.Raycast(Ray({-0.9f, 5, -0.9f}, {0, -1, 0}), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
    EXPECT_EQ(collider.cookStats().refits, 3);
}

TEST(PhysicsMeshCollider, NewTrianglesRebuildAndUntouchedMeshesCostNothing) {
    PhysicsScene scene;
    auto mesh = np::testing::QuadMesh(1);
    auto& collider = *scene.Object("nail").AddComponent<np::MeshCollider>(mesh);
    RaycastHit hit;
    // At x = 0.5, z = -0.5 the ray meets the second triangle, the one dropped below. The ray at
    // (-0.5, 0.5) meets the first, which stays.
    ASSERT_TRUE(scene.physics.Raycast(Ray({0.5f, 3, -0.5f}, {0, -1, 0}), hit));
    mesh->RecalculateNormals();
    collider.SetMesh(mesh);
    ASSERT_TRUE(scene.physics.Raycast(Ray({0.5f, 3, -0.5f}, {0, -1, 0}), hit));
    EXPECT_EQ(collider.cookStats().rebuilds, 1);
    EXPECT_EQ(collider.cookStats().refits, 0) << "normals alone change nothing a collider uses";

    // Changes the topology, so this time a refit is not enough and the rebuild count goes to 2.
    mesh->SetTriangles({0, 1, 2});  // drop the second triangle
    collider.SetMesh(mesh);
    EXPECT_FALSE(scene.physics.Raycast(Ray({0.5f, 3, -0.5f}, {0, -1, 0}), hit));
    EXPECT_TRUE(scene.physics.Raycast(Ray({-0.5f, 3, 0.5f}, {0, -1, 0}), hit));
    EXPECT_EQ(collider.cookStats().rebuilds, 2);

    // A different mesh with the same topology is a refit too.
    auto other = np::testing::QuadMesh(1);
    // Brings the second mesh to the same four vertices and one triangle. Only the positions
    // differ, so swapping the mesh object refits what was built for the first one.
    other->SetTriangles({0, 1, 2});
    Lift(*other, -1.0f);
    collider.SetMesh(other);
    ASSERT_TRUE(scene.physics.Raycast(Ray({-0.5f, 3, 0.5f}, {0, -1, 0}), hit));
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-5f);
    EXPECT_EQ(collider.cookStats().rebuilds, 2);
    EXPECT_EQ(collider.cookStats().refits, 1);
}

TEST(PhysicsMeshCollider, AVertexRaisedOutOfTheFlatIsSeenFromTheSide) {
    // One vertex of a large flat mesh pulled up into a peak: rays and sweeps from the side meet
    // the peak after the refit, as they would after a fresh build.
    PhysicsScene scene;
    auto mesh = np::testing::GridMesh(32, 2.0f);  // 2048 triangles
    auto& collider = *scene.Object("nail").AddComponent<np::MeshCollider>(mesh);
    RaycastHit hit;
    const Ray side({-5.0f, 0.25f, -0.5f}, {1, 0, 0});
    EXPECT_FALSE(scene.physics.Raycast(side, hit)) << "flat: nothing at this height";
    std::vector<glm::vec3> v = mesh->vertices();
    const size_t peak = 8 * 33 + 8;  // the grid point (-0.5, 0, -0.5)
    ASSERT_NEAR(v[peak].x, -0.5f, 1e-6f);
    ASSERT_NEAR(v[peak].z, -0.5f, 1e-6f);
    v[peak].y = 0.5f;
    mesh->SetVertices(v);
    collider.SetMesh(mesh);
    ASSERT_TRUE(scene.physics.Raycast(side, hit));
    EXPECT_NEAR(hit.point.x, -0.5f - 0.0625f * 0.5f, 1e-4f) << "half-way up the peak's slope";
    ASSERT_TRUE(scene.physics.SphereCast({-5.0f, 0.3f, -0.5f}, 0.05f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider(), &collider);
    EXPECT_EQ(collider.cookStats().rebuilds, 1);
    EXPECT_EQ(collider.cookStats().refits, 1);
}

TEST(PhysicsMeshCollider, ScaleChangesNeedNoRebuildAndConvexFillsTheHull) {
    PhysicsScene scene;
    // A V-shaped trough (two quads meeting at the bottom, both facing up and inwards).
    auto trough = std::make_shared<np::Mesh>("Trough");
    trough->SetVertices({{-1, 1, -1}, {-1, 1, 1}, {0, 0, 1}, {0, 0, -1}, {1, 1, -1}, {1, 1, 1}});
    // The surface has height |x|, so a ray at x = 0.5 lands at 0.5, and at 1.0 once the y scale is
    // 2. The first two triangles form the left slope, the last two the right.
    trough->SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4});
    auto& object = scene.Object("trough");
    auto& collider = *object.AddComponent<np::MeshCollider>(trough);
    const Ray down({0.5f, 3, 0}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f) << "inside the V";
    object.transform().SetLocalScale({1, 2, 1});
    ASSERT_TRUE(scene.physics.Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    // Still the first build: the new scale was taken into account without cooking the mesh again.
    EXPECT_EQ(collider.cookStats().rebuilds, 1);

    collider.SetConvex(true);
    ASSERT_TRUE(scene.physics.Raycast(down, hit));
    // The rim is at 1 in the mesh and at 2 after scaling. The hull's flat lid spans the trough
    // there, so the ray stops on it and the normal points straight up.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f) << "the hull closes the V at its rim";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
}

TEST(PhysicsMeshCollider, EmptyMeshesAreReportedAndHitNothing) {
    PhysicsScene scene;
    // Must exist before the collider is added, so that a warning is caught whether it comes on
    // adding or at the first query.
    np::LogCapture log;
    auto empty = std::make_shared<np::Mesh>("Nothing");
    auto& collider = *scene.Object("ghost").AddComponent<np::MeshCollider>(empty);
    RaycastHit hit;
    EXPECT_FALSE(scene.physics.Raycast(Ray({0, 3, 0}, {0, -1, 0}), hit));
    // The warning has to name both the object and the mesh, so that the faulty asset can be found.
    EXPECT_TRUE(log.Contains(np::LogLevel::Warning, "MeshCollider on 'ghost'"));
    EXPECT_TRUE(log.Contains(np::LogLevel::Warning, "'Nothing'"));
    // The same collider works again as soon as it gets a mesh with triangles.
    collider.SetMesh(np::testing::QuadMesh(1));
    EXPECT_TRUE(scene.physics.Raycast(Ray({0, 3, 0}, {0, -1, 0}), hit));
}

}  // namespace
