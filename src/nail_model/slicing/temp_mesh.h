#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace MeshCutting {

// One part of a cut mesh while it is being built: its own vertex, normal and texture lists,
// its triangles, where each kept vertex of the original mesh went, and the area added so far.
// The lists keep their storage across Clear(), so a part rebuilt cut after cut stops
// allocating once it has grown to the size of the mesh it cuts.
class TempMesh {
public:
    explicit TempMesh(int vertexCapacity = 0);

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<int> triangles;
    // Original vertex index -> its index in this part, -1 where the vertex went to the other
    // part. A flat table rather than a hash map: the original indices are dense and a lookup
    // happens for every corner of every triangle.
    std::vector<int> vMapping;
    float surfacearea = 0.0f;

    // Empties the lists and the mapping (storage kept) and sets the area to 0; the mapping is
    // sized for a mesh of `originalVertexCount` vertices.
    void Clear(int originalVertexCount = 0);

    // Takes original vertex `index` into this part, recording where it went.
    void AddVertex(const std::vector<glm::vec3>& ogVertices, const std::vector<glm::vec3>& ogNormals,
                   const std::vector<glm::vec2>& ogUvs, int index);
    // A triangle of three original vertices already in this part.
    void AddOgTriangle(int i0, int i1, int i2);
    // An original vertex, one new cut point, an original vertex.
    void AddSlicedTriangle(int i1, const glm::vec3& v2, const glm::vec2& uv2, int i3);
    // An original vertex followed by two new cut points.
    void AddSlicedTriangle(int i1, const glm::vec3& v2, const glm::vec3& v3, const glm::vec2& uv2,
                           const glm::vec2& uv3);
    // A cap triangle of three new points (texture coordinate 0, 0).
    void AddTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
    // Appends a new vertex and its index to the triangle list.
    void AddPoint(const glm::vec3& point, const glm::vec3& normal, const glm::vec2& uv);

    bool Contains(int originalIndex) const {
        return originalIndex >= 0 && originalIndex < static_cast<int>(vMapping.size()) && vMapping[originalIndex] >= 0;
    }
    // For the triangle of original indices triangles[startIdx..startIdx+2]: whether each corner
    // is in this part.
    void ContainsKeys(const std::vector<int>& ogTriangles, int startIdx, bool result[3]) const;
    // Area of the triangle whose first index is triangles[i].
    float GetTriangleArea(int i) const;

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int TriangleCount() const { return static_cast<int>(triangles.size()) / 3; }

private:
    void AddAreaOfLastTriangle();
};

// The unit vector along v, or zero for a vector too short to have a direction (a degenerate
// triangle's normal stays finite).
glm::vec3 SafeNormalize(const glm::vec3& v);
// The angle between two vectors in degrees, 0 when either has no length.
float AngleDegrees(const glm::vec3& a, const glm::vec3& b);

}  // namespace MeshCutting
