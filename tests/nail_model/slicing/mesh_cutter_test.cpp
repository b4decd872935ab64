// The mesh cutter: cuts of small closed solids and of a real nail, checked for closed parts,
// shared-out areas and volumes, which side keeps what, the caps' windings, and the cuts that
// must leave the mesh alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nail_model/slicing/closed_meshes.h"
#include "nail_model/slicing/mesh_cutter.h"
#include "nail_model/slicing/mesh_utils.h"
#include "platform/log/log.h"
#include "platform/render/procedural/nail_mesh.h"

namespace slicing_test {
namespace {

using MeshCutting::MeshCutter;
using MeshCutting::SliceStatus;

Soup UnitCube() { return Box(glm::vec3(0.0f), glm::vec3(1.0f)); }
// An L of area 3 over the xz plane, one unit high.
Soup LPrism() { return Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {0.5f, 0.5f}, 0.0f, 1.0f); }
// A five-pointed star, one unit high.
Soup StarPrism() {
    std::vector<glm::vec2> outline;
    for (int k = 0; k < 10; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 10.0f;
        const float r = k % 2 == 0 ? 1.0f : 0.4f;
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return Prism(outline, {0.0f, 0.0f}, 0.0f, 1.0f);
}
Soup TwoBoxes() {
    Soup s = Box({0, 0, 0}, {1, 1, 1});
    s.Append(Box({2, 0, 0}, {3, 1, 2}));
    return s;
}
// A ring of square section round the y axis, radii 1 to 1.5, y from -0.25 to 0.25.
Soup Ring() { return Lathe({{1.0f, -0.25f}, {1.5f, -0.25f}, {1.5f, 0.25f}, {1.0f, 0.25f}}, 16); }
// Area of a regular n-gon of circumradius r.
float PolygonArea(int n, float r) { return 0.5f * static_cast<float>(n) * r * r * std::sin(6.2831853f / static_cast<float>(n)); }


std::shared_ptr<np::Mesh> NailOvergrowth() {
    np::NailMeshParams params;
    params.part = np::NailPart::Extra;
    return np::MakeNailMesh(params, "CuttingNail");
}

struct CutCase {
    const char* name;
    std::function<Soup()> solid;
    np::Plane plane;
    int zigzag;           // 1: the cap is the fan across one convex outline, 0: clipped ears, -1: either
    double positiveVolume;
    double capArea;
};

class MeshCutterTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(MeshCutterTable, CutsIntoTwoClosedPartsThatShareTheSolid) {
    const CutCase& c = GetParam();
    const Soup solid = c.solid();
    const auto mesh = ToMesh(solid, c.name);
    MeshCutter cutter(256);
    ASSERT_EQ(cutter.SliceMesh(*mesh, c.plane).status, SliceStatus::Cut) << cutter.lastError();
    EXPECT_EQ(CheckCut(cutter, solid.vertices, solid.triangles, c.plane), "");
    if (c.zigzag >= 0) {
        EXPECT_EQ(cutter.lastCapWasZigzag(), c.zigzag == 1);
    }
    EXPECT_NEAR(MeasurePart(cutter.PositiveMesh()).volume, c.positiveVolume, 1e-4);
    EXPECT_NEAR(MeasurePart(cutter.PositiveMesh(), static_cast<std::size_t>(cutter.positiveCapStart())).area, c.capArea, 1e-4);
    // Each part's surface area: its share of the solid's surface plus its cap.
    const Measure input = MeasureSoup(solid);
    EXPECT_NEAR(cutter.PositiveMesh().surfacearea + cutter.NegativeMesh().surfacearea, input.area + 2.0 * c.capArea, 1e-3);
}

const float kThird = 1.0f / std::sqrt(3.0f);

INSTANTIATE_TEST_SUITE_P(
    Solids, MeshCutterTable,
    ::testing::Values(
        // Straight across a cube: the cut points on each face's diagonal are dropped, four corners left.
        CutCase{"CubeAcross", UnitCube, np::Plane({0, 1, 0}, glm::vec3(0, 0.25f, 0)), 1, 0.75, 1.0},
        // Through three corners: a triangle of cut points, each a vertex on the plane.
        CutCase{"CubeThroughCorners", UnitCube, np::Plane(glm::vec3(-kThird), glm::vec3(1, 0, 0)), -1, 1.0 / 6.0,
                std::sqrt(3.0) / 2.0},
        // Tilted through a cube: a hexagon.
        CutCase{"CubeHexagon", UnitCube, np::Plane(glm::vec3(kThird), glm::vec3(0.5f)), 1, 0.5, 3.0 * std::sqrt(3.0) / 4.0},
        // Along the cube's bottom face with the normal outwards: the face is the positive part's.
        CutCase{"CubeAlongAFace", UnitCube, np::Plane({0, -1, 0}, glm::vec3(0.0f)), -1, 0.0, 1.0},
        // Across both arms of an L and across a star: outlines a fan would fold over.
        CutCase{"LAcross", LPrism, np::Plane({0, 1, 0}, glm::vec3(0, 0.5f, 0)), 0, 1.5, 3.0},
        CutCase{"StarAcross", StarPrism, np::Plane({0, -1, 0}, glm::vec3(0, 0.3f, 0)), 0, 0.3 * 10 * 0.5 * 0.4 * std::sin(0.6283185),
                10 * 0.5 * 0.4 * std::sin(0.6283185)},
        // Along an L's long arm: a cut through its inner corner, the outline an L-side rectangle.
        CutCase{"LAlongAnArm", LPrism, np::Plane({1, 0, 0}, glm::vec3(0.5f, 0, 0)), -1, 2.0, 2.0},
        // Through two separate boxes: two loops in one cut.
        CutCase{"TwoBoxes", TwoBoxes, np::Plane({0, 1, 0}, glm::vec3(0, 0.5f, 0)), 0, 1.5, 3.0},
        // Across a ring: an outline with a hole; through its axis: two separate squares.
        CutCase{"RingAcross", Ring, np::Plane({0, 1, 0}, glm::vec3(0.0f)), 0, 0.25 * (PolygonArea(16, 1.5f) - PolygonArea(16, 1.0f)),
                PolygonArea(16, 1.5f) - PolygonArea(16, 1.0f)},
        CutCase{"RingThroughItsAxis", Ring, np::Plane({1, 0, 0}, glm::vec3(0.0f)), 0,
                0.5 * 0.5 * (PolygonArea(16, 1.5f) - PolygonArea(16, 1.0f)), 2 * 0.5 * 0.5}),
    [](const ::testing::TestParamInfo<CutCase>& tested) { return std::string(tested.param.name); });


TEST(MeshCutterTest, AQuadCutThroughTheMiddleSplitsBothTrianglesAndAddsNoAreaAcrossIt) {
    np::Mesh quad("Quad");
    quad.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    MeshCutter cutter(16);
    ASSERT_TRUE(cutter.SliceMesh(quad, np::Plane({1, 0, 0}, glm::vec3(0.5f, 0, 0))));
    // Each part: one triangle from the lone corner's side, two from the other's.
    EXPECT_EQ(cutter.positiveCapStart(), 9);
    EXPECT_EQ(cutter.negativeCapStart(), 9);
    EXPECT_FLOAT_EQ(cutter.PositiveMesh().surfacearea, 0.5f);
    EXPECT_FLOAT_EQ(cutter.NegativeMesh().surfacearea, 0.5f);
    // The cut points lie on one line: whatever closes them has no area.
    EXPECT_NEAR(MeasurePart(cutter.PositiveMesh(), static_cast<std::size_t>(cutter.positiveCapStart())).area, 0.0, 1e-7);
    for (const glm::vec3& v : cutter.PositiveMesh().vertices) EXPECT_GE(v.x, 0.5f - 1e-6f);
    for (const glm::vec3& v : cutter.NegativeMesh().vertices) EXPECT_LE(v.x, 0.5f + 1e-6f);
}

TEST(MeshCutterTest, AVertexOnThePlaneIsTheLonePositiveCornerAndACutPointLandsOnIt) {
    np::Mesh triangle("Triangle");
    triangle.SetVertices({{0, 0, 0}, {-1, 0, 1}, {-1, 0, -1}});
    triangle.SetUV({{0.5f, 0.5f}, {0, 1}, {0, 0}});
    triangle.SetTriangles({0, 1, 2});
    MeshCutter cutter(16);
    ASSERT_TRUE(cutter.SliceMesh(triangle, np::Plane({1, 0, 0}, glm::vec3(0.0f))));
    const auto& pos = cutter.PositiveMesh();
    // The corner itself and its two cut points, both on it, with its texture coordinate.
    ASSERT_EQ(pos.VertexCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pos.vertices[static_cast<std::size_t>(k)], glm::vec3(0.0f));
        EXPECT_EQ(pos.uvs[static_cast<std::size_t>(k)], glm::vec2(0.5f));
    }
    EXPECT_FLOAT_EQ(pos.surfacearea, 0.0f);
    EXPECT_FLOAT_EQ(cutter.NegativeMesh().surfacearea, 1.0f);
}

TEST(MeshCutterTest, StraightRunsOfCutPointsAreDroppedFromTheCapFace) {
    MeshCutter cutter;
    std::vector<glm::vec3> face;
    // A square outline with a point half-way along each side: eight segments, four corners.
    const std::vector<glm::vec3> corners = {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0, 0.5f},
                                            {1, 0, 1}, {0.5f, 0, 1}, {0, 0, 1}, {0, 0, 0.5f}};
    std::vector<glm::vec3> pairs;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        pairs.push_back(corners[k]);
        pairs.push_back(corners[(k + 1) % corners.size()]);
    }
    cutter.FindRealPolygon(pairs, face);
    EXPECT_EQ(face, (std::vector<glm::vec3>{{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}));

    // The cube cut straight across: split diagonals bring extra cut points, the cap has two triangles.
    const Soup cube = UnitCube();
    ASSERT_TRUE(cutter.SliceMesh(*ToMesh(cube, "Cube"), np::Plane({0, 1, 0}, glm::vec3(0, 0.5f, 0))));
    EXPECT_GT(cutter.addedPairs.size(), 8u);
    EXPECT_EQ(cutter.PositiveMesh().TriangleCount() - cutter.positiveCapStart() / 3, 2);
}

