#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shadow_map.h"

namespace np::gl {

// The main camera's picture of everything that holds still (the room, the furniture, the
// shelves), colour and depth, kept between frames. While the camera, the lights and that set
// of objects stay as they are, a frame starts from a copy of it and draws only what moves
// (the customer, the hands, the tools) on top, so the software rasteriser shades the room
// once instead of sixty times a second. The moving casters' shadows are laid over the still
// surfaces they reach.
//
// When the view keeps changing (a camera move), the cache steps aside and frames are drawn
// whole; it is rebuilt once the view has held for a frame.
class StillViewCache {
public:
    // Draws one camera into the bound target's rectangle `rect`, from the cache when it can.
    // `target` is the frame's 3D picture, bound (the cache copies into it).
    void Draw(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes, const CameraView& view,
              const ShadowState& shadow, const ShadowMap& shadowMap, const GpuTextureCache& textures,
              glm::ivec4 rect, const Framebuffer& target, glm::vec3 background, ScenePass& pass, PassStats& stats,
              bool* fromCache);

private:
    std::uint64_t Key(const RenderScene& scene, const CameraView& view, const ShadowState& shadow,
                      const ShadowMap& shadowMap, glm::ivec4 rect, glm::vec3 background) const;

    Framebuffer picture_;
    std::uint64_t key_ = 0;      // what the cached picture shows
    std::uint64_t lastKey_ = 0;  // what the last frame wanted
    bool valid_ = false;
    std::vector<ScenePass::ShadowOverlayItem> overlay_;
};

}  // namespace np::gl
