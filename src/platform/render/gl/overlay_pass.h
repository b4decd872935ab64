#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/overlay_atlas.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/shader_program.h"

namespace np {
class DrawList2D;
}

namespace np::gl {

// The interface layer's quads, drawn last, in list order, at full window resolution with
// alpha blending. A draw mixes pictures (unit 0), glyph coverage (unit 1) and plain colours,
// chosen per quad, and small pictures come from one atlas, so consecutive quads stay in one
// draw until a quad needs another texture on a unit the draw already uses, or another clip.
class OverlayPass {
public:
    bool Init(std::string* error);
    // Builds this frame's vertices and brings the quads' textures up to date; call before
    // the first draw of the frame.
    void Prepare(const std::vector<const DrawList2D*>& lists, GpuTextureCache& textures, UploadStats& stats);
    // Draws the prepared quads into the bound target, no further than `limit` (x, y, width,
    // height in window pixels).
    void Draw(glm::ivec2 screen, int& drawCalls, glm::ivec4 limit);
    int quadCount() const { return quadCount_; }
    // Draws one quad with the given textures bound (0: none on that unit)
    // into the bound target, blended as in play, so the rasteriser compiles it before play.
    void Warm(GLuint picture, GLuint coverage);
    // Draws this frame's quads take.
    int batchCount() const { return static_cast<int>(batches_.size()); }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        std::uint8_t color[4];
        float mode;  // 0 picture, 1 coverage, 2 plain colour
    };
    struct Batch {
        int first = 0;
        int count = 0;
        GLuint texture[2] = {0, 0};  // per unit; 0 while the batch has not used the unit
        bool clipped = false;
        glm::ivec4 clip{0};
    };
    ShaderProgram program_;
    GLint pixelToClip_ = -1;
    OverlayAtlas atlas_;
    QuadBatch quads_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    int quadCount_ = 0;
};

}  // namespace np::gl
