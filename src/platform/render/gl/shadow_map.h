#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/scene_pass.h"

namespace np::gl {

// The key light's shadow maps: orthographic depth pictures fitted round what the cameras see
// (up to a shadow distance).
//
// Drawing every caster's depth each frame costs about a third of a frame on the software
// rasteriser, yet in play almost everything holds still: the room, the furniture, the
// shelves. So casters that have not moved for a while (MotionTracker) go into a static map,
// drawn again only when that set or the light's view changes, and the moving ones (the
// customer, the tools) into a second map of their own, drawn at the end of each frame for
// the next. Surfaces take the darker of the two lookups.
class ShadowMap {
public:
    // Frames a caster must hold still before it counts as part of the static map.
    static constexpr int kSettleFrames = ScenePass::kStillFrames;

    // How much wider than the region the window is made when it has to change while the
    // camera glides.
    static constexpr float kMovingWindowMargin = 1.3f;

    // Renders (or keeps) the maps for this frame; inactive when there is no shadow-casting
    // key light, nothing to shade or shadows are off. `viewMoving`: the main camera is in the
    // middle of a move.
    ShadowState Update(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                       const std::vector<CameraView>& views, int size, float shadowDistance, bool viewMoving,
                       ScenePass& pass, PassStats& stats, bool* rendered);

    // Draws the moving casters' map for the next frame, after this frame's draws are queued.
    void FinishFrame(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes, ScenePass& pass,
                     PassStats& stats);

    // The pixels of a camera's `viewport` (x, y, width, height) where a moving caster's
    // shadow can fall on the receiver with these world bounds this frame; zero size when none
    // can (or nothing moves).
    glm::ivec4 MovingShadowRect(const Bounds& receiver, const CameraView& view, glm::ivec4 viewport) const;
    // Changes whenever the static map's picture changes.
    std::uint64_t staticHash() const { return staticHash_; }
    static bool IsStatic(const RenderObject& object) { return object.silhouetteStillFrames >= kSettleFrames; }

private:
    // The static map's window in light space: a square round `origin`, and its depth range.
    struct Window {
        glm::vec2 origin{0.0f};
        float half = 0.0f;
        float nearPlane = 0.0f;
        float farPlane = 0.0f;
    };
    struct LightBox {
        glm::vec3 lo;
        glm::vec3 hi;
    };
    bool Draw(Framebuffer& target, const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
              const std::vector<int>& casters, const glm::mat4& lightViewProjection, ScenePass& pass,
              PassStats& stats);
    LightBox ToLight(const Bounds& world) const;
    // Appends the corners of a box (its eight corners in light space) cut down to the prism a
    // caster's box sweeps away from the light.
    static void ClipBoxToPrism(const glm::vec3 corners[8], const LightBox& prism, std::vector<glm::vec3>& out);

    Framebuffer static_;
    Framebuffer moving_[2];  // drawn in turn: one read by this frame, one drawn for the next
    int current_ = 0;
    std::uint64_t movingHash_[2] = {0, 0};
    glm::mat4 movingView_[2] = {glm::mat4(1.0f), glm::mat4(1.0f)};
    std::uint64_t pendingMovingHash_ = 0;
    glm::mat4 pendingView_{1.0f};
    std::vector<int> staticCasters_;
    std::vector<int> dynamicCasters_;
    std::vector<LightBox> dynamicBoxes_;    // this frame's moving casters, in light space
    std::vector<LightBox> movingBoxes_[2];  // the casters as each moving map shows them
    mutable std::vector<glm::vec3> clipped_;
    glm::mat4 lightView_{1.0f};
    glm::mat4 lightToWorld_{1.0f};
    std::uint64_t staticHash_ = 0;
    Window heldWindow_;
    bool hasHeldWindow_ = false;
};

}  // namespace np::gl
