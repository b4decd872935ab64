/*
 * Edits a mesh's vertex and index lists and derives normals, tangents and bounds from them. The
 * lists are not checked against each other when set, so the derivations skip triangles with
 * out-of-range indices. Normals must be current before tangents are computed, since tangents are
 * made perpendicular to them. Edits move the revision on, which also retires the coarser mesh;
 * recomputing bounds alone does not.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace np {

// A bad index yields a reference to one static empty list, so it stays valid after the call.
const std::vector<std::uint32_t>& Mesh::triangles(int subMesh) const {
    static const std::vector<std::uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    tangents_.clear();
    subMeshes_.clear();
    blendShapes_.clear();
    // The revision counts on rather than restarting, so a GPU copy can't mistake the emptied mesh
    // for one it has already uploaded.
    bounds_ = Bounds();
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    // Skipped sub-meshes come out empty: setting number 2 on an empty mesh also creates 0 and 1.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (const auto& tris : subMeshes_) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Left-handed winding: clockwise seen from the front.
            const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is twice the triangle's area long, so summing before normalising
            // gives larger triangles more weight.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices in no triangle, or whose triangles cancel out, point up instead of dividing by
        // zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of the box: x from 2 to 6 gives
    // centre 4, extent 2.
    glm::vec3 lo = vertices_.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateTangents() {
    std::vector<glm::vec3> tan(vertices_.size(), glm::vec3(0.0f));
    if (uv_.size() == vertices_.size()) {
        for (const auto& tris : subMeshes_) {
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
                if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
                const glm::vec3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
                const glm::vec2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
                const float det = d1.x * d2.y - d2.x * d1.y;
                // Texture coordinates that lie on a line give no direction along u, and dividing
                // would blow up.
                if (std::abs(det) < 1e-12f) continue;
                // Solves the two edges for the direction in which u grows; with d1 = (1, 0) and d2
                // = (0, 1), det is 1 and t is e1.
                const glm::vec3 t = (e1 * d2.y - e2 * d1.y) / det;
                tan[a] += t;
                tan[b] += t;
                tan[c] += t;
            }
        }
    }
    tangents_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const glm::vec3 n = i < normals_.size() ? normals_[i] : glm::vec3(0, 1, 0);
        glm::vec3 t = tan[i] - n * glm::dot(n, tan[i]);
        // Without a usable tangent, any perpendicular will do; the axis is switched when the
        // normal lies near x, where that cross product would shrink towards zero.
        if (glm::dot(t, t) < 1e-12f) t = glm::abs(n.x) < 0.9f ? glm::cross(n, glm::vec3(1, 0, 0)) : glm::cross(n, glm::vec3(0, 1, 0));
        tangents_[i] = glm::vec4(glm::normalize(t), 1.0f);
    }
    Touch();
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, int subMesh) {
    // Taken before the vertices are added: with 4 already here, the other mesh's index 2 becomes
    // 6.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const glm::vec3& v : other.vertices_) vertices_.push_back(glm::vec3(transform * glm::vec4(v, 1.0f)));
    for (size_t i = 0; i < other.vertices_.size(); ++i) {
        const glm::vec3 n = i < other.normals_.size() ? other.normals_[i] : glm::vec3(0, 1, 0);
        normals_.push_back(glm::normalize(normalMatrix * n));
        uv_.push_back(i < other.uv_.size() ? other.uv_[i] : glm::vec2(0.0f));
        if (!other.colors_.empty() || !colors_.empty()) {
            // The vertices are already in, so this size is the current vertex's own index; earlier
            // vertices without a colour are filled with white.
            colors_.resize(vertices_.size() - other.vertices_.size() + i, glm::vec4(1.0f));
            colors_.push_back(i < other.colors_.size() ? other.colors_[i] : glm::vec4(1.0f));
        }
    }
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    auto& target = subMeshes_[static_cast<size_t>(subMesh)];
    for (const auto& tris : other.subMeshes_) {
        for (std::uint32_t index : tris) target.push_back(base + index);
    }
    RecalculateBounds();
    Touch();
}

}  // namespace np
