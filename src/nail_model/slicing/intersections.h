#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/geometry.h"
#include "platform/render/mesh.h"

namespace MeshCutting {

class TempMesh;

// A cut point on a triangle's edge and its interpolated texture coordinate.
struct EdgePoint {
    glm::vec3 point{0.0f};
    glm::vec2 uv{0.0f};
};

// The work of the cut on one triangle: which corners lie on which side, where the plane
// crosses its edges, and the pieces each part receives. Scratch only; nothing is kept between
// triangles.
class Intersections {
public:
    std::array<glm::vec3, 3> v{};
    std::array<glm::vec2, 3> u{};
    std::array<int, 3> t{};
    std::array<bool, 3> positive{};
    np::Ray edgeRay;

    // False when the plane misses the box round `vertices` (computed from the positions
    // themselves, so a mesh whose stored bounds are stale after a deformation is still judged
    // by its real shape).
    static bool BoundPlaneIntersect(const std::vector<glm::vec3>& vertices, const np::Plane& plane);
    static bool BoundPlaneIntersect(const np::Bounds& bounds, const np::Plane& plane);
    // The mesh overload: its vertex positions.
    static bool BoundPlaneIntersect(const np::Mesh& mesh, const np::Plane& plane);

    // Where the plane meets the segment first -> second, walking from first; the texture
    // coordinate interpolated by how far along, clamped to the segment's ends.
    EdgePoint Intersect(const np::Plane& plane, const glm::vec3& first, const glm::vec3& second, const glm::vec2& uv1,
                        const glm::vec2& uv2);

    // Sorts the triangle at `startIdx` of `triangles` into the parts, splitting it when its
    // corners lie on both sides. True when split; `intersectVectors` then holds the cut
    // segment, ordered the way the positive part's cap runs round the cut.
    bool TrianglePlaneIntersect(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec2>& uvs,
                                const std::vector<int>& triangles, int startIdx, const np::Plane& plane,
                                TempMesh& posMesh, TempMesh& negMesh, std::array<glm::vec3, 2>& intersectVectors);
};

}  // namespace MeshCutting
