#include "platform/render/gl/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace np::gl {

namespace {
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

// Corners of the part of a camera's view that gets shadows: its frustum cut off at
// `distance` in front of the near plane.
void ViewCorners(const CameraView& view, float distance, glm::vec3 out[8]) {
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    int k = 0;
    for (float y : {-1.0f, 1.0f}) {
        for (float x : {-1.0f, 1.0f}) {
            glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(n) / n.w;
            const glm::vec3 b = glm::vec3(f) / f.w;
            const float length = glm::length(b - a);
            const float t = length > distance ? distance / length : 1.0f;
            out[k++] = a;
            out[k++] = a + (b - a) * t;
        }
    }
}

bool Overlap(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    return glm::all(glm::lessThanEqual(aMin, bMax)) && glm::all(glm::lessThanEqual(bMin, aMax));
}
}  // namespace

ShadowState ShadowMap::Update(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                              const std::vector<CameraView>& views, int size, float shadowDistance,
                              ScenePass& pass, PassStats& stats, bool* rendered) {
    *rendered = false;
    ++frame_;
    const RenderLights& lights = scene.lights;
    if (!lights.hasKey || !lights.keyCastsShadows || lights.shadowStrength <= 0.0f || views.empty() ||
        !scene.hasBounds || size <= 0) {
        return {};
    }
    // The region to shade: what each camera sees, within the scene's bounds.
    const glm::vec3 sceneMin = scene.bounds.min(), sceneMax = scene.bounds.max();
    glm::vec3 regionMin(1e30f), regionMax(-1e30f);
    for (const CameraView& view : views) {
        glm::vec3 corners[8];
        ViewCorners(view, shadowDistance, corners);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const glm::vec3& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        if (!Overlap(lo, hi, sceneMin, sceneMax)) continue;
        regionMin = glm::min(regionMin, glm::max(lo, sceneMin));
        regionMax = glm::max(regionMax, glm::min(hi, sceneMax));
    }
    if (regionMin.x > regionMax.x) return {};

    // The light looks from the world origin, so light-space coordinates stay put as the
    // region moves and the window can snap to a fixed grid.
    const glm::vec3 dir = glm::normalize(lights.keyDirection);
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(-dir, glm::vec3(0.0f), up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? regionMax.x : regionMin.x, (i & 2) ? regionMax.y : regionMin.y,
                          (i & 4) ? regionMax.z : regionMin.z);
        const glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Casters between the light and the region count too: reach back to the scene's edge.
    float towardsLight = hi.z;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? sceneMax.x : sceneMin.x, (i & 2) ? sceneMax.y : sceneMin.y,
                          (i & 4) ? sceneMax.z : sceneMin.z);
        towardsLight = std::max(towardsLight, (lightView * glm::vec4(c, 1.0f)).z);
    }
    // The window's size goes in steps of an eighth of a power of two and its edges on a grid
    // of a sixteenth of it, so a camera swaying a little does not redraw the map (and edges
    // never crawl).
    const float wanted = std::max(hi.x - lo.x, hi.y - lo.y) + 1e-3f;
    const float octave = std::exp2(std::ceil(std::log2(wanted)));
    const float extent = std::ceil(wanted / (octave / 8.0f)) * (octave / 8.0f);
    const float step = extent / 16.0f;
    const glm::vec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    const glm::vec2 origin = glm::floor(centre / step) * step;
    const float half = extent * 0.5f + step;  // the snapped window still covers the region
    const float depthStep = std::max(extent / 16.0f, 1e-3f);
    const float nearPlane = std::floor((-towardsLight - 0.5f) / depthStep) * depthStep;
    const float farPlane = std::ceil((-lo.z + 0.5f) / depthStep) * depthStep;
    const glm::mat4 lightProjection =
        glm::ortho(origin.x - half, origin.x + half, origin.y - half, origin.y + half, nearPlane, farPlane);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    const float texel = 2.0f * half / static_cast<float>(size);

    ShadowState state;
    state.active = true;
    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    state.matrix = toTexture * lightViewProjection;
    state.normalOffset = texel * 2.0f;
    state.strength = lights.shadowStrength;
    state.softnessUv = lights.shadowSoftness * 0.5f / static_cast<float>(size);

    // Sort the casters into those holding still and those moving.
    staticCasters_.clear();
    dynamicCasters_.clear();
    Hash staticHash, dynamicHash;
    staticHash.Add(lightViewProjection);
    staticHash.Add(size);
    dynamicHash.Add(lightViewProjection);
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const RenderObject& o = scene.objects[i];
        if (!meshes[i] || !o.renderer->castShadows) continue;
        Hash h;
        h.Add(meshes[i]);
        h.Add(o.model);
        h.Add(o.mesh->revision());
        h.Add(o.renderer->blendShapeRevision());
        for (const auto& m : o.renderer->sharedMaterials()) h.Add(m && m->isTransparent());
        Caster& c = casters_[o.renderer];
        if (c.token.expired() && c.seenFrame != 0) c = Caster();  // a new renderer at an old address
        c.token = o.renderer->LifeToken();
        c.stillFrames = c.hash == h.value && c.seenFrame + 1 == frame_ ? c.stillFrames + 1 : 0;
        c.hash = h.value;
        c.seenFrame = frame_;
        Hash& into = c.stillFrames >= kSettleFrames ? staticHash : dynamicHash;
        into.Add(o.renderer);
        into.Add(h.value);
        (c.stillFrames >= kSettleFrames ? staticCasters_ : dynamicCasters_).push_back(static_cast<int>(i));
    }
    if (frame_ % 120 == 0) {
        for (auto it = casters_.begin(); it != casters_.end();) {
            it = it->second.token.expired() || it->second.seenFrame + 1 < frame_ ? casters_.erase(it) : std::next(it);
        }
    }

    std::string error;
    if (!static_.Ensure(Framebuffer::Kind::ShadowDepth, size, size, 0, GL_DEPTH_COMPONENT24, &error) ||
        !dynamic_.Ensure(Framebuffer::Kind::ShadowDepth, size, size, 0, GL_DEPTH_COMPONENT24, &error)) {
        Log::Error("renderer: shadow map: " + error + "; no shadows");
        return {};
    }
    if (staticHash.value != staticHash_) {
        if (!Draw(static_, scene, meshes, staticCasters_, lightViewProjection, pass, stats)) return {};
        staticHash_ = staticHash.value;
        dynamicHash_ = 0;  // the copy under the moving casters is out of date too
        *rendered = true;
    }
    if (dynamicCasters_.empty()) {
        state.texture = static_.depthTexture();
        return state;
    }
    dynamicHash.Add(staticHash_);
    if (dynamicHash.value != dynamicHash_) {
        CopyStaticToDynamic(size);
        if (!Draw(dynamic_, scene, meshes, dynamicCasters_, lightViewProjection, pass, stats)) return {};
        dynamicHash_ = dynamicHash.value;
        *rendered = true;
    }
    state.texture = dynamic_.depthTexture();
    return state;
}

bool ShadowMap::Draw(Framebuffer& target, const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                     const std::vector<int>& casters, const glm::mat4& lightViewProjection, ScenePass& pass,
                     PassStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (&target == &static_) glClear(GL_DEPTH_BUFFER_BIT);
    if (casters.empty()) return true;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    const bool drawn = pass.DrawShadowCasters(scene, meshes, casters, lightViewProjection, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return drawn;
}

void ShadowMap::CopyStaticToDynamic(int size) {
    if (copyImage_ < 0) {
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        copyImage_ = (major > 4 || (major == 4 && minor >= 3)) ? 1 : 0;
    }
    if (copyImage_) {
        // A straight copy of the texels (a memory copy on the software rasteriser).
        glCopyImageSubData(static_.depthTexture(), GL_TEXTURE_2D, 0, 0, 0, 0, dynamic_.depthTexture(), GL_TEXTURE_2D,
                           0, 0, 0, 0, size, size, 1);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dynamic_.fbo());
    glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace np::gl