TEST(MeshCutterTest, TheTwoCapsWindOppositeWaysAndFaceAwayFromTheirOwnParts) {
    for (const auto& [name, solid] : {std::pair{"Cube", UnitCube()}, std::pair{"L", LPrism()}, std::pair{"Ring", Ring()}}) {
        SCOPED_TRACE(name);
        const glm::vec3 normal = glm::normalize(glm::vec3(0.2f, 1.0f, 0.1f));
        const np::Plane plane(normal, glm::vec3(0.5f, 0.1f, 0.5f));
        MeshCutter cutter;
        ASSERT_TRUE(cutter.SliceMesh(*ToMesh(solid, name), plane)) << cutter.lastError();
        EXPECT_EQ(CheckCut(cutter, solid.vertices, solid.triangles, plane), "");
        const auto& pos = cutter.PositiveMesh();
        const auto& neg = cutter.NegativeMesh();
        const int capTriangles = (pos.VertexCount() > 0 ? static_cast<int>(pos.triangles.size()) - cutter.positiveCapStart() : 0) / 3;
        ASSERT_GT(capTriangles, 0);
        ASSERT_EQ(static_cast<int>(neg.triangles.size()) - cutter.negativeCapStart(), 3 * capTriangles);
        for (int t = 0; t < capTriangles; ++t) {
            const auto corner = [](const MeshCutting::TempMesh& part, int start, int which, int k) {
                return part.vertices[static_cast<std::size_t>(part.triangles[static_cast<std::size_t>(start + 3 * which + k)])];
            };
            const int ps = cutter.positiveCapStart(), ns = cutter.negativeCapStart();
            // Same corners, the last two swapped.
            EXPECT_EQ(corner(pos, ps, t, 0), corner(neg, ns, t, 0));
            EXPECT_EQ(corner(pos, ps, t, 1), corner(neg, ns, t, 2));
            EXPECT_EQ(corner(pos, ps, t, 2), corner(neg, ns, t, 1));
            // The positive part's cap looks towards the negative side, and the other way round
            // (slivers of no area between cut points nearly in line have no direction to check).
            if (MeasurePart(pos, static_cast<std::size_t>(ps + 3 * t), static_cast<std::size_t>(ps + 3 * t + 3)).area < 1e-6) continue;
            const glm::vec3 posNormal = pos.normals[static_cast<std::size_t>(pos.triangles[static_cast<std::size_t>(ps + 3 * t)])];
            const glm::vec3 negNormal = neg.normals[static_cast<std::size_t>(neg.triangles[static_cast<std::size_t>(ns + 3 * t)])];
            EXPECT_NEAR(glm::dot(posNormal, normal), -1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(negNormal, normal), 1.0f, 1e-4f);
        }
    }
}

