#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/geometry.h"

namespace np {

// A triangle mesh on the CPU: vertex, normal, texture-coordinate and colour lists, triangle
// lists per sub-mesh, bounds and shape targets. The GPU side uploads it when its revision
// changes. Meshes are shared by std::shared_ptr; an object that edits its mesh takes its own
// copy first (MeshFilter::mesh()).
class Mesh {
public:
    // One shape target: per-vertex offsets blended in by a weight of 0..100.
    struct BlendShape {
        std::string name;
        std::vector<glm::vec3> deltaVertices;
        std::vector<glm::vec3> deltaNormals;
    };

    explicit Mesh(std::string meshName = "Mesh") : name(std::move(meshName)) {}

    std::string name;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }  // optional; empty = white
    const std::vector<glm::vec4>& tangents() const { return tangents_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Triangle indices of a sub-mesh (three per triangle); empty for an unknown sub-mesh.
    const std::vector<std::uint32_t>& triangles(int subMesh = 0) const;
    const Bounds& bounds() const { return bounds_; }
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void Clear();
    void SetVertices(std::vector<glm::vec3> v) { vertices_ = std::move(v); Touch(); }
    void SetNormals(std::vector<glm::vec3> n) { normals_ = std::move(n); Touch(); }
    void SetUV(std::vector<glm::vec2> uv) { uv_ = std::move(uv); Touch(); }
    void SetColors(std::vector<glm::vec4> c) { colors_ = std::move(c); Touch(); }
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    void AddBlendShape(BlendShape shape) { blendShapes_.push_back(std::move(shape)); Touch(); }

    // Smooth normals from the triangles of every sub-mesh (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    void RecalculateTangents();
    // Hint that the mesh changes often (cheaper uploads on the GPU side).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // Appends another mesh's geometry (transformed) into sub-mesh `subMesh`.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f), int subMesh = 0);

    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }
    // A lighter mesh of the same shape (fewer divisions round and along it), for pictures
    // that cannot show the difference: a camera on the move, or a mesh seen so small that its
    // triangles would come out a few pixels each. Null once this mesh has changed since it was
    // given one (a cut nail, a rebuilt shape).
    std::shared_ptr<Mesh> coarser() const { return coarser_ && coarserAt_ == revision_ ? coarser_ : nullptr; }
    void SetCoarser(std::shared_ptr<Mesh> coarse) {
        coarser_ = std::move(coarse);
        coarserAt_ = revision_;
    }
    // Counts every change, so the GPU copy knows when it is stale.
    std::uint64_t revision() const { return revision_; }

private:
    void Touch() { ++revision_; }

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec4> tangents_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    std::uint64_t revision_ = 0;
    bool dynamic_ = false;
    std::shared_ptr<Mesh> coarser_;
    std::uint64_t coarserAt_ = 0;
};

}  // namespace np
