#include "platform/render/gl/shadow_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/log.h"
#include "platform/math/geometry.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_tracker.h"

namespace np::gl {

namespace {
using Hash = RenderHash;

// The moving casters are redrawn every frame they move, so their map has half the
// resolution: a quarter of the fill, and the filtered lookup hides the coarser edge.
int MovingSize(int size) { return std::max(256, size / 2); }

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
                              bool viewMoving, ScenePass& pass, PassStats& stats, bool* rendered) {
    *rendered = false;
    dynamicBoxes_.clear();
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
        const glm::vec3 p = glm::vec3(lightView * glm::vec4(BoxCorner(regionMin, regionMax, i), 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Casters between the light and the region count too: reach back to the scene's edge.
    float towardsLight = hi.z;
    for (int i = 0; i < 8; ++i) {
        towardsLight = std::max(towardsLight, (lightView * glm::vec4(BoxCorner(sceneMin, sceneMax, i), 1.0f)).z);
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
    const float depthStep = std::max(extent / 16.0f, 1e-3f);
    Window window{origin, extent * 0.5f + step,  // the snapped window still covers the region
                  std::floor((-towardsLight - 0.5f) / depthStep) * depthStep,
                  std::ceil((-lo.z + 0.5f) / depthStep) * depthStep};
    if (viewMoving) {
        // While the camera glides, the window is kept for as long as it covers the region at
        // no less than half the resolution; when it must change it is fitted with room to
        // spare. A glide redraws the static map once or twice instead of every few frames,
        // and the exact window comes back when the view holds.
        const Window& h = heldWindow_;
        const bool covers = hasHeldWindow_ && lo.x >= h.origin.x - h.half && hi.x <= h.origin.x + h.half &&
                            lo.y >= h.origin.y - h.half && hi.y <= h.origin.y + h.half &&
                            window.nearPlane >= h.nearPlane && window.farPlane <= h.farPlane &&
                            h.half <= 2.0f * window.half;
        if (covers) {
            window = h;
        } else {
            window.half *= kMovingWindowMargin;
            window.nearPlane -= 2.0f * depthStep;
            window.farPlane += 2.0f * depthStep;
        }
    }
    heldWindow_ = window;
    hasHeldWindow_ = true;
    const float half = window.half;
    const glm::vec2 at = window.origin;
    const glm::mat4 lightProjection =
        glm::ortho(at.x - half, at.x + half, at.y - half, at.y + half, window.nearPlane, window.farPlane);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    const float texel = 2.0f * half / static_cast<float>(size);

    ShadowState state;
    state.active = true;
    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    state.matrix = toTexture * lightViewProjection;
    state.normalOffset = texel * 2.0f;
    state.movingNormalOffset = state.normalOffset * static_cast<float>(size) / static_cast<float>(MovingSize(size));
    state.strength = lights.shadowStrength;
    state.softnessUv = lights.shadowSoftness * 0.5f / static_cast<float>(size);

    // Sort the casters into those holding still and those moving.
    lightView_ = lightView;
    lightToWorld_ = glm::inverse(lightView);
    staticCasters_.clear();
    dynamicCasters_.clear();
    dynamicBoxes_.clear();
    Hash staticHash, dynamicHash;
    staticHash.Add(lightViewProjection);
    staticHash.Add(size);
    dynamicHash.Add(lightViewProjection);
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const RenderObject& o = scene.objects[i];
        if (!meshes[i] || !o.renderer->castShadows) continue;
        const bool still = IsStatic(o);
        Hash& into = still ? staticHash : dynamicHash;
        into.Add(o.renderer);
        into.Add(o.silhouette);
        (still ? staticCasters_ : dynamicCasters_).push_back(static_cast<int>(i));
        if (!still) dynamicBoxes_.push_back(ToLight(o.worldBounds));
    }

    const int movingSize = MovingSize(size);
    std::string error;
    if (!static_.Ensure(Framebuffer::Kind::ShadowDepth, size, size, 0, GL_DEPTH_COMPONENT24, &error) ||
        !moving_[0].Ensure(Framebuffer::Kind::ShadowDepth, movingSize, movingSize, 0, GL_DEPTH_COMPONENT24, &error) ||
        !moving_[1].Ensure(Framebuffer::Kind::ShadowDepth, movingSize, movingSize, 0, GL_DEPTH_COMPONENT24, &error)) {
        Log::Error("renderer: shadow map: " + error + "; no shadows");
        return {};
    }
    if (staticHash.value != staticHash_) {
        if (!Draw(static_, scene, meshes, staticCasters_, lightViewProjection, pass, stats)) return {};
        staticHash_ = staticHash.value;
        *rendered = true;
    }
    state.texture = static_.depthTexture();
    pendingMovingHash_ = 0;
    if (dynamicCasters_.empty()) return state;
    // The moving casters' map was drawn at the end of the last frame, so that this frame's
    // draws never wait for it. It is a frame behind, which nobody sees at 60 frames a second;
    // when the light's view itself changed, it is drawn now.
    if (movingHash_[current_] == 0 || movingView_[current_] != lightViewProjection) {
        if (!Draw(moving_[current_], scene, meshes, dynamicCasters_, lightViewProjection, pass, stats)) return {};
        movingHash_[current_] = dynamicHash.value;
        movingView_[current_] = lightViewProjection;
        movingBoxes_[current_] = dynamicBoxes_;
        *rendered = true;
    }
    pendingMovingHash_ = dynamicHash.value;
    pendingView_ = lightViewProjection;
    state.dynamicTexture = moving_[current_].depthTexture();
    return state;
}

void ShadowMap::FinishFrame(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes, ScenePass& pass,
                            PassStats& stats) {
    if (pendingMovingHash_ == 0 || pendingMovingHash_ == movingHash_[current_]) return;
    // Into the other map: this frame's queued draws still read the current one.
    const int next = 1 - current_;
    if (!Draw(moving_[next], scene, meshes, dynamicCasters_, pendingView_, pass, stats)) return;
    movingHash_[next] = pendingMovingHash_;
    movingView_[next] = pendingView_;
    movingBoxes_[next] = dynamicBoxes_;
    current_ = next;
    pendingMovingHash_ = 0;
}

ShadowMap::LightBox ShadowMap::ToLight(const Bounds& world) const {
    LightBox box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = glm::vec3(lightView_ * glm::vec4(BoxCorner(world.min(), world.max(), i), 1.0f));
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
    return box;
}

glm::ivec4 ShadowMap::MovingShadowRect(const Bounds& receiver, const CameraView& view, glm::ivec4 viewport) const {
    if (dynamicBoxes_.empty()) return glm::ivec4(0);
    // A caster's shadow is its outline swept away from the light (towards -z here); where it
    // can land on the receiver is the receiver's box cut down to that prism. The map being
    // read shows the casters where they were when it was drawn, so those are the boxes used.
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = glm::vec3(lightView_ * glm::vec4(BoxCorner(receiver.min(), receiver.max(), i), 1.0f));
    }
    const glm::mat4 toClip = view.viewProjection * lightToWorld_;
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (const LightBox& c : movingBoxes_[current_]) {
        clipped_.clear();
        ClipBoxToPrism(corners, c, clipped_);
        for (const glm::vec3& p : clipped_) {
            const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
            // A point behind the eye: the shadow may land anywhere on screen.
            if (clip.w <= 1e-4f) return viewport;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
            any = true;
        }
    }
    if (!any) return glm::ivec4(0);
    // A few pixels more for the soft edge and the lookup's normal offset.
    const glm::vec2 size(viewport.z, viewport.w);
    const glm::ivec2 from = glm::max(glm::ivec2(glm::floor((lo * 0.5f + 0.5f) * size)) - 3, glm::ivec2(0));
    const glm::ivec2 to =
        glm::min(glm::ivec2(glm::ceil((hi * 0.5f + 0.5f) * size)) + 3, glm::ivec2(viewport.z, viewport.w));
    if (to.x <= from.x || to.y <= from.y) return glm::ivec4(0);
    return glm::ivec4(viewport.x + from.x, viewport.y + from.y, to.x - from.x, to.y - from.y);
}

void ShadowMap::ClipBoxToPrism(const glm::vec3 corners[8], const LightBox& prism, std::vector<glm::vec3>& out) {
    // The box's six faces (corner bits: x 1, y 2, z 4), each clipped by the prism's five sides
    // (Sutherland-Hodgman); the cut solid's corners all lie on the clipped faces.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    struct Side {
        int axis;
        float value;
        float keep;  // +1: keep the side above the value, -1: below
    };
    const Side sides[5] = {{0, prism.lo.x, 1.0f}, {0, prism.hi.x, -1.0f}, {1, prism.lo.y, 1.0f},
                           {1, prism.hi.y, -1.0f}, {2, prism.hi.z, -1.0f}};
    for (const auto& face : kFaces) {
        std::array<glm::vec3, 16> polygon, next;
        int count = 4;
        for (int k = 0; k < 4; ++k) polygon[static_cast<size_t>(k)] = corners[face[k]];
        for (const Side& side : sides) {
            int kept = 0;
            for (int k = 0; k < count; ++k) {
                const glm::vec3& a = polygon[static_cast<size_t>(k)];
                const glm::vec3& b = polygon[static_cast<size_t>((k + 1) % count)];
                const float da = (a[side.axis] - side.value) * side.keep;
                const float db = (b[side.axis] - side.value) * side.keep;
                if (da >= 0.0f) next[static_cast<size_t>(kept++)] = a;
                if ((da >= 0.0f) != (db >= 0.0f)) next[static_cast<size_t>(kept++)] = a + (b - a) * (da / (da - db));
            }
            count = kept;
            polygon = next;
            if (count == 0) break;
        }
        for (int k = 0; k < count; ++k) out.push_back(polygon[static_cast<size_t>(k)]);
    }
}

bool ShadowMap::Draw(Framebuffer& target, const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                     const std::vector<int>& casters, const glm::mat4& lightViewProjection, ScenePass& pass,
                     PassStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (casters.empty()) return true;
    return pass.DrawShadowCasters(scene, meshes, casters, lightViewProjection, stats);
}

}  // namespace np::gl