TEST(MeshCutterTest, ARealNailsOvergrowthCutAcrossKeepsTheBaseOnTheLargerPart) {
    const auto nail = NailOvergrowth();
    const Measure whole = MeasureTriangles(nail->vertices(), nail->triangles(0));
    // The overgrowth is a solid, but for two folds in its underside at the corners of the
    // finished outline.
    const double openness = glm::length(whole.vectorArea);
    ASSERT_LT(openness, 0.05 * whole.area);
    const np::Bounds box = [&] {
        np::Bounds b(nail->vertices().front(), glm::vec3(0.0f));
        for (const glm::vec3& v : nail->vertices()) b.Encapsulate(v);
        return b;
    }();
    MeshCutter cutter(256);
    // Across the nail near its free edge (+z), slightly turned like a clipper's blades.
    const float nearTip = box.min().z + 0.8f * box.size().z;
    const np::Plane plane(glm::normalize(glm::vec3(0.15f, 0.0f, 1.0f)), glm::vec3(0, 0, nearTip));
    ASSERT_TRUE(cutter.SliceMesh(*nail, plane)) << cutter.lastError();
    EXPECT_EQ(CheckCut(cutter, nail->vertices(), nail->triangles(0), plane, openness), "");
    // The tip beyond the blades is the sliver: less area than the part still on the finger.
    EXPECT_LT(cutter.PositiveMesh().surfacearea, cutter.NegativeMesh().surfacearea);
    for (const glm::vec3& v : cutter.PositiveMesh().vertices) EXPECT_GT(v.z, nearTip - 0.2f * box.size().z);
    // A nail seen end on is an arch, not convex: its cap is clipped, not fanned.
    EXPECT_FALSE(cutter.lastCapWasZigzag());

    // Cut after cut along the nail, as the clipper bites its way round.
    for (float along = 0.1f; along < 1.0f; along += 0.1f) {
        const np::Plane bite(glm::normalize(glm::vec3(along - 0.5f, 0.05f, 1.0f)), glm::vec3(0, 0, box.min().z + along * box.size().z));
        SCOPED_TRACE(along);
        ASSERT_TRUE(cutter.SliceMesh(*nail, bite)) << cutter.lastError();
        EXPECT_EQ(CheckCut(cutter, nail->vertices(), nail->triangles(0), bite, openness), "");
    }
}

