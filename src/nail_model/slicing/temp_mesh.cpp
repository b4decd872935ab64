/*
 * Builds one side of a cut mesh as parallel vertex, normal and texture lists plus an index list,
 * adding up the surface area as triangles arrive. Clear comes first and sizes the mapping, then
 * AddVertex records where each kept vertex went, and only then can the triangle methods turn
 * original indices into this part's own. New cut and cap points go in through AddPoint, which
 * never touches the mapping.
 */
#include "nail_model/slicing/temp_mesh.h"

#include <algorithm>
#include <cmath>

namespace MeshCutting {

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    // Written as a negated comparison so that a NaN length also ends in the zero vector.
    if (!(length > 1e-20f) || !std::isfinite(length)) return glm::vec3(0.0f);
    return v / length;
}

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (!(denominator > 1e-30f) || !std::isfinite(denominator)) return 0.0f;
    // Rounding can push the quotient of two parallel vectors just past 1, where acos would give
    // NaN.
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

TempMesh::TempMesh(int vertexCapacity) {
    const auto capacity = static_cast<std::size_t>(std::max(vertexCapacity, 0));
    vertices.reserve(capacity);
    normals.reserve(capacity);
    uvs.reserve(capacity);
    triangles.reserve(capacity * 3);
    vMapping.reserve(capacity);
}

void TempMesh::Clear(int originalVertexCount) {
    vertices.clear();
    normals.clear();
    uvs.clear();
    triangles.clear();
    // Every entry is overwritten, so no index from the previous cut can survive into this one.
    vMapping.assign(static_cast<std::size_t>(std::max(originalVertexCount, 0)), -1);
    surfacearea = 0.0f;
}

void TempMesh::AddVertex(const std::vector<glm::vec3>& ogVertices, const std::vector<glm::vec3>& ogNormals,
                         const std::vector<glm::vec2>& ogUvs, int index) {
    const auto at = static_cast<std::size_t>(index);
    if (at >= vMapping.size()) vMapping.resize(at + 1, -1);
    // Read before the push, the count is the index the vertex is about to get: in a part holding 4
    // vertices, original vertex 9 is recorded as 4.
    vMapping[at] = VertexCount();
    vertices.push_back(ogVertices[at]);
    // A mesh with short or absent normals or texture coordinates gets zeros, which keeps the three
    // lists the same length.
    normals.push_back(at < ogNormals.size() ? ogNormals[at] : glm::vec3(0.0f));
    uvs.push_back(at < ogUvs.size() ? ogUvs[at] : glm::vec2(0.0f));
}

// All three corners must have gone through AddVertex first, because the mapped values are used as
// indices at once when the area is added.
void TempMesh::AddOgTriangle(int i0, int i1, int i2) {
    triangles.push_back(vMapping[static_cast<std::size_t>(i0)]);
    triangles.push_back(vMapping[static_cast<std::size_t>(i1)]);
    triangles.push_back(vMapping[static_cast<std::size_t>(i2)]);
    AddAreaOfLastTriangle();
}

// The indices go in as i1, v2, i3, and that order keeps the winding. The face normal is given to
// the new point only; the two original corners keep the normals they came with.
void TempMesh::AddSlicedTriangle(int i1, const glm::vec3& v2, const glm::vec2& uv2, int i3) {
    const int m1 = vMapping[static_cast<std::size_t>(i1)];
    const int m3 = vMapping[static_cast<std::size_t>(i3)];
    const glm::vec3 normal =
        SafeNormalize(glm::cross(v2 - vertices[static_cast<std::size_t>(m1)], vertices[static_cast<std::size_t>(m3)] - v2));
    triangles.push_back(m1);
    AddPoint(v2, normal, uv2);
    triangles.push_back(m3);
    AddAreaOfLastTriangle();
}

void TempMesh::AddSlicedTriangle(int i1, const glm::vec3& v2, const glm::vec3& v3, const glm::vec2& uv2,
                                 const glm::vec2& uv3) {
    const int m1 = vMapping[static_cast<std::size_t>(i1)];
    const glm::vec3 normal = SafeNormalize(glm::cross(v2 - vertices[static_cast<std::size_t>(m1)], v3 - v2));
    triangles.push_back(m1);
    AddPoint(v2, normal, uv2);
    AddPoint(v3, normal, uv3);
    AddAreaOfLastTriangle();
}

// Each cap triangle brings its own three vertices, so the cap is shaded flat and shares no normals
// with the surface around it.
void TempMesh::AddTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    const glm::vec3 normal = SafeNormalize(glm::cross(p1 - p0, p2 - p1));
    AddPoint(p0, normal, glm::vec2(0.0f));
    AddPoint(p1, normal, glm::vec2(0.0f));
    AddPoint(p2, normal, glm::vec2(0.0f));
    AddAreaOfLastTriangle();
}

void TempMesh::AddPoint(const glm::vec3& point, const glm::vec3& normal, const glm::vec2& uv) {
    triangles.push_back(VertexCount());
    vertices.push_back(point);
    normals.push_back(normal);
    uvs.push_back(uv);
}

void TempMesh::ContainsKeys(const std::vector<int>& ogTriangles, int startIdx, bool result[3]) const {
    for (int k = 0; k < 3; ++k) result[k] = Contains(ogTriangles[static_cast<std::size_t>(startIdx + k)]);
}

float TempMesh::GetTriangleArea(int i) const {
    const glm::vec3& a0 = vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(i)])];
    const glm::vec3& b0 = vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(i + 1)])];
    const glm::vec3& c0 = vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(i + 2)])];
    // Half of |a| |b| sin(angle between them), taken as the length of their cross product: the
    // same area without an arc cosine and a sine for every triangle of every cut.
    return 0.5f * glm::length(glm::cross(c0 - a0, b0 - a0));
}

// Must run right after a triangle's third index is pushed: with 9 indices in the list it measures
// the triangle starting at 6.
void TempMesh::AddAreaOfLastTriangle() { surfacearea += GetTriangleArea(static_cast<int>(triangles.size()) - 3); }

}  // namespace MeshCutting
