#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace np {

// One point of a generated surface: position, unit normal and texture coordinate.
struct SurfacePoint {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // vertex colour, multiplied with the material's
};

// Collects the vertices and triangles of a procedural mesh. Triangles are always stored with
// the engine's front-face rule, cross(b - a, c - a) along the outward normal: AddTriangle
// looks at the vertex normals and flips a triangle that would face the other way, so the
// generators never have to think about winding. Degenerate triangles (poles of a sphere,
// the tip of a cone) are dropped.
class MeshBuilder {
public:
    std::uint32_t AddVertex(const SurfacePoint& p);
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        return AddVertex({position, normal, uv});
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // As given, even when degenerate: for meshes whose shape targets open a collapsed strip
    // (a closed mouth), where the caller knows the winding.
    void AddRawTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles a-b-c and a-c-d of a quad given round its edge.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // A grid of (columns + 1) x (rows + 1) points sampled from `surface` at u = i / columns,
    // v = j / rows, joined into quads. Returns the index of the first point (row-major in v).
    std::uint32_t AddGrid(int columns, int rows, const std::function<SurfacePoint(float u, float v)>& surface);

    // Switches the sub-mesh that further triangles go to.
    void SetSubMesh(int subMesh);
    int subMesh() const { return subMesh_; }

    std::size_t vertexCount() const { return positions_.size(); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    std::vector<glm::vec3>& mutablePositions() { return positions_; }
    std::vector<glm::vec3>& mutableNormals() { return normals_; }
    std::vector<glm::vec2>& mutableUVs() { return uvs_; }
    std::vector<glm::vec4>& mutableColors() { return colors_; }

    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<std::uint32_t>> triangles_{1};
    int subMesh_ = 0;
};

// Shape targets of a mesh whose vertices were moved by a generator: offsets of the target
// positions from the mesh's own, with the normals' change taken from recomputed normals so
// lighting follows the deformation.
Mesh::BlendShape MakeBlendShape(const Mesh& base, std::string name, const std::vector<glm::vec3>& targetPositions);

// Flat-shaded normals recomputed from the triangles of a position list (area weighted), used to
// compare a base and a deformed mesh with the same topology.
std::vector<glm::vec3> SmoothNormals(const Mesh& topology, const std::vector<glm::vec3>& positions);

}  // namespace np