TEST(MeshCutterTest, APlaneThatMissesTheMeshCutsNothing) {
    const auto cube = ToMesh(UnitCube(), "Cube");
    const auto l = ToMesh(LPrism(), "L");
    const float half = 1.0f / std::sqrt(2.0f);
    const struct {
        const char* name;
        std::shared_ptr<np::Mesh> mesh;
        np::Plane plane;
    } misses[] = {
        {"above the box", cube, np::Plane({0, 1, 0}, glm::vec3(0, 2, 0))},
        {"below, facing down", cube, np::Plane({0, -1, 0}, glm::vec3(0, -0.5f, 0))},
        {"along the bottom face, facing in", cube, np::Plane({0, 1, 0}, glm::vec3(0.0f))},
        // Across the empty corner of the L's bounding box: every vertex on one side.
        {"through the L's empty corner", l, np::Plane({half, 0, half}, glm::vec3(1.75f, 0, 1.75f))},
    };
    MeshCutter cutter;
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.name);
        EXPECT_EQ(cutter.SliceMesh(*miss.mesh, miss.plane).status, SliceStatus::Missed);
        EXPECT_TRUE(cutter.lastError().empty());
        // The side the whole mesh lies on is read from its first vertex.
        ASSERT_TRUE(cutter.GetFirstVertex().has_value());
        EXPECT_EQ(*cutter.GetFirstVertex(), miss.mesh->vertices().front());
    }
    EXPECT_EQ(cutter.SliceMesh(np::Mesh("Empty"), np::Plane({0, 1, 0}, glm::vec3(0.0f))).status, SliceStatus::Missed);
}

