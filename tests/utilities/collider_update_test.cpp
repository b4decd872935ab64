/*
 * Edits a nail's mesh and checks that its collider follows within the same frame, but only at the
 * dispatch that comes after the Update calls. The fixture wires nail, updater and probe together;
 * Lift edits the updater's private mesh, one scene step runs the frame, and the probe records the
 * counters halfway through it. Tests that edit the mesh step once beforehand, because
 * deformingMesh is read only after a first refresh has supplied it. The last test leaves the
 * dispatcher out.
 */
#include "utilities/collider_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics/physics_scene.h"
#include "platform/render/mesh_filter.h"
#include "platform/threading/main_thread_dispatcher.h"

namespace {

using np::Ray;
using np::RaycastHit;

// Runs a check in its Update, which comes after the ColliderUpdate's in the same frame.
struct Probe : np::Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// A nail made of a flat square, with its collider on the same object and a ColliderUpdate on
// a helper object beside it.
class ColliderUpdateTest : public ::testing::Test {
protected:
    ColliderUpdateTest() {
        nail = &scene.Object("nail");
        filter = nail->AddComponent<np::MeshFilter>(np::testing::QuadMesh(1));
        collider = nail->AddComponent<np::MeshCollider>(filter->sharedMesh());
        np::GameObject& helper = scene.Object("deformer");
        updater = helper.AddComponent<Utility::ColliderUpdate>();
        // The helper has no MeshFilter of its own, so this collider is the updater's only link to
        // the nail.
        updater->objectMeshCollider = collider;
        // Added after the updater, since the probe relies on its Update running second.
        probe = helper.AddComponent<Probe>();
    }
    // Raises every vertex of the nail's own mesh by dy, as a deforming tool edits it.
    void Lift(float dy) {
        // Works on a copy of the vertices and hands the whole list back. Lifts add up: three of
        // 0.5 leave the nail at 1.5.
        std::vector<glm::vec3> v = updater->deformingMesh->vertices();
        for (glm::vec3& p : v) p.y += dy;
        updater->deformingMesh->SetVertices(v);
    }

    np::testing::PhysicsScene scene;
    // Takes the scene's engine, so it must be declared after scene.
    np::MainThreadDispatcher dispatcher{scene.engine};
    np::GameObject* nail = nullptr;
    np::MeshFilter* filter = nullptr;
    np::MeshCollider* collider = nullptr;
    Utility::ColliderUpdate* updater = nullptr;
    Probe* probe = nullptr;
};

TEST_F(ColliderUpdateTest, TheRefreshRunsAtTheDispatchAfterUpdateAndCollisionsFollowTheMesh) {
    // Kept before the first step, which replaces the filter's mesh with the copy.
    const std::shared_ptr<np::Mesh> shared = filter->sharedMesh();
    scene.Steps(1);
    ASSERT_NE(updater->deformingMesh, nullptr);
    EXPECT_NE(updater->deformingMesh, shared) << "the nail's own copy, not the template's mesh";
    EXPECT_EQ(filter->sharedMesh(), updater->deformingMesh);
    EXPECT_EQ(collider->sharedMesh(), updater->deformingMesh) << "the first refresh gave the collider the copy";
    EXPECT_EQ(updater->refreshCount(), 1);

    // Starting at -1 makes the checks fail if the probe never runs.
    int refreshesSeenInUpdate = -1;
    int dispatchesSeenInUpdate = -1;
    probe->onUpdate = [&] {
        refreshesSeenInUpdate = updater->refreshCount();
        dispatchesSeenInUpdate = dispatcher.dispatchCount();
    };
    // One step is already done, so counting starts at 2. In frame 2 the probe still sees 1
    // refresh, the dispatch makes it 2, and the ray hits at 0.5 * (2 - 1) = 0.5.
    for (int frame = 2; frame <= 4; ++frame) {
        Lift(0.5f);
        scene.Steps(1);
        EXPECT_EQ(refreshesSeenInUpdate, frame - 1) << "not yet refreshed while the frame's Update runs";
        EXPECT_EQ(dispatchesSeenInUpdate, frame - 1);
        EXPECT_EQ(updater->refreshCount(), frame) << "refreshed at that frame's dispatch";
        EXPECT_EQ(dispatcher.dispatchCount(), frame);
        RaycastHit hit;
        ASSERT_TRUE(scene.physics.Raycast(Ray({0.5f, 10, 0.5f}, {0, -1, 0}), hit));
        EXPECT_NEAR(hit.point.y, 0.5f * static_cast<float>(frame - 1), 1e-4f) << "the collider has the lifted nail";
        EXPECT_EQ(collider->sharedMesh(), updater->deformingMesh);
    }
    EXPECT_EQ(collider->cookStats().rebuilds, 1) << "the same triangles are refitted, not rebuilt";
}

TEST_F(ColliderUpdateTest, NormalsAreRecalculatedEveryFrame) {
    scene.Steps(1);
    // Stand the square up in the plane x = 0: its normal must turn from y to x.
    std::vector<glm::vec3> v = updater->deformingMesh->vertices();
    // Sends (x, 0, z) to (0, x, z). The check below uses the absolute value, so either facing
    // along x passes.
    for (glm::vec3& p : v) p = {0.0f, p.x, p.z};
    updater->deformingMesh->SetVertices(v);
    scene.Steps(1);
    ASSERT_EQ(updater->deformingMesh->normals().size(), v.size());
    for (const glm::vec3& n : updater->deformingMesh->normals()) EXPECT_NEAR(std::abs(n.x), 1.0f, 1e-4f);
}

TEST_F(ColliderUpdateTest, WithoutAColliderNothingIsRefreshed) {
    np::GameObject& loose = scene.Object("loose");
    auto* idle = loose.AddComponent<Utility::ColliderUpdate>();
    scene.Steps(2);
    EXPECT_EQ(idle->deformingMesh, nullptr);
    EXPECT_EQ(idle->refreshCount(), 0);
    // The fixture's own updater serves as the control: its two refreshes prove that dispatches did
    // happen.
    EXPECT_EQ(updater->refreshCount(), 2);
    // The collider goes: the refreshes stop quietly.
    scene.engine.Destroy(collider);
    scene.Steps(1);
    EXPECT_EQ(updater->refreshCount(), 2);
}

// Avoids the fixture because that would create a dispatcher. Two steps must still give two
// refreshes.
TEST(ColliderUpdateWithoutDispatcher, RefreshesAtOnce) {
    np::testing::PhysicsScene scene;
    np::GameObject& nail = scene.Object("nail");
    auto* filter = nail.AddComponent<np::MeshFilter>(np::testing::QuadMesh(1));
    auto* collider = nail.AddComponent<np::MeshCollider>(filter->sharedMesh());
    auto* direct = nail.AddComponent<Utility::ColliderUpdate>();
    direct->objectMeshCollider = collider;
    scene.Steps(2);
    EXPECT_EQ(direct->refreshCount(), 2);
    EXPECT_EQ(collider->sharedMesh(), direct->deformingMesh);
}

}  // namespace
