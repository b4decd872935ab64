/*
 * Darkens the already drawn room by the moving casters' shadow, using one triangle confined to a
 * scissor rectangle. Draw and Warm both build the program on first need and finish in
 * DrawTriangle, so they draw under the same depth, culling and blending state. A failed build sets
 * failed_, after which both return without drawing.
 */
#include "platform/render/gl/moving_shadow_overlay.h"

#include <string>

#include "platform/log/log.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/shader_sources.h"

namespace np::gl {

MovingShadowOverlay::~MovingShadowOverlay() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool MovingShadowOverlay::Build() {
    std::string error;
    if (!program_.Build("moving shadows", "", shaders::kShadowOverlayVertex, shaders::kShadowOverlayFragment, &error)) {
        Log::Error("renderer: " + error + "; moving casters leave no shadow on the still room");
        failed_ = true;
        return false;
    }
    glUseProgram(program_.id());
    // These units must match the ones Draw binds its textures to; unit 2 is not used here.
    program_.BindSampler("uPicture", 0);
    program_.BindSampler("uShadowCoords", 1);
    program_.BindSampler("uDynamicShadowMap", 3);
    origin_ = program_.Uniform("uOrigin");
    softness_ = program_.Uniform("uSoftnessUv");
    // No buffer or attribute is ever attached to this vertex array; it exists because core GL
    // needs one bound to draw.
    glGenVertexArrays(1, &vao_);
    return true;
}

void MovingShadowOverlay::Warm() {
    if (failed_ || (!program_.id() && !Build())) return;
    glUseProgram(program_.id());
    DrawTriangle();
}

// Blending is off, so the shader's output replaces the target's pixel. Culling, depth writes and
// depth testing are switched on afterwards whatever they were before, while blending stays off.
void MovingShadowOverlay::DrawTriangle() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    // 1 | 2 | 8 sets bits 0, 1 and 3, the same numbers as the sampler units.
    DrawVariants::Note(1u | 2u | 8u);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void MovingShadowOverlay::Draw(const Framebuffer& picture, glm::ivec4 viewport, glm::ivec4 reach,
                               const ShadowState& shadow, PassStats& stats) {
    // Checked before Build, so nothing is compiled until there is a moving shadow to lay down.
    if (!shadow.active || !shadow.dynamicTexture || !picture.secondColorTexture() || reach.z <= 0 || reach.w <= 0 ||
        failed_) {
        return;
    }
    if (!program_.id() && !Build()) return;
    glUseProgram(program_.id());
    glUniform2f(origin_, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1f(softness_, shadow.soft ? shadow.softnessUv : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.colorTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picture.secondColorTexture());
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadow.dynamicTexture);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glEnable(GL_SCISSOR_TEST);
    // The reach goes to GL as it is, so it must be in the target's coordinates like the viewport,
    // not relative to the viewport's corner.
    glScissor(reach.x, reach.y, reach.z, reach.w);
    DrawTriangle();
    ++stats.drawCalls;
    glDisable(GL_SCISSOR_TEST);
    // Clears units 1 and 0 in that order, leaving unit 0 active; the moving map stays bound on
    // unit 3.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace np::gl
