/*
 * Gathers points and index triples into parallel arrays and turns them into a Mesh, and derives
 * shape targets by comparing two sets of positions over the same triangles. Vertices have to be
 * added before the triangles that name them, because the winding check reads their positions and
 * normals. Triangles land in the sub-mesh selected at that moment, and Build copies everything
 * out, so a builder can go on growing afterwards.
 */
#include "platform/render/procedural/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace np {

std::uint32_t MeshBuilder::AddVertex(const SurfacePoint& p) {
    positions_.push_back(p.position);
    const float len = glm::length(p.normal);
    // A normal too short to normalise becomes straight up, which avoids a division by zero.
    normals_.push_back(len > 1e-8f ? p.normal / len : glm::vec3(0.0f, 1.0f, 0.0f));
    uvs_.push_back(p.uv);
    colors_.push_back(p.color);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    const float area2 = glm::length(face);
    // Scale-aware degeneracy test: compare with the longest edge squared.
    const float edge = std::max({glm::distance(positions_[a], positions_[b]), glm::distance(positions_[b], positions_[c]),
                                 glm::distance(positions_[c], positions_[a])});
    // With a longest edge of 1 the limit is 1e-7, with 0.001 it is 1e-13. Below an edge of about
    // 0.0003 the fixed floor of 1e-14 takes over.
    if (area2 <= 1e-7f * edge * edge || area2 < 1e-14f) return;
    const glm::vec3 n = normals_[a] + normals_[b] + normals_[c];
    auto& tris = triangles_[static_cast<std::size_t>(subMesh_)];
    // The summed vertex normals stand for the outward side; swapping two corners turns the face
    // round without changing its shape.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
}

void MeshBuilder::AddRawTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    triangles_[static_cast<std::size_t>(subMesh_)].insert(triangles_[static_cast<std::size_t>(subMesh_)].end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

std::uint32_t MeshBuilder::AddGrid(int columns, int rows, const std::function<SurfacePoint(float, float)>& surface) {
    const auto first = static_cast<std::uint32_t>(positions_.size());
    const int stride = columns + 1;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            AddVertex(surface(static_cast<float>(i) / static_cast<float>(columns),
                              static_cast<float>(j) / static_cast<float>(rows)));
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // With 2 columns the stride is 3, so the cell at i = 1, j = 0 has corners 1, 2, 5 and
            // 4 after `first`.
            const std::uint32_t a = first + static_cast<std::uint32_t>(j * stride + i);
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + static_cast<std::uint32_t>(stride) + 1;
            const std::uint32_t d = a + static_cast<std::uint32_t>(stride);
            // Split along the shorter diagonal so curved grids stay smooth.
            if (glm::distance(positions_[a], positions_[c]) <= glm::distance(positions_[b], positions_[d])) {
                AddQuad(a, b, c, d);
            } else {
                AddTriangle(a, b, d);
                AddTriangle(b, c, d);
            }
        }
    }
    return first;
}

void MeshBuilder::SetSubMesh(int subMesh) {
    subMesh_ = std::max(0, subMesh);
    // The list only grows. Selecting 3 on a new builder leaves 1 and 2 empty, and Build still
    // passes them on so that sub-mesh numbers keep their meaning.
    if (static_cast<std::size_t>(subMesh_) >= triangles_.size()) triangles_.resize(static_cast<std::size_t>(subMesh_) + 1);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(positions_);
    mesh->SetNormals(normals_);
    mesh->SetUV(uvs_);
    // Colours only when some vertex is not plain white: the renderer then skips them.
    for (const glm::vec4& c : colors_) {
        if (c != glm::vec4(1.0f)) {
            mesh->SetColors(colors_);
            break;
        }
    }
    for (std::size_t s = 0; s < triangles_.size(); ++s) mesh->SetTriangles(triangles_[s], static_cast<int>(s));
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<glm::vec3> SmoothNormals(const Mesh& topology, const std::vector<glm::vec3>& positions) {
    std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
    for (int s = 0; s < topology.subMeshCount(); ++s) {
        const auto& tris = topology.triangles(s);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // large faces weigh more in the sum.
            const glm::vec3 n = glm::cross(positions[tris[i + 1]] - positions[tris[i]], positions[tris[i + 2]] - positions[tris[i]]);
            for (int k = 0; k < 3; ++k) normals[tris[i + static_cast<std::size_t>(k)]] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, gets a zero normal.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f);
    }
    return normals;
}

// `targetPositions` needs an entry for each base vertex, in the same order.
Mesh::BlendShape MakeBlendShape(const Mesh& base, std::string name, const std::vector<glm::vec3>& targetPositions) {
    Mesh::BlendShape shape;
    shape.name = std::move(name);
    const auto& v = base.vertices();
    shape.deltaVertices.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) shape.deltaVertices[i] = targetPositions[i] - v[i];
    // Both sides are recomputed the same way, so the difference holds just the effect of the
    // movement and not the gap between authored and recomputed normals.
    const std::vector<glm::vec3> before = SmoothNormals(base, v);
    const std::vector<glm::vec3> after = SmoothNormals(base, targetPositions);
    shape.deltaNormals.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Vertices that did not move keep their normal exactly (seams stay seamless).
        shape.deltaNormals[i] = glm::dot(shape.deltaVertices[i], shape.deltaVertices[i]) < 1e-14f ? glm::vec3(0.0f)
                                                                                              : after[i] - before[i];
    }
    return shape;
}

}  // namespace np
