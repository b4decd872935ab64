// Nail meshes (outlines, layers, the shared paint atlas) and the face's expression targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/render/procedural/face_mesh.h"
#include "platform/render/procedural/nail_mesh.h"

namespace {

// Builds nail and face meshes straight from their parameters and measures the result, with no
// recipes or objects involved. The nail tests compare vertices, texture coordinates and volumes
// with what NailShape and NailAtlas compute for the same settings, so mesh and formulas have to
// change together. The face tests look at which sub-meshes each expression moves, and then in
// which direction. Each test makes its own meshes and nothing is carried from one to the next.
constexpr np::NailOutline kOutlines[] = {np::NailOutline::Simple, np::NailOutline::Square, np::NailOutline::Squoval,
                                         np::NailOutline::Stiletto};

// Starts inside out, so the first point added sets both corners.
struct Box2 {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
Box2 UvBounds(const np::Mesh& m) {
    Box2 b;
    for (const glm::vec2& uv : m.uv()) {
        b.lo = glm::min(b.lo, uv);
        b.hi = glm::max(b.hi, uv);
    }
    return b;
}

// Everything not set here keeps its default, so a test can compare the mesh with a NailShape on
// which only the outline was set.
np::NailMeshParams Params(np::NailOutline outline, np::NailPart part, int cell) {
    np::NailMeshParams p;
    p.shape.outline = outline;
    p.part = part;
    p.cell = cell;
    return p;
}

// All nails of a layer are painted in one texture, so a coordinate outside its own cell would let
// paint from one nail show on another. The marking is left out because its coordinates follow a
// layout of their own.
TEST(NailMesh, TenNailsOfALayerEachStayInsideTheirOwnAtlasCell) {
    for (np::NailOutline outline : kOutlines) {
        SCOPED_TRACE(np::NailOutlineName(outline));
        for (np::NailPart part : {np::NailPart::Plate, np::NailPart::Solid, np::NailPart::Extra, np::NailPart::Cuticle}) {
            std::vector<Box2> boxes;
            for (int cell = 0; cell < 10; ++cell) {
                const auto mesh = np::MakeNailMesh(Params(outline, part, cell));
                const Box2 b = UvBounds(*mesh);
                // A default atlas matches the meshes, since Params leaves theirs at the default
                // too.
                const np::NailAtlas atlas;
                const glm::vec2 lo = atlas.CellOrigin(cell), hi = lo + atlas.CellSize();
                EXPECT_GE(b.lo.x, lo.x);
                EXPECT_GE(b.lo.y, lo.y);
                EXPECT_LE(b.hi.x, hi.x);
                EXPECT_LE(b.hi.y, hi.y);
                boxes.push_back(b);
            }
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    // Two rectangles are apart if one ends before the other begins on either axis.
                    // Touching edges count as apart.
                    const bool apart = boxes[i].hi.x <= boxes[j].lo.x || boxes[j].hi.x <= boxes[i].lo.x ||
                                       boxes[i].hi.y <= boxes[j].lo.y || boxes[j].hi.y <= boxes[i].lo.y;
                    EXPECT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
                }
        }
    }
}

TEST(NailMesh, OutlinesDifferInLengthAndTheOvergrowthStartsWhereTheShapeEnds) {
    std::vector<float> tips;
    for (np::NailOutline outline : kOutlines) {
        SCOPED_TRACE(np::NailOutlineName(outline));
        const auto plate = np::MakeNailMesh(Params(outline, np::NailPart::Plate, 0));
        const auto extra = np::MakeNailMesh(Params(outline, np::NailPart::Extra, 0));
        np::NailShape shape;
        shape.outline = outline;
        EXPECT_NEAR(plate->bounds().max().z, shape.TipAt(0.0f), 1e-4f);
        // The tolerance is a whole tip length, so this only places the start of the overgrowth
        // between two tip lengths behind the finished tip and the tip itself.
        EXPECT_NEAR(extra->bounds().min().z, shape.TipAt(0.0f) - shape.TipLength() + 0.0f, shape.TipLength() + 1e-3f);
        EXPECT_NEAR(extra->bounds().max().z, shape.ExtendedTipAt(0.0f), 1e-4f);
        EXPECT_GT(shape.ExtendedTipAt(0.0f) - shape.TipAt(0.0f), 0.2f) << "there is length to file and cut";
        // Every point of the overgrowth's top lies beyond the finished outline at its column.
        for (int i = 0; i < extra->vertexCount(); ++i) {
            const glm::vec3 v = extra->vertices()[static_cast<std::size_t>(i)];
            // Turns x into a column across the nail: 0 in the middle, -1 and 1 at the sides.
            const float s = v.x / (0.5f * shape.width);
            // Leaves out the outer columns and every vertex whose normal leans more than about 37
            // degrees from straight up, which are the sides, ends and underside.
            if (std::abs(s) > 0.85f || extra->normals()[static_cast<std::size_t>(i)].y < 0.8f) continue;  // the top only
            EXPECT_GE(v.z, shape.TipAt(s) - 0.01f);
        }
        // Filled in the order of kOutlines, so index 0 is Simple, 1 Square, 2 Squoval and 3
        // Stiletto. The comparisons below depend on that order.
        tips.push_back(shape.TipAt(0.0f));
    }
    EXPECT_LT(tips[0], tips[1]) << "Simple is the short one";
    EXPECT_GT(tips[3], tips[2]) << "Stiletto is the longest";
    // A stiletto is pointed: far narrower than a square near its tip.
    np::NailShape square, stiletto;
    square.outline = np::NailOutline::Square;
    stiletto.outline = np::NailOutline::Stiletto;
    // Measures the free length halfway between the middle and the side. The stiletto has lost over
    // 30 per cent of its tip there, the square less than 5.
    EXPECT_LT(stiletto.TipAt(0.5f) - stiletto.bedLength, 0.7f * stiletto.TipLength());
    EXPECT_GT(square.TipAt(0.5f) - square.bedLength, 0.95f * square.TipLength());
}

TEST(NailMesh, MarkingPutsTheFinishedOutlineOnTheMiddleRow) {
    const auto marking = np::MakeNailMesh(Params(np::NailOutline::Squoval, np::NailPart::Marking, 3));
    np::NailShape shape;
    int onLine = 0;
    for (int i = 0; i < marking->vertexCount(); ++i) {
        const glm::vec2 uv = marking->uv()[static_cast<std::size_t>(i)];
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
        if (std::abs(uv.y - 0.5f) < 1e-5f) {
            const glm::vec3 v = marking->vertices()[static_cast<std::size_t>(i)];
            // uv.x runs from 0 to 1 across the nail while TipAt takes -1 to 1, so 0.25 becomes
            // column -0.5.
            EXPECT_NEAR(v.z, shape.TipAt(2.0f * uv.x - 1.0f), 2e-3f);
            ++onLine;
        }
    }
    // Without this count the test would also pass if no vertex lay on the middle row.
    EXPECT_GT(onLine, 10);
}

TEST(NailMesh, SolidNailIsClosedAndLayersStackAboveTheBareNail) {
    const auto solid = np::MakeNailMesh(Params(np::NailOutline::Square, np::NailPart::Solid, 0));
    // Sums signed tetrahedra from the origin. For a closed surface that is the enclosed volume,
    // and it comes out negative if the triangles face inwards.
    double volume = 0.0;
    const auto& v = solid->vertices();
    const auto& t = solid->triangles(0);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) volume += glm::dot(glm::dvec3(v[t[i]]), glm::cross(glm::dvec3(v[t[i + 1]]), glm::dvec3(v[t[i + 2]]))) / 6.0;
    np::NailShape shape;
    // Roughly width x length x thickness, and positive (outward winding).
    EXPECT_GT(volume, 0.5 * shape.width * 0.4 * shape.thickness);
    EXPECT_LT(volume, 1.2 * shape.width * 0.6 * shape.thickness);
    auto lifted = Params(np::NailOutline::Square, np::NailPart::Plate, 0);
    lifted.lift = 0.01f;
    const auto plate = np::MakeNailMesh(lifted);
    // The tolerance is a fifth of the lift, so a plate that ignored the lift would fail.
    EXPECT_NEAR(plate->bounds().max().y, solid->bounds().max().y + 0.01f, 2e-3f);
    EXPECT_LE(solid->triangles(0).size() / 3, 2000u) << "the slicer's budget";
}

