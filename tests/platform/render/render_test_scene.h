/*
 * Gives the offscreen render tests one shared window and renderer, a fresh engine for each test,
 * and helpers that build scenes and read back pixels. Suite setup opens the window and renderer
 * into static members, so later suites built on the fixture reuse them. A test fills its engine
 * with a camera, lights and meshes, calls Render for a captured picture, and checks pixels with
 * At, Near or CountNotNear. Both mesh builders keep one winding rule: triangles run clockwise seen
 * from the side their normals point to.
 */
#pragma once

// Shared pieces of the offscreen render tests: one offscreen window and renderer for the whole
// test program, simple meshes, and pixel reading helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/window/window.h"

namespace render_test {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The offscreen GL context, opened once; tests skip only when no context can be made at all.
class OffscreenRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs again for every suite derived from this fixture; an open window or a recorded error
        // ends it here, so a failed opening is not tried again.
        if (window_ || !openError_.empty()) return;
        np::WindowConfig config;
        config.offscreen = true;
        config.width = kWidth;
        config.height = kHeight;
        window_ = np::Window::Open(config, &openError_).release();
        if (!window_) return;
        renderer_ = np::Renderer::Create(&openError_).release();
    }

    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so renderer() is not dereferenced
        // while null.
        if (!window_ || !renderer_) GTEST_SKIP() << "no offscreen GL context: " << openError_;
        // The renderer outlives each test, so settings such as cacheStillView or renderScale would
        // otherwise carry over into the next one.
        renderer().settings() = np::RenderSettings();
    }

    np::Renderer& renderer() { return *renderer_; }

    // The size is set on each call, so one test can draw at several sizes. Capture must follow
    // RenderFrame, as it hands back the frame just drawn.
    std::shared_ptr<np::Texture> Render(glm::ivec2 size = {kWidth, kHeight}) {
        engine.viewport().SetSize(size);
        renderer().RenderFrame(engine);
        return renderer().Capture();
    }

    np::Camera& AddCamera(glm::vec3 position, glm::vec3 euler, np::Color background) {
        np::GameObject& object = engine.CreateObject("Camera");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        auto* camera = object.AddComponent<np::Camera>();
        camera->backgroundColor = background;
        return *camera;
    }

    // Only the rotation is set: the light's direction is its transform's forward vector, which
    // tests also use to work out where shadows fall.
    np::Light& AddKeyLight(glm::vec3 euler, bool shadows) {
        np::GameObject& object = engine.CreateObject("Key light");
        object.transform().SetEulerAngles(euler);
        auto* light = object.AddComponent<np::Light>();
        light->castsShadows = shadows;
        return *light;
    }

    // Flat ambient light of kFlat from everywhere and no rim: a matte surface shows exactly
    // its colour times kFlat (kept below the renderer's highlight shoulder).
    static constexpr float kFlat = 0.75f;
    void FlatLight() {
        auto* env = engine.CreateObject("Environment").AddComponent<np::RenderEnvironment>();
        env->skyColor = env->groundColor = np::Color::White();
        env->ambientIntensity = kFlat;
        env->rimColor = np::Color::Black();
    }
    // The colour to expect under FlatLight: {0.8, 0.4, 0.2} becomes {0.6, 0.3, 0.15}. Alpha is 1
    // whatever c holds.
    static np::Color Lit(np::Color c) { return {c.r * kFlat, c.g * kFlat, c.b * kFlat, 1.0f}; }

    // The material is shared, so a caller that keeps its own pointer can recolour the object after
    // it has been added.
    np::GameObject& AddMesh(const char* name, std::shared_ptr<np::Mesh> mesh, std::shared_ptr<np::Material> material,
                            glm::vec3 position = glm::vec3(0.0f)) {
        np::GameObject& object = engine.CreateObject(name);
        object.transform().SetPosition(position);
        object.AddComponent<np::MeshFilter>(std::move(mesh));
        object.AddComponent<np::MeshRenderer>(std::move(material));
        return object;
    }

    np::Engine engine;

