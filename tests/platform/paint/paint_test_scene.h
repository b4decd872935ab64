#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/paint/paint_between_two_points.h"
#include "platform/paint/paint_receiver.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_texture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace np::testing {

// A flat square of side `size` in the object's x-z plane, centred on its origin, facing up.
// Texture u runs with +x and v with +z, so texel column c and row r (from the top) have their
// centres at x = -size/2 + (c + 0.5) / width * size and z = size/2 - (r + 0.5) / height * size.
inline std::shared_ptr<Mesh> FlatQuad(float size = 2.0f) {
    auto mesh = std::make_shared<Mesh>("Quad");
    const float h = size * 0.5f;
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// A square of side `size` made of n x n cells with interior corners moved about (a rough
// triangulation with many shared edges and vertices; seed 0 keeps the cells regular, so many
// texel centres lie exactly on edges), gently curved upwards, with texture coordinates
// following x and z like FlatQuad.
inline std::shared_ptr<Mesh> JitteredGrid(int n, float size, unsigned seed) {
    auto mesh = std::make_shared<Mesh>("Grid");
    std::vector<glm::vec3> v;
    std::vector<glm::vec2> uv;
    unsigned state = seed * 2654435761u + 1u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float s = static_cast<float>(i) / n;
            float t = static_cast<float>(j) / n;
            if (seed != 0 && i > 0 && i < n) s += (next() - 0.5f) * 0.6f / n;
            if (seed != 0 && j > 0 && j < n) t += (next() - 0.5f) * 0.6f / n;
            const float x = (s - 0.5f) * size;
            const float z = (t - 0.5f) * size;
            v.push_back({x, 0.1f * (x * x + z * z), z});
            uv.push_back({s, t});
        }
    }
    std::vector<std::uint32_t> tris;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
            if ((i + j) % 2 == 0) {
                tris.insert(tris.end(), {a, c, b, b, c, d});
            } else {
                tris.insert(tris.end(), {a, c, d, a, d, b});
            }
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

// World position of a texel centre of a FlatQuad of `size` placed at the identity.
inline glm::vec3 QuadTexelCentre(int column, int row, int width, int height, float size = 2.0f) {
    return {-size * 0.5f + (column + 0.5f) / width * size, 0.0f, size * 0.5f - (row + 0.5f) / height * size};
}

inline float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

inline GameObject& AddPaintable(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh,
                                std::shared_ptr<PaintTexture> texture, int group = 0) {
    GameObject& object = engine.CreateObject(name);
    object.AddComponent<MeshFilter>(std::move(mesh));
    object.AddComponent<MeshRenderer>(std::make_shared<Material>(name + ".Material"));
    object.AddComponent<PaintReceiver>(std::move(texture), group);
    return object;
}

inline PaintBetweenTwoPoints& AddBrushTool(Engine& engine, const PaintBrush& brush) {
    GameObject& tool = engine.CreateObject("Tip");
    tool.AddComponent<PaintSphere>(brush);
    return *tool.AddComponent<PaintBetweenTwoPoints>();
}

inline int CountAlphaAbove(const Texture& t, int cut) {
    int n = 0;
    for (std::size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > cut ? 1 : 0;
    return n;
}

inline PaintBrush HardBrush(float radius, Color color = {1, 0, 0, 1}) {
    PaintBrush b;
    b.color = color;
    b.radius = radius;
    b.hardness = 1.0f;
    b.opacity = 1.0f;
    return b;
}

}  // namespace np::testing
