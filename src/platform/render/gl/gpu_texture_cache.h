#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/gl_api.h"
#include "platform/render/texture_reduction.h"

namespace np {
class Texture;
}

namespace np::gl {

struct UploadStats {
    int textureUploads = 0;
    std::int64_t texelsUploaded = 0;
    int meshUploads = 0;
};

// GPU copies of CPU textures. A copy is brought up to date when its texture's revision moved:
// only the dirty rectangle goes up (glTexSubImage2D), so a brush stroke costs microseconds.
// A texture with a gpuReduction goes up that many times smaller per side.
// Call Prepare for every texture of the frame before the first draw: an upload into a texture
// that a queued draw samples would stall the software rasteriser.
class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The GL texture for the picture, uploaded first if it changed; 0 for none.
    GLuint Prepare(const std::shared_ptr<const Texture>& texture, UploadStats& stats);
    // The GL texture already prepared this frame (0 when it was not).
    GLuint Find(const Texture* texture) const;
    // Frees copies of textures nobody holds any more.
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        GLuint id = 0;
        int width = 0;  // of the GPU copy
        int height = 0;
        int reduction = 1;
        std::uint64_t revision = 0;
        int wrap = -1;
        bool mipmaps = false;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    ReducedTexels reduced_;  // scratch for reduced uploads
};

}  // namespace np::gl