TEST(MeshCutterTest, AMeshThatCannotBeCutIsReportedByNameAndLeftAlone) {
    np::LogCapture log;
    MeshCutter cutter;
    // Before any cut there is no first vertex.
    EXPECT_FALSE(cutter.GetFirstVertex().has_value());
    EXPECT_NE(cutter.lastError().find("Error: Either the mesh has no vertices or GetFirstVertex was called before SliceMesh."),
              std::string::npos);

    Soup stray = UnitCube();
    stray.vertices.emplace_back(0.5f, 3.0f, 0.5f);  // belongs to no triangle
    const struct {
        const char* name;
        std::shared_ptr<np::Mesh> mesh;
        np::Plane plane;
        const char* says;
    } failures[] = {
        {"a stray vertex beyond the plane", ToMesh(stray, "StrayVertex"), np::Plane({0, 1, 0}, glm::vec3(0, 2, 0)),
         "Error: if added pairs is empty, we should have returned false earlier"},
        {"a plane at no distance", ToMesh(UnitCube(), "Cube"), np::Plane({0, 1, 0}, NAN), "not a finite plane"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        EXPECT_EQ(cutter.SliceMesh(*failure.mesh, failure.plane).status, SliceStatus::Failed);
        EXPECT_NE(cutter.lastError().find(failure.says), std::string::npos) << cutter.lastError();
        EXPECT_NE(cutter.lastError().find("\"" + failure.mesh->name + "\""), std::string::npos) << cutter.lastError();
        EXPECT_TRUE(log.Contains(np::LogLevel::Error, failure.says));
    }
    // The cutter is still good for the next cut.
    const Soup cube = UnitCube();
    const np::Plane across({0, 1, 0}, glm::vec3(0, 0.5f, 0));
    ASSERT_TRUE(cutter.SliceMesh(*ToMesh(cube, "Cube"), across));
    EXPECT_TRUE(cutter.lastError().empty());
    EXPECT_EQ(CheckCut(cutter, cube.vertices, cube.triangles, across), "");
}

TEST(MeshCutterTest, DegenerateTrianglesAndUnusedVerticesStillGiveClosedParts) {
    Soup cube = UnitCube();
    cube.triangles.insert(cube.triangles.end(), {0, 0, 1, 2, 2, 2});  // a needle and a point
    cube.vertices.emplace_back(0.5f, 0.7f, 0.5f);                      // unused, inside
    const np::Plane plane(glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)), glm::vec3(0.5f));
    MeshCutter cutter;
    ASSERT_TRUE(cutter.SliceMesh(*ToMesh(cube, "Cube"), plane)) << cutter.lastError();
    EXPECT_EQ(CheckCut(cutter, cube.vertices, cube.triangles, plane), "");
}

TEST(MeshCutterTest, AWarmCutterCutsAgainInTheStorageItAlreadyHas) {
    const auto nail = NailOvergrowth();
    MeshCutter cutter(256);
    const np::Plane plane(glm::vec3(0, 0, 1), glm::vec3(0, 0, nail->bounds().center.z));
    ASSERT_TRUE(cutter.SliceMesh(*nail, plane));
    const auto* vertices = cutter.PositiveMesh().vertices.data();
    const auto* triangles = cutter.NegativeMesh().triangles.data();
    const auto* pairs = cutter.addedPairs.data();
    const std::size_t capacity = cutter.PositiveMesh().vertices.capacity();
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(cutter.SliceMesh(*nail, plane));
    EXPECT_EQ(cutter.PositiveMesh().vertices.data(), vertices);
    EXPECT_EQ(cutter.NegativeMesh().triangles.data(), triangles);
    EXPECT_EQ(cutter.addedPairs.data(), pairs);
    EXPECT_EQ(cutter.PositiveMesh().vertices.capacity(), capacity);
}

TEST(MeshUtilsTest, ReorderListChainsSegmentsHeadToTailIntoLoops) {
    using MeshCutting::MeshUtils;
    // Two triangles' outlines, segments shuffled.
    const glm::vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 0, 1}, d{5, 0, 0}, e{6, 0, 0}, f{5, 0, 1};
    std::vector<glm::vec3> pairs = {c, a, d, e, b, c, f, d, a, b, e, f};
    int loops = 0;
    MeshUtils::ReorderList(pairs, &loops);
    EXPECT_EQ(loops, 2);
    for (std::size_t i = 0; i + 2 < pairs.size(); i += 2) {
        if (i == 4) continue;  // where the first loop ends
        EXPECT_EQ(pairs[i + 1], pairs[i + 2]) << i;
    }
    EXPECT_EQ(pairs[5], pairs[0]);
    EXPECT_EQ(pairs[11], pairs[6]);

    std::vector<glm::vec3> swapped = {a, b, c, d};
    MeshUtils::SwitchPairs(swapped, 0, 2);
    EXPECT_EQ(swapped, (std::vector<glm::vec3>{c, d, a, b}));
    MeshUtils::SwitchPairs(swapped, 2, 2);
    EXPECT_EQ(swapped, (std::vector<glm::vec3>{c, d, a, b}));
}

}  // namespace
}  // namespace slicing_test
