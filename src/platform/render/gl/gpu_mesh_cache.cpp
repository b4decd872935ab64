/*
 * Turns CPU meshes into vertex and index buffers ready to draw, and keeps them in step with their
 * source. Both entry points look up a copy by address, discard it if that address now stands for
 * something else, create buffers if there are none, and upload only when a revision number
 * differs. Vertices pass through scratch vectors that the next upload overwrites. A GL context
 * must be current whenever buffers are made or freed, including in the destructor and Sweep.
 */
#include "platform/render/gl/gpu_mesh_cache.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/render/blend_shapes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace np::gl {

namespace {
// position, normal, uv as floats; colour as four bytes.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
static_assert(sizeof(Vertex) == 36);

// Clamps, then rounds to nearest by adding a half: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
// 255.5, cut to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The position count decides the vertex count; shorter normal, uv or colour arrays are filled up
// with an upward normal, zero uv and white. Positions and normals are arguments so that blended
// ones can replace the mesh's own.
void Interleave(const Mesh& mesh, const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                std::vector<std::uint8_t>& out) {
    const size_t count = positions.size();
    out.resize(count * sizeof(Vertex));
    auto* v = reinterpret_cast<Vertex*>(out.data());
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 p = positions[i];
        const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
        v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
}

void CreateBuffers(GpuMesh& gpu) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // The index buffer binding is part of the vertex array's state, so it is made while the vertex
    // array is bound and comes back with it at draw time.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void DeleteBuffers(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    // Back to defaults: the zero names make callers create new buffers, the zero capacities force
    // new storage, and the cleared flag forces a full upload.
    gpu = GpuMesh();
}

// Writes into the existing buffer when it is large enough and the mesh is marked dynamic;
// otherwise gives the buffer new storage.
void WriteBuffer(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes, bool dynamic) {
    if (dynamic && bytes <= capacity && bytes > 0) {
        glBufferSubData(target, 0, bytes, data);
        return;
    }
    // Dynamic meshes get a little headroom so that a growing mesh is not reallocated each time.
    const GLsizeiptr size = dynamic ? bytes + bytes / 4 : bytes;
    // Allocated without data, since the store may be larger than the source, then filled. With
    // 1000 bytes a dynamic buffer gets 1250, so a later 1200 fits in place while 1300 allocates
    // 1625.
    glBufferData(target, size, nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
    capacity = size;
}

void UploadIndices(const Mesh& mesh, GpuMesh& gpu) {
    std::vector<std::uint32_t> indices;
    gpu.subMeshes.clear();
    const auto vertexCount = static_cast<std::uint32_t>(mesh.vertexCount());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        GpuMesh::Range range;
        // Sub-meshes lie one after another: if the first keeps two triangles, it covers indices 0
        // to 5 and the next starts at 6.
        range.first = static_cast<GLsizei>(indices.size());
        const auto& tris = mesh.triangles(s);
        const auto& positions = mesh.vertices();
        glm::vec3 low(std::numeric_limits<float>::max());
        glm::vec3 high(-std::numeric_limits<float>::max());
        // Whole triangles with every corner in range; a bad index would read past the buffer.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (tris[i] >= vertexCount || tris[i + 1] >= vertexCount || tris[i + 2] >= vertexCount) continue;
            indices.insert(indices.end(), {tris[i], tris[i + 1], tris[i + 2]});
            for (size_t k = i; k < i + 3; ++k) {
                low = glm::min(low, positions[tris[k]]);
                high = glm::max(high, positions[tris[k]]);
            }
        }
        range.count = static_cast<GLsizei>(indices.size()) - range.first;
        // An empty sub-mesh keeps the default centre, because low and high still hold their huge
        // starting values. A box from (0, 0, 0) to (2, 4, 0) gives (1, 2, 0).
        if (range.count > 0) range.center = 0.5f * (low + high);
        // Pushed even when empty, so that positions in this list match the mesh's sub-mesh
        // numbers.
        gpu.subMeshes.push_back(range);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBytes, indices.data(),
                static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), mesh.isDynamic());
    glBindVertexArray(0);
}

