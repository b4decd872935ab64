#include "platform/render/gl/interface_layer.h"

#include "platform/log/log.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/overlay_changes.h"

namespace np::gl {

bool InterfaceLayer::Init(std::string* error) {
    if (!composite_.Build("interface layer", "", shaders::kLayerVertex, shaders::kLayerFragment, error)) return false;
    glUseProgram(composite_.id());
    composite_.BindSampler("uLayer", 0);
    pixelToClip_ = composite_.Uniform("uPixelToClip");
    quads_.Init(sizeof(Vertex), {{2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)}});
    return true;
}

void InterfaceLayer::Warm(GLuint picture) {
    const Vertex corners[4] = {};
    quads_.Upload(corners, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(composite_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    quads_.Bind();
    DrawVariants::Note(1u);
    quads_.Draw(0, 1);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void InterfaceLayer::Draw(glm::ivec2 screen, const OverlayChanges& changes, OverlayPass& overlay, int& drawCalls) {
    if (changes.covered().empty() && changes.changed().empty()) return;
    std::string error;
    // No depth buffer: quads are drawn in order, never depth-tested (2 MB saved at 540x960).
    if (!failed_ && !picture_.Ensure(Framebuffer::Kind::ColorAndDepth, screen.x, screen.y, GL_RGBA8, 0, &error)) {
        Log::Error("renderer: interface picture: " + error + "; drawing the interface whole every frame");
        failed_ = true;
    }
    if (failed_) {
        overlay.Draw(screen, drawCalls, glm::ivec4(0, 0, screen.x, screen.y));
        return;
    }
    // (A picture made anew, for a new window size, is drawn whole: the changes count a new
    // size as a change everywhere.)
    // Draw again where anything changed: cleared to nothing, then every quad in order, held to
    // the rectangle (the blend leaves premultiplied colour in the picture).
    if (!changes.changed().empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, picture_.fbo());
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        for (const glm::ivec4& r : changes.changed()) {
            glEnable(GL_SCISSOR_TEST);  // the overlay pass leaves it off
            glScissor(r.x, r.y, r.z, r.w);
            glClear(GL_COLOR_BUFFER_BIT);
            overlay.Draw(screen, drawCalls, r);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Laid over the scene where the quads are.
    vertices_.clear();
    for (const glm::ivec4& r : changes.covered()) {
        const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
        const float x1 = static_cast<float>(r.x + r.z), y1 = static_cast<float>(r.y + r.w);
        vertices_.push_back({{x0, y0}});
        vertices_.push_back({{x0, y1}});
        vertices_.push_back({{x1, y1}});
        vertices_.push_back({{x1, y0}});
    }
    const int count = static_cast<int>(changes.covered().size());
    if (count == 0) return;
    quads_.Upload(vertices_.data(), count);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(composite_.id());
    glUniform2f(pixelToClip_, 2.0f / static_cast<float>(screen.x), 2.0f / static_cast<float>(screen.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_.colorTexture());
    quads_.Bind();
    DrawVariants::Note(1u);
    quads_.Draw(0, count);
    ++drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace np::gl
