#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"

namespace np::testing {

// An engine with its physics world, stepped one fixed step per frame like the game loop.
struct PhysicsScene {
    Engine engine;
    PhysicsWorld physics{engine};

    PhysicsScene() { PhysicsLayers::Reset(); }
    ~PhysicsScene() { PhysicsLayers::Reset(); }

    GameObject& Object(const char* name, const glm::vec3& position = glm::vec3(0.0f),
                       const glm::quat& rotation = glm::quat(1, 0, 0, 0), const glm::vec3& scale = glm::vec3(1.0f)) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetRotation(rotation);
        o.transform().SetLocalScale(scale);
        return o;
    }
    BoxCollider& Box(const char* name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        return *Object(name, position).AddComponent<BoxCollider>(glm::vec3(0.0f), size);
    }
    SphereCollider& Sphere(const char* name, const glm::vec3& position, float radius = 0.5f) {
        return *Object(name, position).AddComponent<SphereCollider>(radius);
    }
    // Frames of exactly one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }
};

// A square in the xz plane facing +y, side 2 * half.
inline std::shared_ptr<Mesh> QuadMesh(float half) {
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}

// A closed cube of side 2 * half whose triangles face outwards; four vertices per face.
inline std::shared_ptr<Mesh> CubeMesh(float half) {
    auto mesh = std::make_shared<Mesh>("Cube");
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> t;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 w = glm::cross(u, n);  // front = cross(b - a, c - a) = n
        const glm::vec3 c = n * half;
        const auto base = static_cast<std::uint32_t>(v.size());
        v.push_back(c - u * half - w * half);
        v.push_back(c - u * half + w * half);
        v.push_back(c + u * half + w * half);
        v.push_back(c + u * half - w * half);
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateBounds();
    return mesh;
}

// An n x n grid of quads in the xz plane facing +y, centred on the origin, side `size`.
inline std::shared_ptr<Mesh> GridMesh(int n, float size) {
    auto mesh = std::make_shared<Mesh>("Grid");
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> t;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            v.emplace_back(size * (static_cast<float>(x) / n - 0.5f), 0.0f, size * (static_cast<float>(z) / n - 0.5f));
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            // a (x, z), a + row (x, z + 1): front = +y as for QuadMesh.
            t.insert(t.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace np::testing