void UploadVertices(const Mesh& mesh, const std::vector<std::uint8_t>& vertices, GpuMesh& gpu) {
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    WriteBuffer(GL_ARRAY_BUFFER, gpu.vertexBytes, vertices.data(), static_cast<GLsizeiptr>(vertices.size()),
                mesh.isDynamic());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, entry] : shared_) DeleteBuffers(entry.gpu);
    for (auto& [key, entry] : blended_) DeleteBuffers(entry.gpu);
}

const GpuMesh* GpuMeshCache::Prepare(const std::shared_ptr<Mesh>& mesh, UploadStats& stats) {
    if (!mesh) return nullptr;
    // Creates an empty entry on first sight. unordered_map keeps element addresses through
    // rehashing, so the returned pointer holds until Sweep erases the entry.
    SharedEntry& entry = shared_[mesh.get()];
    if (entry.gpu.uploaded && entry.source.lock() != mesh) DeleteBuffers(entry.gpu);  // address reused
    if (!entry.gpu.vao) CreateBuffers(entry.gpu);
    if (!entry.gpu.uploaded || entry.gpu.revision != mesh->revision()) {
        entry.source = mesh;
        Interleave(*mesh, mesh->vertices(), mesh->normals(), scratchVertices_);
        UploadVertices(*mesh, scratchVertices_, entry.gpu);
        UploadIndices(*mesh, entry.gpu);
        entry.gpu.revision = mesh->revision();
        entry.gpu.uploaded = true;
        ++stats.meshUploads;
    }
    return &entry.gpu;
}

const GpuMesh* GpuMeshCache::PrepareBlended(const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh,
                                            UploadStats& stats) {
    if (!mesh) return nullptr;
    BlendedEntry& entry = blended_[&renderer];
    // A new renderer may have taken a dead one's address, or the same renderer may now show
    // another mesh; either way the stored revision numbers prove nothing.
    const bool reused = entry.gpu.uploaded && (entry.owner.expired() || entry.source.lock() != mesh);
    if (reused) DeleteBuffers(entry.gpu);
    if (!entry.gpu.vao) CreateBuffers(entry.gpu);
    const bool meshChanged = !entry.gpu.uploaded || entry.gpu.revision != mesh->revision();
    if (meshChanged || entry.gpu.weightsRevision != renderer.blendShapeRevision()) {
        entry.owner = renderer.LifeToken();
        entry.source = mesh;
        BlendShapeVertices(*mesh, renderer.blendShapeWeights(), scratchPositions_, scratchNormals_);
        Interleave(*mesh, scratchPositions_, scratchNormals_, scratchVertices_);
        // Every weight change rewrites the same buffer, so it is always updated in place.
        glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
        WriteBuffer(GL_ARRAY_BUFFER, entry.gpu.vertexBytes, scratchVertices_.data(),
                    static_cast<GLsizeiptr>(scratchVertices_.size()), true);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Weights move vertices only, so a weight change alone leaves the indices and sub-mesh
        // centres as they were; the centres come from the unblended positions.
        if (meshChanged) UploadIndices(*mesh, entry.gpu);
        entry.gpu.revision = mesh->revision();
        entry.gpu.weightsRevision = renderer.blendShapeRevision();
        entry.gpu.uploaded = true;
        ++stats.meshUploads;
    }
    return &entry.gpu;
}

void GpuMeshCache::Sweep() {
    for (auto it = shared_.begin(); it != shared_.end();) {
        if (it->second.source.expired()) {
            DeleteBuffers(it->second.gpu);
            it = shared_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = blended_.begin(); it != blended_.end();) {
        // A blended copy needs both its renderer and its mesh, so losing either frees it.
        if (it->second.owner.expired() || it->second.source.expired()) {
            DeleteBuffers(it->second.gpu);
            it = blended_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace np::gl

