#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/shader_program.h"

namespace np {
class OverlayChanges;
}

namespace np::gl {

class OverlayPass;

// The interface's picture, kept between frames with premultiplied alpha. Each frame only the
// rectangles where its quads changed are drawn again, and the picture is laid over the scene
// where the quads cover it. The HUD of a treatment covers more than the window once over in
// blended quads; drawing all of them every frame cost the software rasteriser more than the
// 3D view did.
class InterfaceLayer {
public:
    bool Init(std::string* error);
    // Brings the picture up to date through `overlay` (already prepared for this frame) and
    // lays it over the bound window. Falls back to drawing the quads straight onto the window
    // when the picture cannot be made.
    // Lays a picture of the interface's kind (`picture`) over the bound target as in play, so
    // the rasteriser compiles it before play.
    void Warm(GLuint picture);
    void Draw(glm::ivec2 screen, const OverlayChanges& changes, OverlayPass& overlay, int& drawCalls);

private:
    struct Vertex {
        float position[2];
    };
    Framebuffer picture_;
    ShaderProgram composite_;
    GLint pixelToClip_ = -1;
    QuadBatch quads_;
    std::vector<Vertex> vertices_;
    bool failed_ = false;
};

}  // namespace np::gl
