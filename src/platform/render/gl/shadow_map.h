#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/scene_pass.h"

namespace np::gl {

// The key light's shadow map: an orthographic depth picture fitted round what the cameras
// see (up to a shadow distance), sampled with bilinear comparisons for a soft edge.
//
// Drawing every caster's depth each frame costs about a third of a frame on the software
// rasteriser, yet in play almost everything holds still: the room, the furniture, the
// shelves. So casters that have not moved for a while are drawn once into a static map;
// each frame that map is copied and only the moving casters (the customer, the tools) are
// drawn over the copy. Nothing moving at all: the static map is used as it is.
class ShadowMap {
public:
    // Renders (or keeps) the map for this frame; inactive when there is no shadow-casting key
    // light, nothing to shade or shadows are off.
    ShadowState Update(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                       const std::vector<CameraView>& views, int size, float shadowDistance, ScenePass& pass,
                       PassStats& stats, bool* rendered);

    // Frames a caster must hold still before it counts as part of the static map.
    static constexpr int kSettleFrames = 20;

private:
    struct Caster {
        std::weak_ptr<const bool> token;
        std::uint64_t hash = 0;
        int stillFrames = 0;
        std::uint64_t seenFrame = 0;
    };
    bool Draw(Framebuffer& target, const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
              const std::vector<int>& casters, const glm::mat4& lightViewProjection, ScenePass& pass,
              PassStats& stats);
    void CopyStaticToDynamic(int size);

    Framebuffer static_;
    Framebuffer dynamic_;
    std::unordered_map<const void*, Caster> casters_;
    std::vector<int> staticCasters_;
    std::vector<int> dynamicCasters_;
    std::uint64_t staticHash_ = 0;
    std::uint64_t dynamicHash_ = 0;
    std::uint64_t frame_ = 0;
    int copyImage_ = -1;  // glCopyImageSubData available (GL 4.3): -1 not yet asked
};

}  // namespace np::gl
