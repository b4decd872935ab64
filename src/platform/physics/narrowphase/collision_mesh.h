#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/narrowphase/triangle_bvh.h"

namespace np {
class Mesh;
}

namespace np::phys {

// A box in a mesh collider's scaled frame, taken into the mesh's own (unscaled) space. An axis
// scaled to nothing spans everything.
Aabb UnscaledBox(const Aabb& box, const glm::vec3& scale);

// A mesh collider's own copy of the triangles (every sub-mesh, in the mesh's space) with its
// bounding-volume tree. Update() brings it in line with the mesh: nothing when nothing that
// matters moved, a refit when only vertex positions changed, a rebuild when the triangle
// list or the vertex count changed. The filer moves one vertex per physics step, so the
// common case is a refit of the few leaves around it.
class CollisionMesh {
public:
    enum class Change { None, Refit, Rebuild };

    Change Update(const Mesh& mesh);

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    // Three vertex indices per usable triangle.
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Index of a usable triangle in the mesh's own list (sub-meshes one after another).
    int sourceTriangle(int triangle) const {
        return source_.empty() ? triangle : source_[static_cast<size_t>(triangle)];
    }
    // Triangles left out at the last rebuild because they name a missing vertex or one that is
    // not a finite number.
    int droppedTriangles() const { return dropped_; }
    const TriangleBvh& bvh() const { return bvh_; }
    const Aabb& bounds() const { return bounds_; }

    void Triangle(int triangle, glm::vec3& a, glm::vec3& b, glm::vec3& c) const {
        const size_t base = static_cast<size_t>(triangle) * 3;
        a = vertices_[indices_[base]];
        b = vertices_[indices_[base + 1]];
        c = vertices_[indices_[base + 2]];
    }

private:
    bool SameTopology(const Mesh& mesh) const;
    void Rebuild(const Mesh& mesh);

    bool cooked_ = false;
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> rawIndices_;  // the mesh's triangle lists as given
    std::vector<std::uint32_t> indices_;     // usable triangles only
    std::vector<int> source_;                // empty when every triangle is usable
    std::vector<int> vertexTriStart_;        // triangles around each vertex (offsets into vertexTris_)
    std::vector<int> vertexTris_;
    std::vector<int> moved_;                 // scratch for refits
    std::vector<std::uint32_t> triStamp_;
    std::uint32_t stamp_ = 0;
    int dropped_ = 0;
    TriangleBvh bvh_;
    Aabb bounds_;
};

}  // namespace np::phys
