#include "platform/render/gl/overlay_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list_2d.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/texture.h"

namespace np::gl {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

bool OverlayPass::Init(std::string* error) {
    const char* defines[3] = {"", "#define TEXTURED 1\n", "#define COVERAGE 1\n"};
    const char* names[3] = {"overlay colour", "overlay picture", "overlay text"};
    for (int i = 0; i < 3; ++i) {
        if (!programs_[i].Build(names[i], defines[i], shaders::kOverlayVertex, shaders::kOverlayFragment, error)) {
            return false;
        }
        glUseProgram(programs_[i].id());
        programs_[i].BindSampler("uTexture", 0);
        pixelToClip_[i] = programs_[i].Uniform("uPixelToClip");
    }
    quads_.Init(sizeof(Vertex), {{2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},
                                 {2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv)},
                                 {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color)}});
    return true;
}

void OverlayPass::Prepare(const std::vector<const DrawList2D*>& lists, GpuTextureCache& textures,
                          UploadStats& stats) {
    vertices_.clear();
    batches_.clear();
    quadCount_ = 0;
    for (const DrawList2D* list : lists) {
        for (const Quad2D& q : list->quads()) {
            Batch key;
            if (q.texture) {
                key.texture = textures.Prepare(q.texture, stats);
                key.mode = key.texture == 0 ? 0 : (q.alphaTexture ? 2 : 1);
            }
            key.clipped = q.clip.z > 0.0f;
            if (key.clipped) {
                key.clip = glm::ivec4(static_cast<int>(std::floor(q.clip.x)), static_cast<int>(std::floor(q.clip.y)),
                                      static_cast<int>(std::ceil(q.clip.z)), static_cast<int>(std::ceil(q.clip.w)));
                if (key.clip.z <= 0 || key.clip.w <= 0) continue;  // clipped away entirely
            }
            Batch* last = batches_.empty() ? nullptr : &batches_.back();
            if (!last || last->mode != key.mode || last->texture != key.texture || last->clipped != key.clipped ||
                (key.clipped && last->clip != key.clip)) {
                key.first = quadCount_;
                batches_.push_back(key);
                last = &batches_.back();
            }
            ++last->count;
            ++quadCount_;
            const std::uint8_t c[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
            const glm::vec2 uv[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
            for (int k = 0; k < 4; ++k) {
                vertices_.push_back({{q.corners[k].x, q.corners[k].y}, {uv[k].x, uv[k].y}, {c[0], c[1], c[2], c[3]}});
            }
        }
    }
    quads_.Upload(vertices_.data(), quadCount_);
}

void OverlayPass::Draw(glm::ivec2 screen, int& drawCalls) {
    if (batches_.empty()) return;
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    quads_.Bind();
    int program = -1;
    bool scissor = false;
    for (const Batch& b : batches_) {
        if (b.mode != program) {
            program = b.mode;
            glUseProgram(programs_[program].id());
            glUniform2f(pixelToClip_[program], 2.0f / static_cast<float>(screen.x), 2.0f / static_cast<float>(screen.y));
        }
        if (b.mode != 0) glBindTexture(GL_TEXTURE_2D, b.texture);
        if (b.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            glScissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        quads_.Draw(b.first, b.count);
        ++drawCalls;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace np::gl