TEST(NailMesh, CoveredTexelsFollowTheAtlasDensity) {
    auto p = Params(np::NailOutline::Squoval, np::NailPart::Plate, 0);
    p.atlas.texelsPerUnit = 200.0f;
    const long at200 = np::CountCoveredTexels(*np::MakeNailMesh(p), 1024);
    p.atlas.texelsPerUnit = 300.0f;
    const long at300 = np::CountCoveredTexels(*np::MakeNailMesh(p), 1024);
    // Density counts texels along one side, so area grows with its square: (300 / 200)^2 = 2.25.
    // The casts matter, as whole-number division would give 2. The slack allows for texels cut by
    // the outline.
    EXPECT_NEAR(static_cast<double>(at300) / static_cast<double>(at200), 2.25, 0.08);
}

TEST(FaceMesh, HasTheSevenExpressionTargetsEachMovingItsOwnFeature) {
    const auto face = np::MakeFaceMesh({});
    ASSERT_EQ(face->blendShapeCount(), 7);
    ASSERT_EQ(face->subMeshCount(), 5);
    std::set<int> movedSubMeshes[7];
    // A vertex that no triangle uses keeps -1. If a target moved one, -1 would land in its set and
    // the comparison below would fail.
    std::vector<int> subMeshOf(static_cast<std::size_t>(face->vertexCount()), -1);
    for (int s = 0; s < face->subMeshCount(); ++s)
        for (std::uint32_t i : face->triangles(s)) subMeshOf[i] = s;
    for (int k = 0; k < 7; ++k) {
        const auto& shape = face->blendShapes()[static_cast<std::size_t>(k)];
        EXPECT_EQ(shape.name, np::kFaceBlendShapeNames[static_cast<std::size_t>(k)]);
        // Shifts below 0.0001 count as standing still.
        for (std::size_t i = 0; i < shape.deltaVertices.size(); ++i)
            if (glm::length(shape.deltaVertices[i]) > 1e-4f) movedSubMeshes[k].insert(subMeshOf[i]);
    }
    const std::set<int> mouth{3, 4}, lids{0, 1}, brows{2};
    // The sets must be equal, so a target has to move both mouth sub-meshes and may not touch a
    // brow or a lid.
    for (int k : {0, 1, 2}) EXPECT_EQ(movedSubMeshes[k], mouth) << np::kFaceBlendShapeNames[static_cast<std::size_t>(k)];
    for (int k : {3, 4}) EXPECT_EQ(movedSubMeshes[k], brows) << np::kFaceBlendShapeNames[static_cast<std::size_t>(k)];
    for (int k : {5, 6}) EXPECT_EQ(movedSubMeshes[k], lids) << np::kFaceBlendShapeNames[static_cast<std::size_t>(k)];
}

