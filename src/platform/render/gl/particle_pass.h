#pragma once

#include <string>
#include <vector>

#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shader_program.h"

namespace np {
class ParticleBatch;
}

namespace np::gl {

// Particle billboards, expanded to face each camera in the vertex shader so that one vertex
// buffer, filled before the first draw, serves every camera. Drawn after the surfaces,
// depth-tested without writing depth.
class ParticlePass {
public:
    bool Init(std::string* error);
    void Prepare(const std::vector<ParticleBatch*>& batches, GpuTextureCache& textures, UploadStats& stats);
    void Draw(const CameraView& view, PassStats& stats);
    // Draws one particle of each kind (soft dot and `texture`, alpha-blended and additive) into
    // the bound target, so the rasteriser compiles them before play.
    void Warm(GLuint texture);
    int particleCount() const { return particleCount_; }

private:
    struct Vertex {
        float center[3];
        float corner[2];
        float sizeRotation[2];
        std::uint8_t color[4];
    };
    struct Range {
        int first = 0;
        int count = 0;
        GLuint texture = 0;
        bool additive = false;
        int layer = 0;
    };
    ShaderProgram programs_[2];  // soft dot, textured
    GLint viewProj_[2] = {-1, -1};
    GLint right_[2] = {-1, -1};
    GLint up_[2] = {-1, -1};
    QuadBatch quads_;
    std::vector<Vertex> vertices_;
    std::vector<Range> ranges_;
    int particleCount_ = 0;
};

}  // namespace np::gl
