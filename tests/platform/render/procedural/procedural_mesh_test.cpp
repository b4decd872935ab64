// Parametric meshes: counts, unit outward normals, texture coordinates, closed surfaces whose
// area and enclosed volume match the analytic values (a positive volume also proves the winding).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/procedural/extrusion.h"
#include "platform/render/procedural/primitives.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct Measures {
    double area = 0.0;
    double volume = 0.0;
};

// Adds up all submeshes, in double so that thousands of small float triangles don't lose precision
// in the sums. The area holds for open and closed meshes alike; the volume means something only
// for a closed surface, so the tests of open shapes read just the area.
Measures Measure(const np::Mesh& mesh) {
    Measures m;
    const auto& v = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.triangles(s);
        // Testing i + 2 against the size leaves out an incomplete last triangle, and an empty
        // index list never enters the loop.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::dvec3 a(v[t[i]]), b(v[t[i + 1]]), c(v[t[i + 2]]);
            m.area += 0.5 * glm::length(glm::cross(b - a, c - a));
            // The engine's front faces have cross(b - a, c - a) outwards; the divergence
            // theorem then gives a positive volume.
            m.volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return m;
}

struct ClosedCase {
    const char* name;
    // Building is put off until a test calls this, so each mesh is made under that test's trace
    // and a failure carries the shape's name.
    std::function<std::shared_ptr<np::Mesh>()> make;
    double area, volume;
    // Where "outward" points from, for the per-triangle test; null for the torus.
    std::function<glm::vec3(glm::vec3)> inside;
};

std::vector<ClosedCase> ClosedCases() {
    const float r = 0.7f, h = 1.3f;
    const glm::vec3 box(1.2f, 0.8f, 0.6f);
    const float br = 0.15f;
    // Edges of the box left when the rounding is taken off both sides: 0.9, 0.5 and 0.3 here. The
    // expected values below add to this core its face slabs, the quarter cylinders along the edges
    // (together one full cylinder per axis) and the corner pieces, which make up one whole sphere
    // of radius br.
    const double A = box.x - 2 * br, B = box.y - 2 * br, C = box.z - 2 * br;
    auto centre = [](glm::vec3) { return glm::vec3(0.0f); };
    return {
        {"sphere", [] { return np::MakeEllipsoid({glm::vec3(1.0f), 48, 32}); }, 4 * kPi, 4.0 / 3.0 * kPi, centre},
        {"capsule", [=] { return np::MakeCapsule({r, h, 48, 16}); }, 4 * kPi * r * r + 2 * kPi * r * h,
         kPi * r * r * h + 4.0 / 3.0 * kPi * r * r * r,
         [=](glm::vec3 p) { return glm::vec3(0.0f, std::clamp(p.y, -h / 2, h / 2), 0.0f); }},
        {"cylinder", [=] { return np::MakeFrustum({r, r, h, 0.0f, 64}); }, 2 * kPi * r * r + 2 * kPi * r * h, kPi * r * r * h,
         centre},
        {"rounded box", [=] { return np::MakeRoundedBox({box, br, 6}); }, 2 * (A * B + B * C + C * A) + 2 * kPi * br * (A + B + C) + 4 * kPi * br * br,
         A * B * C + 2 * br * (A * B + B * C + C * A) + kPi * br * br * (A + B + C) + 4.0 / 3.0 * kPi * br * br * br, centre},
        {"torus", [] { return np::MakeTorus({1.0f, 0.25f, 96, 32}); }, 4 * kPi * kPi * 0.25, 2 * kPi * kPi * 0.25 * 0.25,
         [](glm::vec3 p) {
             // The middle of a torus lies in its hole, so it can't serve as the inside point. The
             // nearest point on the unit ring in the xz plane is used instead, and a point on the
             // axis, which has no direction to normalize, falls back to (1, 0).
             const glm::vec2 xz(p.x, p.z);
             const glm::vec2 ring = glm::length(xz) > 1e-6f ? glm::normalize(xz) : glm::vec2(1, 0);
             return glm::vec3(ring.x, 0.0f, ring.y);
         }},
        {"disc slab", [] {
             // With exponent 2 the superellipse is a circle, so the expected values are those of a
             // disc of radius 0.8 (0.64 is its square) and thickness 0.3.
             np::SlabParams p;
             p.outline = np::SuperellipseOutline(glm::vec2(0.8f), 2.0f, 128);
             p.thickness = 0.3f;
             return np::MakeSlab(p);
         },
         2 * kPi * 0.64 + 2 * kPi * 0.8 * 0.3, kPi * 0.64 * 0.3, centre},
        {"lathe drum", [] { return np::MakeLathe({{{0, -0.5f, 0}, {0.6f, -0.5f, 0}, {0.6f, 0.5f, 0}, {0, 0.5f, 0}}, 96}); },
         2 * kPi * 0.36 + 2 * kPi * 0.6, kPi * 0.36, centre},
    };
}

