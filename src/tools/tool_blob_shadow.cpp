/*
 * Keeps a flat, soft-edged quad under a tool. Start takes the slant from the light, builds the
 * quad as a separate object and places it; after that LateUpdate moves and resizes it from the
 * tool's position. The quad is hidden while the component is disabled and destroyed along with it.
 * Mesh and texture are built once and shared by all blobs, while each blob has its own material.
 */
#include "tools/tool_blob_shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {
// A unit quad lying flat (facing up), centred on its origin.
std::shared_ptr<np::Mesh> FlatQuad() {
    static std::shared_ptr<np::Mesh> mesh = [] {
        auto m = std::make_shared<np::Mesh>("BlobShadowQuad");
        m->SetVertices({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}});
        m->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
        m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // This order makes each triangle's edge cross product point to +y, the same way as the
        // normals.
        m->SetTriangles({0, 2, 1, 0, 3, 2});
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// Dark in the middle, fading smoothly to nothing at the rim.
std::shared_ptr<np::Texture> SoftDisc() {
    static std::shared_ptr<np::Texture> texture = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<np::Texture>("BlobShadow", kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // Smoothstep: at r 0.25, a is 0.75 and soft about 0.84, stored as alpha 215; the
                // corners, beyond r 1, stay clear.
                const float soft = a * a * (3.0f - 2.0f * a);
                t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(soft * 255.0f))});
            }
        }
        return t;
    }();
    return texture;
}
}  // namespace

void ToolBlobShadow::Start() {
    for (np::Light* light : engine().FindObjectsOfType<np::Light>()) {
        if (light->type != np::Light::Type::Directional || !light->castsShadows) continue;
        const glm::vec3 d = light->transform().forward();
        // A direction of (0.48, -0.8, 0.36) gives a slant of (0.6, 0.45). A level light would
        // divide by zero and a rising one flip the sign, so those keep the default.
        if (d.y < -0.05f) slantPerHeight = {d.x / -d.y, d.z / -d.y};
        break;
    }
    // Its own object, not a child: it lies level and keeps its size however the tool turns.
    np::GameObject& blob = engine().CreateObject(gameObject().name() + ".BlobShadow", &gameObject().scene());
    blob.AddComponent<np::MeshFilter>(FlatQuad());
    auto material = std::make_shared<np::Material>("BlobShadow");
    // Opacity is read only here; later changes to it do not reach the material.
    material->color = {0.28f, 0.16f, 0.16f, opacity};
    material->mainTexture = SoftDisc();
    material->alphaBlend = true;
    material->gloss = 0.0f;
    material->rim = 0.0f;
    auto* renderer = blob.AddComponent<np::MeshRenderer>(material);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    blob_ = np::Ref<np::GameObject>(&blob);
    LateUpdate();
}

void ToolBlobShadow::LateUpdate() {
    np::GameObject* blob = blob_.get();
    if (!blob) return;
    const glm::vec3 tip = transform().position();
    // A tip at or below the surface still leaves bodyHeight: 0.5 slides the shadow 0.3 in x at the
    // default slant.
    const float height = std::max(tip.y - surfaceHeight, 0.0f) + bodyHeight;
    np::Transform& t = blob->transform();
    t.SetPosition({tip.x + slantPerHeight.x * height, surfaceHeight, tip.z + slantPerHeight.y * height});
    t.SetRotation(glm::quat(1, 0, 0, 0));
    // Higher up, the shadow spreads and fades.
    const float spread = radius * 2.0f * (1.0f + 0.5f * height);
    // With radius 0.4, height 0.5 gives a quad 1.0 wide and height 1.5 one of 1.4.
    t.SetLocalScale(glm::vec3(spread, 1.0f, spread));
}

void ToolBlobShadow::OnEnable() {
    if (np::GameObject* blob = blob_.get()) blob->SetActive(true);
}

void ToolBlobShadow::OnDisable() {
    if (np::GameObject* blob = blob_.get()) blob->SetActive(false);
}

void ToolBlobShadow::OnDestroy() {
    // The quad is not a child of the tool, so it has to be removed explicitly.
    if (np::GameObject* blob = blob_.get()) engine().Destroy(blob);
}
