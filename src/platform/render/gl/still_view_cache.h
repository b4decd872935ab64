#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/moving_shadow_overlay.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shadow_map.h"

namespace np {
class MeshRenderer;
}

namespace np::gl {

// The main camera's picture of everything that holds still (the room, the furniture, the
// shelves), colour and depth, kept between frames. While the camera, the lights and the
// objects in that picture stay as they are, a frame starts from a copy of it and draws only
// the rest (the customer, the hands, the tools) on top, so the software rasteriser shades the
// room once instead of sixty times a second. The moving casters' shadows are laid over the
// still surfaces they reach.
//
// An object in the picture whose look changes without moving (paint landing on a nail) is
// simply drawn over its old self from then on; one that moves, changes shape or goes away
// makes the picture stale. A few objects that come to rest are taken into the picture after a
// while, not at once, so a run of small changes does not redraw the room each time.
//
// When the view keeps changing (a camera move), the cache steps aside and frames are drawn
// whole; it is rebuilt as soon as the view holds for a frame.
class StillViewCache {
public:
    // Frames that objects come to rest wait before the picture is drawn again with them in it;
    // as many as this at once (a scene that has just settled) are taken in straight away.
    static constexpr int kTakeInAfterFrames = 90;
    static constexpr int kTakeInAtOnce = 16;

    // Draws one camera into the bound target's rectangle `rect`, from the cache when it can.
    // `target` is the frame's 3D picture, bound (the cache copies into it).
    void Draw(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes, const CameraView& view,
              const ShadowState& shadow, const ShadowMap& shadowMap, const GpuTextureCache& textures,
              glm::ivec4 rect, const Framebuffer& target, glm::vec3 background, ScenePass& pass, PassStats& stats,
              bool* fromCache);

    // The overlay of moving shadows on the cached room, to warm up.
    MovingShadowOverlay& movingShadows() { return overlay_; }

private:
    // What the picture depends on apart from the objects in it and its size.
    std::uint64_t ViewKey(const RenderScene& scene, const CameraView& view, const ShadowState& shadow,
                          const ShadowMap& shadowMap, glm::vec3 background) const;
    // Marks which of this frame's objects the picture shows as they are; false when it no
    // longer matches them. Counts the objects at rest that are not in it yet.
    bool Sort(const RenderScene& scene, int* restingOutside);
    // The pixels of the camera's rectangle where a moving caster's shadow can fall on the
    // objects in the picture; zero size when it falls on none.
    glm::ivec4 MovingShadowReach(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                                 const CameraView& view, const ShadowMap& shadowMap, glm::ivec4 rect) const;
    // Draws the still objects into the picture and remembers them.
    bool Build(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes, const CameraView& view,
               const ShadowState& shadow, const GpuTextureCache& textures, glm::ivec4 rect, glm::vec3 background,
               ScenePass& pass, PassStats& stats);

    struct Kept {
        std::uint64_t appearance = 0;
        std::uint64_t silhouette = 0;
        int layer = 0;
        std::uint64_t seenFrame = 0;
    };
    Framebuffer picture_;
    std::unordered_map<const MeshRenderer*, Kept> kept_;  // the objects in the picture
    std::uint64_t key_ = 0;      // the view and size the picture shows
    std::uint64_t lastKey_ = 0;  // the view the last frame wanted, whatever its size
    bool viewChangedBefore_ = false;
    bool valid_ = false;
    std::uint64_t frame_ = 0;
    int restingFrames_ = 0;  // frames objects at rest have waited outside the picture
    std::vector<std::uint8_t> fromPicture_;  // per object of the frame: shown by the picture as it is
    std::vector<std::uint8_t> onTop_;        // per object: drawn over the picture
    MovingShadowOverlay overlay_;
};

}  // namespace np::gl