TEST(FaceMesh, TargetsPullTheFeaturesTheRightWay) {
    const np::FaceParams p;
    const auto face = np::MakeFaceMesh(p);
    auto shape = [&](const char* name) {
        for (const auto& s : face->blendShapes())
            if (s.name == name) return s;
        return np::Mesh::BlendShape{};
    };
    const auto& v = face->vertices();
    // Mouth corners: the outermost lip vertices.
    std::uint32_t corner = face->triangles(3).front();
    // Ends at the lip vertex with the largest x, so one corner stands for both.
    for (std::uint32_t i : face->triangles(3))
        if (v[i].x > v[corner].x) corner = i;
    EXPECT_GT(shape("Smile").deltaVertices[corner].y, 0.05f);
    EXPECT_LT(shape("Frown").deltaVertices[corner].y, -0.05f);
    // The open mouth shows its inside: the inner strip gains area.
    auto area = [&](const np::Mesh::BlendShape* s) {
        // Adds up plain triangle areas, which cannot cancel out; a null target measures the face
        // at rest.
        double a = 0.0;
        const auto& t = face->triangles(4);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            auto at = [&](std::uint32_t k) { return v[k] + (s ? s->deltaVertices[k] : glm::vec3(0.0f)); };
            a += 0.5 * glm::length(glm::cross(at(t[i + 1]) - at(t[i]), at(t[i + 2]) - at(t[i])));
        }
        return a;
    };
    const auto open = shape("MouthOpen");
    // The inner strip has its triangles at rest too, but folded flat, so opening the mouth only
    // has to move vertices.
    EXPECT_LT(area(nullptr), 1e-6);
    EXPECT_GT(area(&open), 0.05);
    // Closed eyes bring the lids' edge below the middle of the eye.
    float lowest = 1e9f, lowestClosed = 1e9f;
    const auto closed = shape("EyesClosed");
    for (std::uint32_t i : face->triangles(0)) {
        // Looks at one eye only, the one on the positive x side.
        if (v[i].x < 0.0f) continue;
        lowest = std::min(lowest, v[i].y);
        // The two minima are kept apart, because the vertex that is lowest with the eye open need
        // not be the lowest once it is closed.
        lowestClosed = std::min(lowestClosed, v[i].y + closed.deltaVertices[i].y);
    }
    EXPECT_GT(lowest, p.eyeCenter.y);
    EXPECT_LT(lowestClosed, p.eyeCenter.y - 0.6f * p.eyeRadius);
    // Angry brows come down at the inner end; raised brows go up everywhere.
    std::uint32_t inner = face->triangles(2).front();
    for (std::uint32_t i : face->triangles(2))
        if (v[i].x > 0.0f && v[i].x < v[inner].x) inner = i;
    EXPECT_LT(shape("BrowsAngry").deltaVertices[inner].y, -0.1f);
    EXPECT_GT(shape("BrowsUp").deltaVertices[inner].y, 0.1f);
}

}  // namespace
