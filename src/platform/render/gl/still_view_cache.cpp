#include "platform/render/gl/still_view_cache.h"

#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_tracker.h"

namespace np::gl {

std::uint64_t StillViewCache::Key(const RenderScene& scene, const CameraView& view, const ShadowState& shadow,
                                  const ShadowMap& shadowMap, glm::ivec4 rect, glm::vec3 background) const {
    RenderHash h;
    h.Add(view.viewProjection);
    h.Add(view.position);
    h.Add(view.cullingMask);
    h.Add(rect.z);
    h.Add(rect.w);
    h.Add(background);
    const RenderLights& l = scene.lights;
    h.Add(l.hasKey);
    h.Add(l.keyDirection);
    h.Add(l.keyColor);
    h.Add(l.shadowStrength);
    h.Add(l.fillDirection);
    h.Add(l.fillColor);
    h.Add(l.sky);
    h.Add(l.ground);
    h.Add(l.rim);
    h.Add(l.pointCount);
    for (int i = 0; i < l.pointCount; ++i) {
        h.Add(l.pointPosition[i]);
        h.Add(l.pointRange[i]);
        h.Add(l.pointColor[i]);
    }
    h.Add(shadow.active);
    h.Add(shadow.soft);
    if (shadow.active) h.Add(shadowMap.staticHash());
    for (const RenderObject& o : scene.objects) {
        if (!ScenePass::InStillSubset(o)) continue;
        h.Add(o.renderer);
        h.Add(o.appearance);
    }
    return h.value;
}

void StillViewCache::Draw(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                          const CameraView& view, const ShadowState& shadow, const ShadowMap& shadowMap,
                          const GpuTextureCache& textures, glm::ivec4 rect, const Framebuffer& target,
                          glm::vec3 background,
                          ScenePass& pass, PassStats& stats, bool* fromCache) {
    *fromCache = false;
    const std::uint64_t key = Key(scene, view, shadow, shadowMap, rect, background);
    const bool wantedTwice = key == lastKey_;
    lastKey_ = key;
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDepthMask(GL_TRUE);
    if (!(valid_ && key == key_) && !wantedTwice) {
        // The view is on the move: draw everything, keep nothing.
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass.DrawCamera(scene, meshes, view, shadow, textures, stats);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (!(valid_ && key == key_)) {
        // The view has held: draw the still objects into the cache, once. Their own shadows
        // come from the still casters only; the moving ones are laid over each frame.
        std::string error;
        if (!picture_.Ensure(Framebuffer::Kind::ColorAndDepth, rect.z, rect.w, GL_RGBA8, GL_DEPTH_COMPONENT24, &error)) {
            Log::Error("renderer: cached room: " + error + "; drawing every frame whole");
            valid_ = false;
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            pass.DrawCamera(scene, meshes, view, shadow, textures, stats);
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, picture_.fbo());
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, rect.z, rect.w);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ShadowState still = shadow;
        still.dynamicTexture = 0;
        still.soft = true;  // drawn once, so the wider soft edge costs nothing per frame
        pass.DrawCamera(scene, meshes, view, still, textures, stats, ScenePass::Subset::StillOpaque);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
        key_ = key;
        valid_ = true;
    }
    // The still room, colour and depth, then what moves on top.
    glDisable(GL_SCISSOR_TEST);
    picture_.CopyTo(target, rect.x, rect.y, rect.z, rect.w);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    *fromCache = true;
    pass.DrawCamera(scene, meshes, view, shadow, textures, stats, ScenePass::Subset::MovingAndTransparent);
    if (shadow.active && shadow.dynamicTexture) {
        overlay_.clear();
        const Frustum frustum = Frustum::FromMatrix(view.viewProjection);
        for (size_t i = 0; i < scene.objects.size(); ++i) {
            const RenderObject& o = scene.objects[i];
            if (!meshes[i] || !ScenePass::InStillSubset(o) || !o.renderer->receiveShadows) continue;
            if (o.layer >= 0 && o.layer < 32 && !(view.cullingMask & (1 << o.layer))) continue;
            if (o.cullable && !frustum.Intersects(o.worldBounds)) continue;
            // Only where the shadows can land: the room's big surfaces (floor, walls) would
            // otherwise be shaded again over the whole picture every frame.
            const glm::ivec4 reach = shadowMap.MovingShadowRect(o.worldBounds, view, rect);
            if (reach.z > 0 && reach.w > 0) overlay_.push_back({static_cast<int>(i), reach});
        }
        pass.DrawMovingShadowOverlay(scene, meshes, view, shadow, overlay_, stats);
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace np::gl
