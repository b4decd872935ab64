#include "nail_model/slicing/mesh_cutter.h"

#include <algorithm>
#include <cmath>

#include "nail_model/slicing/mesh_utils.h"
#include "platform/log/log.h"

namespace MeshCutting {

namespace {

constexpr const char* kNoCrossingTriangle = "Error: if added pairs is empty, we should have returned false earlier";
constexpr const char* kNoFirstVertex =
    "Error: Either the mesh has no vertices or GetFirstVertex was called before SliceMesh.";

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Twice the area of the outline through `points` (one point per corner, read every `stride`
// entries), seen from `outward`: positive when it turns counter-clockwise.
float TwiceOutlineArea(const std::vector<glm::vec3>& points, std::size_t stride, const glm::vec3& outward) {
    const std::size_t corners = points.size() / stride;
    if (corners < 3) return 0.0f;
    // Measured from the first corner, so large coordinates do not swamp the sum.
    const glm::vec3 origin = points[0];
    glm::vec3 sum(0.0f);
    for (std::size_t k = 0; k < corners; ++k) {
        const glm::vec3 a = points[k * stride] - origin;
        const glm::vec3 b = points[((k + 1) % corners) * stride] - origin;
        sum += glm::cross(a, b);
    }
    return glm::dot(sum, outward);
}

}  // namespace

MeshCutter::MeshCutter(int initialArraySize) : positiveMesh_(initialArraySize), negativeMesh_(initialArraySize) {
    const auto capacity = static_cast<std::size_t>(std::max(initialArraySize, 0));
    addedPairs.reserve(capacity);
    ogVertices.reserve(capacity);
    ogNormals.reserve(capacity);
    ogUvs.reserve(capacity);
    ogTriangles.reserve(capacity * 3);
    face_.reserve(capacity);
    lastError_.reserve(256);
}

SliceResult MeshCutter::Fail(const np::Mesh& mesh, const std::string& what) {
    lastError_ = "Mesh cutter: mesh \"" + mesh.name + "\": " + what + "; the mesh is left uncut";
    np::Log::Error(lastError_);
    return {SliceStatus::Failed};
}

SliceResult MeshCutter::SliceMesh(const np::Mesh& mesh, const np::Plane& plane) {
    lastError_.clear();
    lastCapWasZigzag_ = false;
    plane_ = plane;
    if (!Finite(plane.normal()) || !std::isfinite(plane.distance())) {
        ogVertices.clear();
        return Fail(mesh, "the cut plane is not a finite plane");
    }

    // 1. Positions, checked: a point at infinity would spread through every cut point.
    ogVertices.assign(mesh.vertices().begin(), mesh.vertices().end());
    for (std::size_t i = 0; i < ogVertices.size(); ++i) {
        if (!Finite(ogVertices[i])) return Fail(mesh, "vertex " + std::to_string(i) + " is not a finite point");
    }

    // 2. The bounding box, from the positions themselves.
    if (!Intersections::BoundPlaneIntersect(ogVertices, plane)) return {SliceStatus::Missed};
    glm::vec3 low = ogVertices.front();
    glm::vec3 high = ogVertices.front();
    for (const glm::vec3& p : ogVertices) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 size = high - low;
    tolerance_ = std::max(std::sqrt(MeshUtils::kSamePointSquared), 2e-6f * std::max({size.x, size.y, size.z}));

    // 3. Triangles of sub-mesh 0, normals and the first texture channel.
    const auto& indices = mesh.triangles(0);
    const std::size_t usable = indices.size() - indices.size() % 3;
    ogTriangles.clear();
    for (std::size_t i = 0; i < usable; ++i) {
        if (indices[i] >= ogVertices.size()) {
            return Fail(mesh, "triangle corner " + std::to_string(i) + " names vertex " + std::to_string(indices[i]) +
                                  " of only " + std::to_string(ogVertices.size()));
        }
        ogTriangles.push_back(static_cast<int>(indices[i]));
    }
    ogNormals.assign(mesh.normals().begin(), mesh.normals().end());
    ogUvs.assign(mesh.uv().begin(), mesh.uv().end());

    // 4. and 5. Every vertex to its side; on the plane counts as positive.
    const int vertexCount = static_cast<int>(ogVertices.size());
    positiveMesh_.Clear(vertexCount);
    negativeMesh_.Clear(vertexCount);
    addedPairs.clear();
    for (int i = 0; i < vertexCount; ++i) {
        TempMesh& side = plane.GetDistanceToPoint(ogVertices[static_cast<std::size_t>(i)]) >= 0.0f ? positiveMesh_ : negativeMesh_;
        side.AddVertex(ogVertices, ogNormals, ogUvs, i);
    }
    // 6.
    if (positiveMesh_.VertexCount() == 0 || negativeMesh_.VertexCount() == 0) return {SliceStatus::Missed};

    // 7. Every triangle, split where it crosses.
    for (int i = 0; i + 2 < static_cast<int>(ogTriangles.size()); i += 3) {
        if (intersect.TrianglePlaneIntersect(ogVertices, ogUvs, ogTriangles, i, plane, positiveMesh_, negativeMesh_,
                                             intersectPair)) {
            addedPairs.push_back(intersectPair[0]);
            addedPairs.push_back(intersectPair[1]);
        }
    }
    // 8. Vertices on both sides yet no triangle across: the vertices of one side belong to no
    // triangle.
    if (addedPairs.empty()) {
        return Fail(mesh, std::string(kNoCrossingTriangle) +
                              " (vertices lie on both sides of the plane but no triangle crosses it)");
    }

    // 9.
    positiveCapStart_ = static_cast<int>(positiveMesh_.triangles.size());
    negativeCapStart_ = static_cast<int>(negativeMesh_.triangles.size());
    FillBoundaryFace(addedPairs);
    return {SliceStatus::Cut};
}

std::optional<glm::vec3> MeshCutter::GetFirstVertex() {
    if (ogVertices.empty()) {
        lastError_ = kNoFirstVertex;
        np::Log::Error(lastError_);
        return std::nullopt;
    }
    return ogVertices.front();
}

void MeshCutter::FindRealPolygon(const std::vector<glm::vec3>& pairs, std::vector<glm::vec3>& face) const {
    face.clear();
    const std::size_t segments = pairs.size() / 2;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t next = (i + 1) % segments;
        const glm::vec3 e1 = pairs[2 * i + 1] - pairs[2 * i];
        const glm::vec3 e2 = pairs[2 * next + 1] - pairs[2 * next];
        if (AngleDegrees(e1, e2) > threshold) face.push_back(pairs[2 * i + 1]);
    }
}

bool MeshCutter::ZigzagFits(const std::vector<glm::vec3>& pairs, const std::vector<glm::vec3>& face) const {
    const std::size_t segments = pairs.size() / 2;
    if (segments < 3 || face.size() < 3) return false;
    // One loop: every segment starts where the one before it ends.
    for (std::size_t i = 0; i < segments; ++i) {
        if (!MeshUtils::SamePoint(pairs[2 * i + 1], pairs[2 * ((i + 1) % segments)])) return false;
    }
    const glm::vec3 outward = -plane_.normal();
    // Convex: every corner turns the same way round the outward side.
    const std::size_t corners = face.size();
    for (std::size_t k = 0; k < corners; ++k) {
        const glm::vec3 in = face[k] - face[(k + corners - 1) % corners];
        const glm::vec3 out = face[(k + 1) % corners] - face[k];
        const float turn = glm::dot(glm::cross(in, out), outward);
        if (turn < -1e-6f * glm::length(in) * glm::length(out)) return false;
    }
    // No corner lost: the face covers what the whole outline covers.
    const float outline = TwiceOutlineArea(pairs, 2, outward);
    const float covered = TwiceOutlineArea(face, 1, outward);
    return covered > 0.0f && std::abs(covered - outline) <= 1e-4f * outline + tolerance_ * tolerance_;
}

void MeshCutter::AddCapTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    tempTriangle = {a, b, c};
    positiveMesh_.AddTriangle(a, b, c);
    negativeMesh_.AddTriangle(a, c, b);
}

void MeshCutter::AddZigzagCap(const std::vector<glm::vec3>& face) {
    int front = 0;
    int back = static_cast<int>(face.size()) - 1;
    int added = 1;
    bool forward = true;
    while (added != front && added != back) {
        AddCapTriangle(face[static_cast<std::size_t>(back)], face[static_cast<std::size_t>(front)],
                       face[static_cast<std::size_t>(added)]);
        if (forward) {
            front = added;
        } else {
            back = added;
        }
        forward = !forward;
        added = forward ? front + 1 : back - 1;
    }
}

void MeshCutter::FillBoundaryFace(std::vector<glm::vec3>& pairs) {
    MeshUtils::ReorderList(pairs);
    FindRealPolygon(pairs, face_);
    if (ZigzagFits(pairs, face_)) {
        lastCapWasZigzag_ = true;
        AddZigzagCap(face_);
        return;
    }
    // An outline the fan would fold over itself (not convex), several loops, or a ring: each
    // outline is clipped into ears with its holes bridged in.
    lastCapWasZigzag_ = false;
    capTriangulator_.Triangulate(pairs, -plane_.normal(), tolerance_);
    const std::vector<glm::vec3>& triangles = capTriangulator_.triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) AddCapTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
}

}  // namespace MeshCutting
