// The collision mesh's refit against a fresh build: after any number of vertex edits, rays
// find exactly what a tree built from scratch finds.

#include "platform/physics/narrowphase/collision_mesh.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/physics/narrowphase/ray_tests.h"
#include "platform/physics/physics_scene.h"

namespace {

using np::phys::CollisionMesh;

// A triangle of -1 means a miss, and `t` then has no meaning.
struct RayResult {
    int triangle = -1;
    float t = 0.0f;
};

// Finds the nearest hit among the triangles the tree offers. `reach` shrinks to the best distance
// so far: after a hit at 3.2 one at 2.9 replaces it, and one at 3.0 no longer can. At equal
// distances the triangle visited first stays.
RayResult Cast(const CollisionMesh& mesh, const glm::vec3& o, const glm::vec3& d) {
    RayResult best;
    float reach = 100.0f;
    mesh.bvh().ForEachOnRay(o, d, reach, [&](int tri) {
        glm::vec3 a, b, c;
        mesh.Triangle(tri, a, b, c);
        float t, u, v;
        if (np::phys::RayTriangle(o, d, a, b, c, reach, t, u, v) && (best.triangle < 0 || t < reach)) {
            reach = t;
            best = {tri, t};
        }
    });
    return best;
}

TEST(PhysicsCollisionMesh, RefitFindsWhatAFreshBuildFinds) {
    auto mesh = np::testing::GridMesh(24, 4.0f);  // 1152 triangles
    CollisionMesh refitted;
    ASSERT_EQ(refitted.Update(*mesh), CollisionMesh::Change::Rebuild);
    EXPECT_EQ(refitted.triangleCount(), 24 * 24 * 2);
    // A fixed seed makes a failing round come up again on the next run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, mesh->vertexCount() - 1);
    // The grid ends at 2.0 and ray origins go out to 2.2, so rays past the edge are tried as well.
    std::uniform_real_distribution<float> push(-0.6f, 0.6f), where(-2.2f, 2.2f);
    int refits = 0;
    for (int round = 0; round < 60; ++round) {
        // Like the filer: a few vertices pushed a long way, often the same ones again.
        std::vector<glm::vec3> v = mesh->vertices();
        // Every tenth round makes 400 moves on the 625 vertices; the others make one to three, for
        // example two in round 4.
        const int moves = round % 10 == 9 ? 400 : 1 + round % 3;
        // Starts from the vertices of the round before, so the pushes add up and the mesh drifts
        // ever further from the one the tree was built for.
        for (int k = 0; k < moves; ++k) v[static_cast<size_t>(pick(rng))] += glm::vec3(push(rng), push(rng), push(rng));
        mesh->SetVertices(v);
        ASSERT_EQ(refitted.Update(*mesh), CollisionMesh::Change::Refit) << "round " << round;
        ++refits;
        CollisionMesh fresh;
        fresh.Update(*mesh);
        for (int r = 0; r < 40; ++r) {
            const glm::vec3 o(where(rng), 3.0f, where(rng));
            const glm::vec3 d = glm::normalize(glm::vec3(push(rng), -1.0f, push(rng)));
            const RayResult a = Cast(refitted, o, d), b = Cast(fresh, o, d);
            ASSERT_EQ(a.triangle, b.triangle) << "round " << round << " ray " << r;
            // The distance is compared only on a hit, since it means nothing on a miss.
            if (a.triangle >= 0) {
                ASSERT_FLOAT_EQ(a.t, b.t);
            }
        }
        const np::phys::Aabb box = refitted.bounds();
        const np::phys::Aabb expected = fresh.bounds();
        // The bounds must match exactly, so a refit has to shrink the box when an outer vertex
        // moves back in, not just grow it.
        EXPECT_EQ(box, expected) << "round " << round;
    }
    EXPECT_EQ(refits, 60);
}

TEST(PhysicsCollisionMesh, WhatCountsAsAChange) {
    auto mesh = np::testing::QuadMesh(1);
    CollisionMesh cooked;
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::Rebuild);
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::None);
    mesh->RecalculateNormals();  // nothing a collider uses
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::None);
    std::vector<glm::vec3> v = mesh->vertices();
    v[2].y = 0.5f;
    mesh->SetVertices(v);
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::Refit);
    mesh->SetTriangles({0, 1, 2});
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::Rebuild);
    EXPECT_EQ(cooked.triangleCount(), 1);
    // No triangle uses the fifth vertex, yet the changed count alone forces a rebuild.
    v.push_back({5, 5, 5});
    mesh->SetVertices(v);
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::Rebuild) << "a new vertex count rebuilds";
    // Triangles naming missing or broken vertices are left out, and the rest keep their numbers.
    v[1] = glm::vec3(std::nanf(""), 0, 0);
    mesh->SetVertices(v);
    // Triangle 0 uses vertex 1, which is NaN, and triangle 2 names vertex 99 of five. Only
    // triangle 1 is kept: it becomes number 0 in the cooked mesh, and sourceTriangle(0) leads back
    // to 1.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 99});
    EXPECT_EQ(cooked.Update(*mesh), CollisionMesh::Change::Rebuild);
    EXPECT_EQ(cooked.triangleCount(), 1);
    EXPECT_EQ(cooked.droppedTriangles(), 2);
    EXPECT_EQ(cooked.sourceTriangle(0), 1);
}

}  // namespace
