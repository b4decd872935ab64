#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_api.h"

namespace np {
class Mesh;
}

namespace np::gl {

class GpuMeshCache;
class InterfaceLayer;
class MovingShadowOverlay;
class OverlayPass;
class ParticlePass;
class ScenePass;
struct GpuMesh;

// Draws, once, every program of the renderer with every state it is drawn with in play, into
// targets of a few pixels: the software rasteriser compiles a program's machine code at its
// first draw with a given state (DrawVariants), and each compile is 20 to 50 ms, so done here
// (while the loading picture shows) none is left for the frames of play. The driver also keeps
// the compiled code on disk, so a later start mostly loads it.
//
// The lit surfaces are the parlour's materials as they are drawn: by lighting (lamps near or
// not), by shadow (the soft lookup, the single one of a moving surface and of every surface
// while the camera moves, with the moving casters' map, the cached room's picture that records
// each pixel's shadow response), by textures (none, main picture repeated, clamped or with mipmaps, a paint
// layer) and opaque or see-through. A test plays a customer and requires that no draw of play
// meets a combination that is not here.
class ShaderWarmUp {
public:
    struct Passes {
        ScenePass& scene;
        ParticlePass& particles;
        OverlayPass& overlay;
        InterfaceLayer& interfaceLayer;
        MovingShadowOverlay& movingShadows;
        GpuMeshCache& meshes;
        // Copies a picture of the 3D pass's kind (bound on unit 0) to the window, as the upscale does.
        std::function<void()> resolve;
        // The renderer's state at the start of a frame.
        std::function<void()> resetState;
    };

    // `screen`: the window's pixels; `scene3d`: the 3D picture's. Their sizes decide whether the
    // pictures sampled from them are powers of two, which the compiled code depends on.
    ShaderWarmUp(glm::ivec2 screen, glm::ivec2 scene3d);
    ~ShaderWarmUp();
    ShaderWarmUp(const ShaderWarmUp&) = delete;
    ShaderWarmUp& operator=(const ShaderWarmUp&) = delete;

    int stepCount() const { return static_cast<int>(steps_.size()); }
    // Runs one step (in order, each once); leaves the window's framebuffer bound.
    void Step(int index, Passes& passes);

private:
    enum class Picture { None, Repeat, Clamp, Mipmapped, OddRepeat };
    bool Prepare(Passes& passes);
    GLuint PictureTexture(Picture kind) const;
    void Lit(Passes& passes, unsigned features, Picture main, bool seeThrough, bool stillRoom);

    std::vector<std::function<void(Passes&)>> steps_;
    glm::ivec2 screen_;
    glm::ivec2 scene3d_;
    bool prepared_ = false;
    bool failed_ = false;
    std::shared_ptr<Mesh> triangle_;
    const GpuMesh* triangleGpu_ = nullptr;
    GLuint pictures_[5] = {0, 0, 0, 0, 0};
    Framebuffer sceneTarget_;      // the 3D picture's formats
    Framebuffer interfaceTarget_;  // the interface picture's: colour only, it is never depth-tested
    Framebuffer stillTarget_;  // the cached room's, with the shadow coordinates beside it
    Framebuffer screenPicture_;  // sampled: the interface picture's kind
    Framebuffer scenePicture_;   // sampled: the 3D picture's kind
    Framebuffer stillPicture_;   // sampled: the cached room's kind
    Framebuffer shadowTarget_;
    Framebuffer shadowMap_;  // sampled
};

}  // namespace np::gl
