#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gpu_texture_cache.h"

namespace np {
class Mesh;
class MeshRenderer;
}  // namespace np

namespace np::gl {

// A mesh on the GPU: one interleaved vertex buffer, one index buffer holding every sub-mesh.
struct GpuMesh {
    struct Range {
        GLsizei first = 0;  // in indices
        GLsizei count = 0;
        // Middle of the sub-mesh's box in the mesh's own space: opaque parts are drawn
        // nearest first by it, so a table top hides its own legs and trim before they are
        // shaded, which the whole object's middle cannot tell apart.
        glm::vec3 center{0.0f};
    };
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    std::vector<Range> subMeshes;
    GLsizeiptr vertexBytes = 0;  // buffer capacities, for in-place updates
    GLsizeiptr indexBytes = 0;
    std::uint64_t revision = 0;
    std::uint64_t weightsRevision = 0;
    bool uploaded = false;

    GLsizei triangleCount(int subMesh) const {
        return subMesh >= 0 && subMesh < static_cast<int>(subMeshes.size()) ? subMeshes[subMesh].count / 3 : 0;
    }
};

// GPU copies of meshes, brought up to date when a mesh's revision moves (dynamic meshes are
// rewritten in place with glBufferSubData). Renderers with shape weights get a copy of their
// own, blended on the CPU only when a weight or the mesh changed.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const GpuMesh* Prepare(const std::shared_ptr<Mesh>& mesh, UploadStats& stats);
    const GpuMesh* PrepareBlended(const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh, UploadStats& stats);
    // Frees copies of meshes and renderers that are gone.
    void Sweep();
    size_t size() const { return shared_.size() + blended_.size(); }

private:
    struct SharedEntry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    struct BlendedEntry {
        std::weak_ptr<const bool> owner;  // the renderer's life token
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, SharedEntry> shared_;
    std::unordered_map<const MeshRenderer*, BlendedEntry> blended_;
    std::vector<glm::vec3> scratchPositions_;
    std::vector<glm::vec3> scratchNormals_;
    std::vector<std::uint8_t> scratchVertices_;
};

}  // namespace np::gl
