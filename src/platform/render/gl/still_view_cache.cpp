#include "platform/render/gl/still_view_cache.h"

#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_tracker.h"

namespace np::gl {

std::uint64_t StillViewCache::ViewKey(const RenderScene& scene, const CameraView& view, const ShadowState& shadow,
                                      const ShadowMap& shadowMap, glm::vec3 background) const {
    RenderHash h;
    h.Add(view.viewProjection);
    h.Add(view.position);
    h.Add(view.cullingMask);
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
    // (Not the soft edge: the picture is always drawn with it.)
    h.Add(shadow.active);
    if (shadow.active) h.Add(shadowMap.staticHash());
    return h.value;
}

bool StillViewCache::Sort(const RenderScene& scene, int* restingOutside) {
    ++frame_;
    *restingOutside = 0;
    const size_t n = scene.objects.size();
    fromPicture_.assign(n, 0);
    onTop_.assign(n, 1);
    size_t seen = 0;
    for (size_t i = 0; i < n; ++i) {
        const RenderObject& o = scene.objects[i];
        const auto it = kept_.find(o.renderer);
        if (it == kept_.end()) {
            if (ScenePass::InStillSubset(o)) ++*restingOutside;
            continue;
        }
        Kept& k = it->second;
        if (k.seenFrame != frame_) ++seen;
        k.seenFrame = frame_;
        // Moved, reshaped, turned see-through or onto another layer: the picture shows it
        // where it no longer is.
        if (o.silhouette != k.silhouette || o.layer != k.layer || o.transparent) return false;
        if (o.appearance == k.appearance) {
            fromPicture_[i] = 1;
            onTop_[i] = 0;
        } else if (ScenePass::InStillSubset(o)) {
            ++*restingOutside;  // a new look that has come to rest: worth taking in
        }
    }
    // Something in the picture has gone (destroyed, hidden, switched off).
    return seen == kept_.size();
}

bool StillViewCache::Build(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                           const CameraView& view, const ShadowState& shadow, const GpuTextureCache& textures,
                           glm::ivec4 rect, glm::vec3 background, ScenePass& pass, PassStats& stats) {
    std::string error;
    if (!picture_.Ensure(Framebuffer::Kind::ColorAndDepth, rect.z, rect.w, GL_RGBA8, GL_DEPTH_COMPONENT24, &error,
                         MovingShadowOverlay::kCoordsFormat)) {
        Log::Error("renderer: cached room: " + error + "; drawing every frame whole");
        return false;
    }
    kept_.clear();
    std::vector<std::uint8_t>& still = fromPicture_;
    still.assign(scene.objects.size(), 0);
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const RenderObject& o = scene.objects[i];
        if (!ScenePass::InStillSubset(o)) continue;
        still[i] = 1;
        kept_[o.renderer] = {o.appearance, o.silhouette, o.layer, 0};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.fbo());
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, rect.z, rect.w);
    // (Alpha 0: the background takes no shadow.)
    glClearColor(background.r, background.g, background.b, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float nowhere[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 1, nowhere);
    // Their own shadows come from the still casters only; the moving ones are laid over each
    // frame. Drawn once, so the wider soft edge costs nothing per frame.
    ShadowState stillShadow = shadow;
    stillShadow.dynamicTexture = 0;
    stillShadow.soft = true;
    stillShadow.recordResponse = true;
    pass.DrawCamera(scene, meshes, view, stillShadow, textures, stats, &still);
    restingFrames_ = 0;
    return true;
}

void StillViewCache::Draw(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                          const CameraView& view, const ShadowState& shadow, const ShadowMap& shadowMap,
                          const GpuTextureCache& textures, glm::ivec4 rect, const Framebuffer& target,
                          glm::vec3 background, ScenePass& pass, PassStats& stats, bool* fromCache) {
    *fromCache = false;
    // The picture's size is left out of the test for a view that has held: the first frame
    // after a camera move (drawn smaller while moving) builds the cache at once. A single
    // change of view (a cut to the hands, a new treatment's camera) is cached at once too, as
    // the view almost always holds after it; only a view that keeps changing is drawn whole.
    const std::uint64_t viewKey = ViewKey(scene, view, shadow, shadowMap, background);
    const bool viewHeld = viewKey == lastKey_;
    const bool cut = !viewHeld && !viewChangedBefore_;
    lastKey_ = viewKey;
    viewChangedBefore_ = !viewHeld;
    RenderHash sized;
    sized.Add(viewKey);
    sized.Add(rect.z);
    sized.Add(rect.w);
    const std::uint64_t key = sized.value;

    int restingOutside = 0;
    bool usable = valid_ && key == key_ && Sort(scene, &restingOutside);
    restingFrames_ = restingOutside > 0 ? restingFrames_ + 1 : 0;
    if (usable && (restingFrames_ > kTakeInAfterFrames || restingOutside >= kTakeInAtOnce)) usable = false;
    if (!usable) {
        valid_ = false;
        if (!(viewHeld || cut) || !Build(scene, meshes, view, shadow, textures, rect, background, pass, stats)) {
            // The view is on the move (or there is no picture to keep): draw everything.
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
            glViewport(rect.x, rect.y, rect.z, rect.w);
            glEnable(GL_SCISSOR_TEST);
            glScissor(rect.x, rect.y, rect.z, rect.w);
            glDepthMask(GL_TRUE);
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            pass.DrawCamera(scene, meshes, view, shadow, textures, stats);
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        key_ = key;
        valid_ = true;
        Sort(scene, &restingOutside);
    }
    // The still room, colour and depth, with the moving casters' shadow laid over it, then
    // the rest on top: what moves, what is see-through, and what looks different from its
    // picture (drawn exactly over its old self).
    glDisable(GL_SCISSOR_TEST);
    picture_.CopyTo(target, rect.x, rect.y, rect.z, rect.w);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
    if (shadow.active && shadow.dynamicTexture) {
        const glm::ivec4 reach = MovingShadowReach(scene, meshes, view, shadowMap, rect);
        overlay_.Draw(picture_, rect, reach, shadow, stats);
    }
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    *fromCache = true;
    pass.DrawCamera(scene, meshes, view, shadow, textures, stats, &onTop_);
    glDisable(GL_SCISSOR_TEST);
}

glm::ivec4 StillViewCache::MovingShadowReach(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                                             const CameraView& view, const ShadowMap& shadowMap,
                                             glm::ivec4 rect) const {
    // Only where the shadows can land: the room's big surfaces (floor, walls) would otherwise
    // be shaded again over the whole picture every frame.
    const Frustum frustum = Frustum::FromMatrix(view.viewProjection);
    glm::ivec2 lo(rect.x + rect.z, rect.y + rect.w), hi(rect.x, rect.y);
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const RenderObject& o = scene.objects[i];
        if (!meshes[i] || !fromPicture_[i] || !o.renderer->receiveShadows) continue;
        if (o.layer >= 0 && o.layer < 32 && !(view.cullingMask & (1 << o.layer))) continue;
        if (o.cullable && !frustum.Intersects(o.worldBounds)) continue;
        const glm::ivec4 r = shadowMap.MovingShadowRect(o.worldBounds, view, rect);
        if (r.z <= 0 || r.w <= 0) continue;
        lo = glm::min(lo, glm::ivec2(r.x, r.y));
        hi = glm::max(hi, glm::ivec2(r.x + r.z, r.y + r.w));
    }
    if (hi.x <= lo.x || hi.y <= lo.y) return glm::ivec4(0);
    return glm::ivec4(lo, hi - lo);
}

}  // namespace np::gl
