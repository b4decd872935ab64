#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/shader_program.h"

namespace np {
class DrawList2D;
}

namespace np::gl {

// The interface layer's quads, drawn last, in list order, at full window resolution with
// alpha blending. Consecutive quads that share a texture, mode and clip become one draw.
class OverlayPass {
public:
    bool Init(std::string* error);
    // Builds this frame's vertices and brings the quads' textures up to date; call before
    // the first draw of the frame.
    void Prepare(const std::vector<const DrawList2D*>& lists, GpuTextureCache& textures, UploadStats& stats);
    void Draw(glm::ivec2 screen, int& drawCalls);
    int quadCount() const { return quadCount_; }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        std::uint8_t color[4];
    };
    struct Batch {
        int first = 0;
        int count = 0;
        int mode = 0;  // 0 plain colour, 1 texture, 2 coverage
        GLuint texture = 0;
        bool clipped = false;
        glm::ivec4 clip{0};
    };
    ShaderProgram programs_[3];
    GLint pixelToClip_[3] = {-1, -1, -1};
    QuadBatch quads_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    int quadCount_ = 0;
};

}  // namespace np::gl
