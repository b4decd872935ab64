#pragma once

#include <glm/glm.hpp>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shader_program.h"

namespace np::gl {

// Lays the moving casters' shadow (the customer's) over the cached room in one screen pass.
// The room's picture is drawn with its still shadows only, and records per pixel how much of
// the light a full shadow would take away (its alpha) and where the pixel reads the shadow
// map (a second picture). So the pass draws no mesh: each pixel within the reach of the
// moving shadow is looked up in the moving map and darkened by its own amount. (Drawing
// the room's surfaces again for it cost the software rasteriser a third of the frame, in
// triangles as much as in pixels.)
class MovingShadowOverlay {
public:
    // The second picture's format: shadow-map coordinates and depth, 16 bits each.
    static constexpr GLenum kCoordsFormat = GL_RGBA16;

    MovingShadowOverlay() = default;
    ~MovingShadowOverlay();
    MovingShadowOverlay(const MovingShadowOverlay&) = delete;
    MovingShadowOverlay& operator=(const MovingShadowOverlay&) = delete;

    // Draws the shadow into the bound target, which holds a copy of `picture` at `viewport`
    // (x, y, width, height); only pixels inside `reach` are touched. Leaves the scissor test
    // off.
    void Draw(const Framebuffer& picture, glm::ivec4 viewport, glm::ivec4 reach, const ShadowState& shadow,
              PassStats& stats);

    // Lays the overlay over the bound target with textures of the kinds play uses (the
    // picture's colour and coordinates on units 0 and 1, the moving map on unit 3 bound by
    // the caller), so the rasteriser compiles it before play.
    void Warm();

private:
    bool Build();
    // The one full-screen triangle, with no depth, culling or blending, as play and warm-up draw it.
    void DrawTriangle();

    ShaderProgram program_;
    bool failed_ = false;
    GLuint vao_ = 0;
    GLint origin_ = -1, softness_ = -1;
};

}  // namespace np::gl