private:
    static inline np::Window* window_ = nullptr;  // live for the whole test program
    static inline np::Renderer* renderer_ = nullptr;
    static inline std::string openError_;
};

// A UV sphere wound clockwise seen from outside, with normals and uvs.
inline std::shared_ptr<np::Mesh> Sphere(float radius, int rings = 24, int segments = 32) {
    auto mesh = std::make_shared<np::Mesh>("Sphere");
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    // Both loops include their end value, giving (rings + 1) * (segments + 1) vertices, 825 by
    // default. The last column repeats the first one's positions so that u can reach 1 there
    // instead of wrapping back to 0.
    for (int i = 0; i <= rings; ++i) {
        const float phi = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * static_cast<float>(M_PI) * static_cast<float>(j) / static_cast<float>(segments);
            // A point on the unit sphere, from the +y pole at phi 0 down to -y, so it serves
            // unscaled as the normal.
            const glm::vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            v.push_back(p * radius);
            n.push_back(p);
            uv.emplace_back(static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings);
        }
    }
    std::vector<std::uint32_t> tris;
    auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The sphere is centred on the origin, so the sum of the corners points outwards like
        // their average; only the sign of the dot product matters.
        const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, v[a] + v[b] + v[c]) < 0.0f) std::swap(b, c);  // outwards in a left-handed world
        tris.insert(tris.end(), {a, b, c});
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint32_t>(i * (segments + 1) + j);
            const auto b = a + static_cast<std::uint32_t>(segments + 1);
            // At the poles a whole row of vertices shares one point, so one triangle of each cell
            // there would have no area and is left out. That leaves 2 * segments * (rings - 1)
            // triangles, 1472 by default.
            if (i != 0) add(a, b, a + 1);
            if (i != rings - 1) add(a + 1, b, b + 1);
        }
    }
    // The arrays are moved away only now because add reads v for every triangle.
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

// A square in the xy plane facing -z (towards a camera looking along +z), uv (0,0) bottom left.
inline std::shared_ptr<np::Mesh> Quad(float halfWidth, float halfHeight) {
    // The arguments are half extents: Quad(6, 6) is 12 units on a side.
    auto mesh = std::make_shared<np::Mesh>("Quad");
    mesh->SetVertices({{-halfWidth, -halfHeight, 0}, {-halfWidth, halfHeight, 0}, {halfWidth, halfHeight, 0},
                       {halfWidth, -halfHeight, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});  // clockwise seen from -z
    mesh->RecalculateBounds();
    return mesh;
}

// Without gloss or rim, the surface under FlatLight should come out as Lit(color).
inline std::shared_ptr<np::Material> Matte(np::Color color) {
    auto m = std::make_shared<np::Material>("Matte");
    m->color = color;
    m->gloss = 0.0f;
    m->rim = 0.0f;
    return m;
}

// A pixel of a capture by screen coordinates (origin bottom left, like the cameras).
inline np::Rgba8 At(const np::Texture& picture, float x, float y) {
    // Picture rows count from the top, so y is flipped after its fraction is dropped: y = 10.7 in
    // a picture 960 high reads row 949.
    return picture.GetPixel(static_cast<int>(x), picture.height() - 1 - static_cast<int>(y));
}

// Alpha is not compared, and a channel that differs by exactly the tolerance still counts as near.
inline bool Near(np::Rgba8 a, np::Color c, int tolerance = 6) {
    const np::Rgba8 b = np::Rgba8::FromColor(c);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(np::Rgba8 p) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", p.r, p.g, p.b);
    return text;
}

inline int CountNotNear(const np::Texture& picture, np::Color background, int tolerance = 6) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // Row order makes no difference to a count over the whole picture, so this reads pixels
        // directly without the flip in At.
        for (int x = 0; x < picture.width(); ++x) count += Near(picture.GetPixel(x, y), background, tolerance) ? 0 : 1;
    }
    return count;
}

}  // namespace render_test
