#include "nail_model/slicing/intersections.h"

#include <cmath>
#include <string>

#include "nail_model/slicing/temp_mesh.h"
#include "platform/log/log.h"

namespace MeshCutting {

namespace {
// Made once: a cut that grazes a vertex reports on every triangle round it, and building the
// text each time would allocate in the middle of a cut.
const std::string& WrongDirectionLine() {
    static const std::string line = "Line-Plane intersect in wrong direction";
    return line;
}
const std::string& OutsideLine() {
    static const std::string line = "Intersect outside of line";
    return line;
}
}  // namespace

bool Intersections::BoundPlaneIntersect(const np::Bounds& bounds, const np::Plane& plane) {
    const glm::vec3& n = plane.normal();
    const glm::vec3& e = bounds.extents;
    const float r = e.x * std::abs(n.x) + e.y * std::abs(n.y) + e.z * std::abs(n.z);
    const float centre = glm::dot(n, bounds.center);
    const float s = std::abs(centre + plane.distance());
    // A plane along a face of the box meets the face's vertices; rounding in the centre and
    // extents must not make it miss them, so the test gives way by a few units in the last place.
    const float slack = 4e-6f * (std::abs(centre) + r);
    return !(s > r + slack);
}

bool Intersections::BoundPlaneIntersect(const std::vector<glm::vec3>& vertices, const np::Plane& plane) {
    if (vertices.empty()) return false;
    glm::vec3 low = vertices.front();
    glm::vec3 high = vertices.front();
    for (const glm::vec3& p : vertices) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return BoundPlaneIntersect(np::Bounds::FromMinMax(low, high), plane);
}

bool Intersections::BoundPlaneIntersect(const np::Mesh& mesh, const np::Plane& plane) {
    return BoundPlaneIntersect(mesh.vertices(), plane);
}

EdgePoint Intersections::Intersect(const np::Plane& plane, const glm::vec3& first, const glm::vec3& second,
                                   const glm::vec2& uv1, const glm::vec2& uv2) {
    edgeRay = np::Ray(first, second - first);
    const float length = glm::distance(first, second);
    float dist = 0.0f;
    if (!plane.Raycast(edgeRay, dist)) {
        np::Log::Debug(WrongDirectionLine());
    } else if (dist > length) {
        np::Log::Debug(OutsideLine());
    }
    // The point itself is placed by the two ends' distances to the plane rather than by the
    // ray's: the ray divides by how steeply the edge meets the plane and gives up on an edge
    // lying nearly in it, so the two triangles on either side of such an edge, each walking
    // from its own corner, would put the cut point at opposite ends and leave a gap in the cut
    // outline. By distances the point is the same from either end and stays on the edge.
    const float near = plane.GetDistanceToPoint(first);
    const float far = plane.GetDistanceToPoint(second);
    const float drop = near - far;
    float along = drop != 0.0f ? near / drop : 0.0f;
    if (!std::isfinite(along)) along = 0.0f;
    along = glm::clamp(along, 0.0f, 1.0f);
    return {first + (second - first) * along, glm::mix(uv1, uv2, along)};
}

bool Intersections::TrianglePlaneIntersect(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec2>& uvs,
                                           const std::vector<int>& triangles, int startIdx, const np::Plane& plane,
                                           TempMesh& posMesh, TempMesh& negMesh,
                                           std::array<glm::vec3, 2>& intersectVectors) {
    for (int k = 0; k < 3; ++k) {
        t[k] = triangles[static_cast<std::size_t>(startIdx + k)];
        const auto at = static_cast<std::size_t>(t[k]);
        v[k] = vertices[at];
        u[k] = at < uvs.size() ? uvs[at] : glm::vec2(0.0f);
    }
    bool inPositive[3];
    posMesh.ContainsKeys(triangles, startIdx, inPositive);
    for (int k = 0; k < 3; ++k) positive[k] = inPositive[k];

    if (positive[0] == positive[1] && positive[1] == positive[2]) {
        (positive[0] ? posMesh : negMesh).AddOgTriangle(t[0], t[1], t[2]);
        return false;
    }

    // The corner alone on its side, and the two that follow it round the triangle.
    int s = 2;
    if (positive[0] != positive[1]) s = positive[0] == positive[2] ? 1 : 0;
    const int b = (s + 1) % 3;
    const int c = (s + 2) % 3;

    const EdgePoint p1 = Intersect(plane, v[s], v[c], u[s], u[c]);
    const EdgePoint p2 = Intersect(plane, v[s], v[b], u[s], u[b]);

    TempMesh& lonePart = positive[s] ? posMesh : negMesh;
    TempMesh& otherPart = positive[s] ? negMesh : posMesh;
    lonePart.AddSlicedTriangle(t[s], p2.point, p1.point, p2.uv, p1.uv);
    otherPart.AddSlicedTriangle(t[c], p1.point, p1.uv, t[b]);
    otherPart.AddSlicedTriangle(t[b], p1.point, p2.point, p1.uv, p2.uv);

    if (positive[s]) {
        intersectVectors = {p1.point, p2.point};
    } else {
        intersectVectors = {p2.point, p1.point};
    }
    return true;
}

}  // namespace MeshCutting