TEST(ProceduralMesh, ClosedShapesMatchTheirAnalyticAreaAndVolume) {
    for (const ClosedCase& c : ClosedCases()) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.make();
        ASSERT_GT(mesh->vertexCount(), 0);
        const Measures m = Measure(*mesh);
        // Flat facets only approximate a curved surface, so the tolerance scales with the shape:
        // the unit sphere's area of about 12.57 may be off by about 0.19. The volume's 2% is far
        // too small to let a flipped sign through.
        EXPECT_NEAR(m.area, c.area, c.area * 0.015);
        EXPECT_NEAR(m.volume, c.volume, c.volume * 0.02) << "a negative volume means inward winding";
    }
}

TEST(ProceduralMesh, NormalsAreUnitAndOutwardAndUvsStayInTheSquare) {
    for (const ClosedCase& c : ClosedCases()) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.make();
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        // Normals and texture coordinates are read by vertex index below, so a size mismatch has
        // to stop the test here before it reads out of range.
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh->uv().size(), v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-4f) << i;
            // The inside point may depend on the vertex: the capsule clamps y to its axis segment,
            // so along the straight part the difference is purely radial. The small negative bound
            // leaves room for rounding.
            EXPECT_GT(glm::dot(n[i], v[i] - c.inside(v[i])), -1e-4f) << "vertex normal points inwards at " << i;
            const glm::vec2 uv = mesh->uv()[i];
            EXPECT_TRUE(uv.x >= -1e-5f && uv.x <= 1.00001f && uv.y >= -1e-5f && uv.y <= 1.00001f) << i;
        }
        const auto& t = mesh->triangles(0);
        int inward = 0;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            const glm::vec3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // The comparison adds 0 or 1, so a badly wound shape gives one failure with a count,
            // not one per triangle. A triangle without area gives a zero product and isn't
            // counted.
            inward += glm::dot(face, mid - c.inside(mid)) < 0.0f;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(ProceduralMesh, GridCountsAreExactAndPolesDropTheirDegenerateTriangles) {
    // 24 segments by 16 rings need 25 * 17 = 425 vertices, because the seam column is stored twice
    // for its texture coordinates. Of the 768 triangles, 24 at each pole would have two corners in
    // one place, which leaves 720.
    const auto sphere = np::MakeEllipsoid({glm::vec3(1.0f), 24, 16});
    EXPECT_EQ(sphere->vertexCount(), 25 * 17);
    EXPECT_EQ(sphere->triangles(0).size() / 3, 2u * 24u * 16u - 2u * 24u) << "one triangle per pole quad is empty";
    const auto grid = np::MakeGridPlane({2.0f, 3.0f}, {4, 6});
    EXPECT_EQ(grid->vertexCount(), 5 * 7);
    EXPECT_EQ(grid->triangles(0).size() / 3, 2u * 4u * 6u);
    // The plane is flat, so its area of 2 * 3 is met almost exactly, with no allowance for facets.
    EXPECT_NEAR(Measure(*grid).area, 6.0, 1e-4);
    for (const glm::vec3& nrm : grid->normals()) EXPECT_EQ(nrm, glm::vec3(0, 1, 0));
}

TEST(ProceduralMesh, PartialEllipsoidIsAnOpenCapWithOnlyItsBand) {
    np::EllipsoidParams p{glm::vec3(1.0f), 32, 12};
    // The band is in degrees from the equator up to the pole, so no vertex may lie below y = 0.
    // The dome has no floor, which is why its area is checked and its volume is not.
    p.latitude = {0.0f, 90.0f};
    const auto dome = np::MakeEllipsoid(p);
    for (const glm::vec3& v : dome->vertices()) EXPECT_GE(v.y, -1e-5f);
    EXPECT_NEAR(Measure(*dome).area, 2 * kPi, 2 * kPi * 0.015) << "half a unit sphere";
}

TEST(ProceduralMesh, RoundedPlaneCoversTheRoundedRectangle) {
    const float w = 2.0f, d = 1.0f, r = 0.25f;
    const auto plane = np::MakeOutlinePlane(np::RoundedRectOutline({w, d}, r, 8, 3), 3);
    // Each corner loses a square of side r and gets back a quarter circle, so the four together
    // lose (4 - pi) * r * r, about 0.054, from the full 2.0.
    EXPECT_NEAR(Measure(*plane).area, w * d - (4 - kPi) * r * r, 0.01);
    for (const glm::vec2& uv : plane->uv()) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1.00001f);
    }
}

TEST(ProceduralMesh, TubeFollowsItsPathWithRoundEnds) {
    np::TubeParams p;
    p.points = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    // One radius serves all three points; the expected volume and bounds below hold only if it
    // applies along the whole path.
    p.radii = {0.2f};
    p.segments = 24;
    const auto tube = np::MakeTube(p);
    // The straight part holds about 0.251 and the two round ends together about 0.034. The
    // tolerance is about 0.0075, so a tube with flat or missing ends would fail.
    const Measures m = Measure(*tube);
    // A straight capsule of length 2 and radius 0.2.
    EXPECT_NEAR(m.volume, kPi * 0.04 * 2 + 4.0 / 3.0 * kPi * 0.008, 0.03 * (kPi * 0.04 * 2));
    // The path runs from y = 0 to y = 2, and each round end reaches one radius further.
    EXPECT_NEAR(tube->bounds().max().y, 2.2f, 0.01f);
    EXPECT_NEAR(tube->bounds().min().y, -0.2f, 0.01f);
}

}  // namespace
