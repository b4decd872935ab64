/*
 * Turns particle batches into quads and draws them for a camera. Prepare flattens the batches into
 * one vertex list, four vertices to a particle, and records a range for each batch with something
 * to show; Draw walks those ranges in the same order, switching program, texture and blending to
 * suit. Init has to succeed first, and Prepare has to run before Draw. Warm uploads its own quad
 * into the same buffer, so calling it between the two would replace the frame's particles.
 */
#include "platform/render/gl/particle_pass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/particle_batch.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace np::gl {

namespace {
// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128. The clamp comes first because
// converting an out-of-range float to a byte is undefined.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

bool ParticlePass::Init(std::string* error) {
    const char* defines[2] = {"", "#define TEXTURED 1\n"};
    for (int i = 0; i < 2; ++i) {
        if (!programs_[i].Build(i ? "particles textured" : "particles", defines[i], shaders::kParticleVertex,
                                shaders::kParticleFragment, error)) {
            return false;
        }
        glUseProgram(programs_[i].id());
        programs_[i].BindSampler("uTexture", 0);
        viewProj_[i] = programs_[i].Uniform("uViewProj");
        right_[i] = programs_[i].Uniform("uCameraRight");
        up_[i] = programs_[i].Uniform("uCameraUp");
    }
    quads_.Init(sizeof(Vertex), {{3, GL_FLOAT, GL_FALSE, offsetof(Vertex, center)},
                                 {2, GL_FLOAT, GL_FALSE, offsetof(Vertex, corner)},
                                 {2, GL_FLOAT, GL_FALSE, offsetof(Vertex, sizeRotation)},
                                 {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color)}});
    return true;
}

void ParticlePass::Prepare(const std::vector<ParticleBatch*>& batches, GpuTextureCache& textures,
                           UploadStats& stats) {
    vertices_.clear();
    ranges_.clear();
    particleCount_ = 0;
    // Corners in the order the quad indices expect: bottom left, top left, top right, bottom right.
    static const float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (ParticleBatch* batch : batches) {
        Range range;
        // Counted in quads, not vertices, as QuadBatch::Draw expects: if the first batch emits 3
        // particles, the second starts at 3, which is vertex 12.
        range.first = particleCount_;
        // Zero sends the range to the untextured program, both for a batch without a texture and
        // when the cache returns 0.
        range.texture = batch->texture ? textures.Prepare(batch->texture, stats) : 0;
        range.additive = batch->blend == ParticleBatch::Blend::Additive;
        range.layer = batch->gameObject().layer();
        // Positions alone go through this matrix. Size and rotation are passed on unchanged, so
        // scaling the object spreads its particles without enlarging them.
        const glm::mat4 toWorld = batch->worldSpace ? glm::mat4(1.0f) : batch->transform().localToWorldMatrix();
        for (const Billboard& p : batch->particles) {
            // A skipped particle takes no quad, so the counts stay in step with the vertices
            // pushed.
            if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
            const glm::vec3 c = batch->worldSpace ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            const std::uint8_t rgba[4] = {ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a)};
            for (const auto& corner : kCorners) {
                vertices_.push_back({{c.x, c.y, c.z}, {corner[0], corner[1]}, {p.size, p.rotation},
                                     {rgba[0], rgba[1], rgba[2], rgba[3]}});
            }
            ++range.count;
            ++particleCount_;
        }
        if (range.count > 0) ranges_.push_back(range);
    }
    quads_.Upload(vertices_.data(), particleCount_);
}

void ParticlePass::Warm(GLuint texture) {
    const Vertex corners[4] = {};
    quads_.Upload(corners, 1);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    quads_.Bind();
    for (int program = 0; program < 2; ++program) {
        glUseProgram(programs_[program].id());
        // Two programs times two blends make the four combinations Draw can ask for; a blend
        // changed there has to change here too.
        for (const bool additive : {false, true}) {
            if (additive) {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            DrawVariants::Note(program ? 1u : 0u);
            quads_.Draw(0, 1);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void ParticlePass::Draw(const CameraView& view, PassStats& stats) {
    if (ranges_.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Without depth writes, overlapping particles cannot cut holes in each other, whatever order
    // they are drawn in.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    quads_.Bind();
    // No program matches -1, so the first visible range sets the camera uniforms afresh for this
    // view.
    int program = -1;
    for (const Range& r : ranges_) {
        // A layer outside 0 to 31 has no bit in the mask and is drawn for every camera.
        if (r.layer >= 0 && r.layer < 32 && !(view.cullingMask & (1 << r.layer))) continue;
        const int wanted = r.texture ? 1 : 0;
        if (wanted != program) {
            program = wanted;
            glUseProgram(programs_[program].id());
            glUniformMatrix4fv(viewProj_[program], 1, GL_FALSE, glm::value_ptr(view.viewProjection));
            glUniform3fv(right_[program], 1, glm::value_ptr(view.right));
            glUniform3fv(up_[program], 1, glm::value_ptr(view.up));
        }
        if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
        if (r.additive) {
            // Adds the colour scaled by its alpha and leaves the target's own alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawVariants::Note(r.texture ? 1u : 0u);
        quads_.Draw(r.first, r.count);
        ++stats.drawCalls;
        stats.triangles += r.count * 2;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace np::gl
