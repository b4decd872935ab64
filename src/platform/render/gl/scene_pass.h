#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gpu_mesh_cache.h"
#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/lit_programs.h"
#include "platform/render/render_scene.h"

namespace np {
class Camera;
class Material;
}  // namespace np

namespace np::gl {

// Where a camera looks from, in the form the passes take.
struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    bool orthographic = false;
    int cullingMask = ~0;

    static CameraView Of(const Camera& camera);
};

// The key light's shadow maps as the lit shader samples them: one of the casters that hold
// still and, when something moves, one of the moving casters alone (same light view).
struct ShadowState {
    bool active = false;
    GLuint texture = 0;         // casters holding still
    GLuint dynamicTexture = 0;  // moving casters; 0 when nothing moves
    glm::mat4 matrix{1.0f};  // world to shadow-map texture coordinates and depth
    float normalOffset = 0.0f;
    float movingNormalOffset = 0.0f;  // the moving map's, for its coarser texels
    float strength = 0.0f;
    float softnessUv = 0.0f;
    bool soft = true;  // four lookups per pixel instead of one
    // Opaque surfaces write into alpha how much of their light a moving caster's full shadow
    // would take away (the cached room, for MovingShadowOverlay).
    bool recordResponse = false;
};

struct PassStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int culled = 0;
};

// The one lit forward pass: opaque surfaces front to back (so the rasteriser's early depth
// test rejects hidden pixels before shading them), then transparent ones back to front.
// Also draws the depth of shadow casters for the key light.
class ScenePass {
public:
    static constexpr int kFlushEveryDraws = 32;
    // Frames an object must hold still before it is drawn into the cached room.
    static constexpr int kStillFrames = 20;

    // Opaque and holding still: fit to be kept in the cached room.
    static bool InStillSubset(const RenderObject& object);

    // `meshes` holds, for each object of the scene, its prepared GPU mesh (null: not drawn).
    // `only`, when given, says per object whether to draw it (the rest are left out).
    void DrawCamera(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes, const CameraView& view,
                    const ShadowState& shadow, const GpuTextureCache& textures, PassStats& stats,
                    const std::vector<std::uint8_t>* only = nullptr);
    // Draws the depth of the given objects (indices into the scene) as seen by the light.
    // Returns false when the depth program cannot be built (logged).
    bool DrawShadowCasters(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                           const std::vector<int>& casters, const glm::mat4& lightViewProjection,
                           PassStats& stats);
    // Draws `mesh`'s first three indices with the lit variant of `features` into the bound
    // target, see-through (blended, no depth writes) or opaque, with whatever textures are
    // bound: the software rasteriser compiles the variant for that state then, not in play.
    void WarmLit(unsigned features, bool seeThrough, const GpuMesh& mesh);
    // The same for the depth of shadow casters.
    void WarmShadowDepth(const GpuMesh& mesh);

private:
    struct DrawItem {
        const RenderObject* object;
        const GpuMesh* mesh;
        const Material* material;
        int subMesh;
        float depth;
        unsigned features;
        int points[2];  // the lamps that reach the object, -1 for none
    };
    void Draw(const DrawItem& item, const CameraView& view, const ShadowState& shadow, const RenderScene& scene,
              const GpuTextureCache& textures, PassStats& stats);
    static void UsePipeline(const LitProgram& program);
    void SetCameraUniforms(LitStage& stage, const CameraView& view, const ShadowState& shadow,
                           const RenderScene& scene);
    static void PickLamps(const RenderLights& lights, const Bounds& bounds, int out[2]);
    bool BuildDepthProgram();
    // A moving casters' map in which everything is lit (0 when it cannot be made).
    GLuint AlwaysLitMap();

    LitPrograms programs_;
    ShaderProgram depthProgram_;
    GLint depthViewProj_ = -1;
    GLint depthModel_ = -1;
    bool depthFailed_ = false;
    Framebuffer alwaysLit_;
    bool alwaysLitFailed_ = false;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::uint64_t cameraStamp_ = 0;
    // Bound state, to skip redundant calls within a pass.
    LitProgram* current_ = nullptr;
    GLuint boundVao_ = 0;
    GLuint boundUnit_[2] = {0, 0};
    int cullMode_ = -1;
};

}  // namespace np::gl
