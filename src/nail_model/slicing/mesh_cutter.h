#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "nail_model/slicing/cap_triangulator.h"
#include "nail_model/slicing/intersections.h"
#include "nail_model/slicing/temp_mesh.h"
#include "platform/math/geometry.h"
#include "platform/render/mesh.h"

namespace MeshCutting {

// What became of one cut.
enum class SliceStatus {
    Cut,     // both parts built and closed
    Missed,  // the plane does not cross the mesh; nothing built
    Failed,  // the mesh cannot be cut as it is (see MeshCutter::lastError()); leave it uncut
};

struct SliceResult {
    SliceStatus status = SliceStatus::Missed;
    explicit operator bool() const { return status == SliceStatus::Cut; }
};

// Cuts a mesh in two along a plane, in the mesh's own coordinates: every vertex goes to the
// side it lies on (a vertex on the plane counts as positive), every triangle across the plane
// is split, and the cut is closed on both parts with a cap. The parts are read from
// PositiveMesh() and NegativeMesh(), each with its surface area, for the caller to keep the
// larger on the nail and drop the other.
//
// One cutter serves cut after cut: every list lives as long as the cutter and is only cleared,
// so once the cutter has cut a mesh of a given size, later cuts of it allocate nothing.
class MeshCutter {
public:
    // Two successive cut segments closer than this to a straight line (degrees) are one.
    static constexpr float threshold = 0.000001f;

    explicit MeshCutter(int initialArraySize = 256);

    const TempMesh& PositiveMesh() const { return positiveMesh_; }
    const TempMesh& NegativeMesh() const { return negativeMesh_; }

    // Cuts `mesh` (sub-mesh 0) by `plane`, given in the mesh's coordinates. On Cut both parts
    // are closed; on Missed they are untouched or empty; on Failed the error is in lastError()
    // and in the log, and the caller keeps the mesh as it was.
    SliceResult SliceMesh(const np::Mesh& mesh, const np::Plane& plane);
    // The first vertex of the mesh last read; none (with the error in lastError() and the log)
    // when that mesh had no vertices or nothing was read yet.
    std::optional<glm::vec3> GetFirstVertex();

    // The last failure of SliceMesh or GetFirstVertex, naming the mesh; empty after a success.
    const std::string& lastError() const { return lastError_; }
    // Index into each part's triangle list where its cap begins (the cap runs to the end).
    int positiveCapStart() const { return positiveCapStart_; }
    int negativeCapStart() const { return negativeCapStart_; }
    // Whether the last cap was the fan zigzagged across one convex outline (true) or the
    // outline was clipped into ears, loop by loop with its holes (false).
    bool lastCapWasZigzag() const { return lastCapWasZigzag_; }

    // --- Working storage, kept between cuts ----------------------------------------------
    std::vector<glm::vec3> addedPairs;  // the cut segments, two points per split triangle
    std::vector<glm::vec3> ogVertices;
    std::vector<glm::vec3> ogNormals;
    std::vector<glm::vec2> ogUvs;
    std::vector<int> ogTriangles;
    std::array<glm::vec3, 2> intersectPair{};
    std::array<glm::vec3, 3> tempTriangle{};
    Intersections intersect;

    // Closes the cut on both parts from the cut segments.
    void FillBoundaryFace(std::vector<glm::vec3>& pairs);
    // The corners of the chained outline: every segment end where the outline turns.
    void FindRealPolygon(const std::vector<glm::vec3>& pairs, std::vector<glm::vec3>& face) const;

private:
    bool ReadMesh(const np::Mesh& mesh);
    SliceResult Fail(const np::Mesh& mesh, const std::string& what);
    // True when the chained segments run as one closed outline that the zigzag fan covers
    // exactly: every turn the same way, and no corner lost to a zero-length segment.
    bool ZigzagFits(const std::vector<glm::vec3>& pairs, const std::vector<glm::vec3>& face) const;
    void AddZigzagCap(const std::vector<glm::vec3>& face);
    void AddCapTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    TempMesh positiveMesh_;
    TempMesh negativeMesh_;
    np::Plane plane_;
    float tolerance_ = 1e-5f;  // distance at which two cut points are one, scaled to the mesh
    std::vector<glm::vec3> face_;
    CapTriangulator capTriangulator_;
    std::string lastError_;
    int positiveCapStart_ = 0;
    int negativeCapStart_ = 0;
    bool lastCapWasZigzag_ = false;
};

}  // namespace MeshCutting
