// Cuts random closed solids by random planes: a cut never crashes, and when it cuts, both parts
// are closed again, share out the solid's volume and surface, and hold only finite numbers.
// The bytes choose a solid (boxes, a prism over a star-shaped outline, a ring, a lumpy ball),
// its sizes, and two planes (often through a vertex or along a face, where cuts go wrong).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nail_model/slicing/closed_meshes.h"
#include "nail_model/slicing/mesh_cutter.h"
#include "platform/log/log.h"

namespace {

using slicing_test::Soup;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    // -1 to 1.
    float Signed() { return (static_cast<float>(Next()) - 127.5f) / 127.5f; }
    // 0 to 1.
    float Unit() { return static_cast<float>(Next()) / 255.0f; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "mesh cutter fault: %s\n", what.c_str());
    std::abort();
}

// A box whose corners sit on a grid of eighths, so planes on the grid meet them exactly.
glm::vec3 GridPoint(Bytes& in) {
    return glm::vec3(static_cast<float>(in.Next() % 17), static_cast<float>(in.Next() % 17), static_cast<float>(in.Next() % 17)) /
               8.0f -
           1.0f;
}

Soup MakeSolid(Bytes& in) {
    switch (in.Next() % 5) {
        case 0: {
            const glm::vec3 a = GridPoint(in), b = GridPoint(in);
            return slicing_test::Box(glm::min(a, b) - 0.125f, glm::max(a, b) + 0.125f);
        }
        case 1: {
            Soup s = slicing_test::Box({-1, -1, -1}, {-0.25f, 0.5f, 0.2f});
            s.Append(slicing_test::Box({0.25f + 0.5f * in.Unit(), -0.5f, -0.5f}, {1.2f, 0.5f + in.Unit(), 1.0f}));
            return s;
        }
        case 2: {
            const int corners = 3 + in.Next() % 14;
            std::vector<glm::vec2> outline;
            for (int k = 0; k < corners; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(corners);
                const float r = 0.1f + in.Unit();
                outline.emplace_back(r * std::cos(a), r * std::sin(a));
            }
            return slicing_test::Prism(outline, {0.0f, 0.0f}, -0.5f * in.Unit() - 0.1f, 0.5f * in.Unit() + 0.1f);
        }
        case 3: {
            const int corners = 3 + in.Next() % 6;
            std::vector<glm::vec2> profile;
            for (int k = 0; k < corners; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(corners);
                const float r = 0.05f + 0.4f * in.Unit();
                profile.emplace_back(1.0f + r * std::cos(a), r * std::sin(a));
            }
            return slicing_test::Lathe(profile, 3 + in.Next() % 20);
        }
        default: {
            const int rings = 2 + in.Next() % 8;
            const int steps = 3 + in.Next() % 10;
            std::vector<float> radii(static_cast<std::size_t>((rings + 1) * steps));
            for (float& r : radii) r = 0.2f + in.Unit();
            return slicing_test::Blob(rings, steps, [&](int ring, int step) {
                return radii[static_cast<std::size_t>(ring * steps + step)];
            });
        }
    }
}

np::Plane MakePlane(Bytes& in, const Soup& solid) {
    const std::uint8_t how = in.Next() % 3;
    glm::vec3 normal(in.Signed(), in.Signed(), in.Signed());
    if (how == 1) {
        // Along an axis, on the grid: through faces, edges and corners of the boxes.
        normal = glm::vec3(0.0f);
        normal[in.Next() % 3] = in.Next() % 2 ? 1.0f : -1.0f;
    }
    if (glm::length(normal) < 1e-3f) normal = glm::vec3(0, 1, 0);
    glm::vec3 point = glm::vec3(in.Signed(), in.Signed(), in.Signed()) * 1.2f;
    if (how == 1) point = GridPoint(in);
    if (how == 2 && !solid.vertices.empty()) point = solid.vertices[in.Next() % solid.vertices.size()];
    return np::Plane(glm::normalize(normal), point);
}

void CheckOneCut(MeshCutting::MeshCutter& cutter, const np::Mesh& mesh, const Soup& solid, bool hasStrayVertex,
                 const np::Plane& plane) {
    const MeshCutting::SliceStatus status = cutter.SliceMesh(mesh, plane).status;
    if (status == MeshCutting::SliceStatus::Cut) {
        const std::string fault = slicing_test::CheckCut(cutter, solid.vertices, solid.triangles, plane);
        if (!fault.empty()) Fault(fault);
        return;
    }
    if (status == MeshCutting::SliceStatus::Failed) {
        // Refused only when no triangle crosses the plane: a vertex of no triangle beyond it,
        // or separate pieces of the mesh on either side.
        for (std::size_t i = 0; i + 2 < solid.triangles.size() && !hasStrayVertex; i += 3) {
            int positive = 0;
            for (std::size_t k = 0; k < 3; ++k) positive += plane.GetDistanceToPoint(solid.vertices[solid.triangles[i + k]]) >= 0.0f;
            if (positive != 0 && positive != 3) Fault("a mesh with a triangle across the plane failed: " + cutter.lastError());
        }
        if (cutter.lastError().find(mesh.name) == std::string::npos) Fault("the error does not name the mesh");
        return;
    }
    // Missed: every vertex on one side.
    int positive = 0;
    for (const glm::vec3& v : solid.vertices) positive += plane.GetDistanceToPoint(v) >= 0.0f ? 1 : 0;
    if (positive != 0 && positive != static_cast<int>(solid.vertices.size())) Fault("a plane through the mesh missed it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        np::Log::SetThreshold(np::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    Bytes in(data, size);
    Soup solid = MakeSolid(in);
    const std::uint8_t extras = in.Next();
    if (extras & 1) {
        // Triangles of no area: a needle along an edge and a point.
        const std::uint32_t a = solid.triangles[0], b = solid.triangles[1];
        solid.triangles.insert(solid.triangles.end(), {a, a, b, b, b, b});
    }
    const bool stray = (extras & 2) != 0;
    if (stray) solid.vertices.emplace_back(in.Signed() * 2.0f, in.Signed() * 2.0f, in.Signed() * 2.0f);

    const auto mesh = slicing_test::ToMesh(solid, "FuzzSolid");
    static MeshCutting::MeshCutter cutter(256);  // one cutter for every input, as in the game
    const np::Plane first = MakePlane(in, solid);
    const np::Plane second = MakePlane(in, solid);
    CheckOneCut(cutter, *mesh, solid, stray, first);
    CheckOneCut(cutter, *mesh, solid, stray, second);
    return 0;
}
