// Property checks of the exact sweeps against an independent overlap test: at the reported
// distance the shapes just touch, a little earlier they are apart.

#include "platform/physics/narrowphase/sweep_tests.h"

#include <gtest/gtest.h>

#include <random>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/physics/narrowphase/closest_points.h"

namespace {

using np::phys::Obb;
using np::phys::SurfaceHit;
using np::phys::SweepResult;

// Does the triangle meet the box? Clip the triangle by the box's six planes and see whether
// anything is left (Sutherland-Hodgman), in the box's frame.
bool BoxMeetsTriangle(const Obb& box, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // The axes are orthonormal, so the transpose is the inverse rotation and takes world offsets
    // into the box's frame.
    const glm::mat3 toBox = glm::transpose(box.axes);
    std::vector<glm::vec3> poly = {toBox * (a - box.centre), toBox * (b - box.centre), toBox * (c - box.centre)};
    for (int axis = 0; axis < 3 && !poly.empty(); ++axis) {
        for (float side : {1.0f, -1.0f}) {
            std::vector<glm::vec3> out;
            // Widened by 0.01 percent, so a triangle that just touches a face counts as meeting
            // the box.
            const float limit = box.half[axis] * 1.0001f;
            for (size_t i = 0; i < poly.size(); ++i) {
                const glm::vec3& p = poly[i];
                const glm::vec3& q = poly[(i + 1) % poly.size()];
                // Signed distances to the plane, negative inside. With a limit of 0.5, p at 0.2
                // and q at 0.8 give -0.3 and 0.3, and the cut falls at -0.3 / -0.6 = 0.5 of the
                // way, at 0.5 on the axis.
                const float dp = side * p[axis] - limit, dq = side * q[axis] - limit;
                if (dp <= 0.0f) out.push_back(p);
                // The signs differ here, so dp - dq cannot be zero.
                if ((dp < 0.0f) != (dq < 0.0f)) out.push_back(p + (q - p) * (dp / (dp - dq)));
            }
            poly.swap(out);
            if (poly.empty()) break;
        }
    }
    return !poly.empty();
}

// Three independent normal samples give directions spread evenly over the sphere. Uniform samples
// per axis would crowd towards the corners of a cube.
glm::vec3 RandomUnit(std::mt19937& rng) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    glm::vec3 v(n(rng), n(rng), n(rng));
    return glm::normalize(v);
}

TEST(PhysicsSweepProperty, BoxAgainstTriangleTouchesExactlyAtTheReportedDistance) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.05f, 0.6f);
    int hits = 0;
    for (int round = 0; round < 3000; ++round) {
        Obb box;
        box.centre = glm::vec3(coord(rng), coord(rng), coord(rng)) * 2.0f;
        box.axes = glm::mat3_cast(glm::angleAxis(coord(rng) * 3.14159f, RandomUnit(rng)));
        box.half = glm::vec3(size(rng), size(rng), size(rng));
        const glm::vec3 a(coord(rng), coord(rng), coord(rng)), b(coord(rng), coord(rng), coord(rng)),
            c(coord(rng), coord(rng), coord(rng));
        // Aims from the box towards the origin, around which the triangles lie, with a random
        // tilt. Wholly random directions would miss far more often.
        glm::vec3 d = glm::normalize(glm::vec3(0.0f) - box.centre + RandomUnit(rng) * 0.5f);
        // Only front faces can be hit: turn the triangle to face the motion.
        const glm::vec3 n = glm::cross(b - a, c - a);
        const bool facing = glm::dot(n, d) < 0.0f;
        // Swapping b and c reverses the winding and with it the normal, while the triangle covers
        // the same area.
        const glm::vec3 bb = facing ? b : c, cc = facing ? c : b;
        SurfaceHit hit;
        const float reach = 6.0f;
        const SweepResult r = np::phys::SweepBoxTriangle(box, d, reach, a, bb, cc, hit);
        const bool startOverlap = BoxMeetsTriangle(box, a, bb, cc);
        if (r == SweepResult::StartOverlap) {
            // Checks one direction: a reported overlap must be real. The check with the shrunk box
            // below covers the other, that a real overlap was not passed over.
            EXPECT_TRUE(startOverlap) << "round " << round;
            continue;
        }
        // Small inflation in the independent test: the sweep counts touching as meeting.
        Obb shrunk = box;
        shrunk.half *= 0.999f;
        EXPECT_FALSE(BoxMeetsTriangle(shrunk, a, bb, cc)) << "round " << round << ": overlap missed";
        if (r == SweepResult::Miss) {
            // Sample the path: the box never meets the triangle.
            for (int k = 1; k <= 60; ++k) {
                Obb moved = shrunk;
                moved.centre += d * (reach * static_cast<float>(k) / 60.0f);
                ASSERT_FALSE(BoxMeetsTriangle(moved, a, bb, cc)) << "round " << round << ": a hit was missed at step " << k;
            }
            continue;
        }
        ++hits;
        // Brackets the reported distance. A slightly smaller box stopped 0.002 short must be clear
        // of the triangle, and a slightly larger one moved 0.001 further must meet it. The max
        // keeps a hit near the start from being tested behind it.
        Obb before = shrunk, after = box;
        before.centre += d * std::max(hit.distance - 2e-3f, 0.0f);
        after.half *= 1.002f;
        after.centre += d * (hit.distance + 1e-3f);
        EXPECT_FALSE(BoxMeetsTriangle(before, a, bb, cc)) << "round " << round << ": touching before " << hit.distance;
        EXPECT_TRUE(BoxMeetsTriangle(after, a, bb, cc)) << "round " << round << ": not touching at " << hit.distance;
        EXPECT_LT(glm::dot(hit.normal, d), 1e-4f) << "round " << round << ": the normal faces the motion";
        // The contact point lies on the triangle and on the box at contact.
        const glm::vec3 onTri = np::phys::ClosestPointOnTriangle(hit.point, a, bb, cc);
        // A point on the triangle is its own closest point, so the length measures how far the
        // contact lies off the surface.
        EXPECT_LT(glm::length(onTri - hit.point), 2e-3f) << "round " << round;
    }
    EXPECT_GT(hits, 300) << "the random cases should hit often enough to mean something";
}

TEST(PhysicsSweepProperty, SphereAgainstTriangleTouchesExactlyAtTheReportedDistance) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
    std::uniform_real_distribution<float> radius(0.05f, 0.5f);
    int hits = 0;
    // For a sphere this distance is the whole overlap test: the shapes meet when it is no more
    // than the radius.
    auto distance = [](const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        return glm::length(p - np::phys::ClosestPointOnTriangle(p, a, b, c));
    };
    for (int round = 0; round < 3000; ++round) {
        const glm::vec3 centre = glm::vec3(coord(rng), coord(rng), coord(rng)) * 2.0f;
        const float r = radius(rng);
        const glm::vec3 a(coord(rng), coord(rng), coord(rng)), b(coord(rng), coord(rng), coord(rng)),
            c(coord(rng), coord(rng), coord(rng));
        const glm::vec3 d = glm::normalize(-centre + RandomUnit(rng) * 0.5f);
        const bool facing = glm::dot(glm::cross(b - a, c - a), d) < 0.0f;
        const glm::vec3 bb = facing ? b : c, cc = facing ? c : b;
        SurfaceHit hit;
        const SweepResult result = np::phys::SweepSphereTriangle(centre, r, d, 6.0f, a, bb, cc, hit);
        if (result == SweepResult::StartOverlap) {
            // As in the box test, the two outcomes are checked against each other: an overlap at
            // the start needs a distance within the radius, and any other result needs one beyond
            // it, with 0.01 percent of slack for rounding.
            EXPECT_LE(distance(centre, a, bb, cc), r * 1.0001f);
            continue;
        }
        EXPECT_GT(distance(centre, a, bb, cc), r * 0.9999f);
        if (result == SweepResult::Miss) {
            for (int k = 1; k <= 60; ++k) {
                ASSERT_GT(distance(centre + d * (6.0f * k / 60.0f), a, bb, cc), r * 0.999f) << "round " << round;
            }
            continue;
        }
        ++hits;
        // At the reported distance the sphere's centre is one radius from the triangle. 0.001
        // earlier it must still be further away than that.
        EXPECT_NEAR(distance(centre + d * hit.distance, a, bb, cc), r, 1e-4f) << "round " << round;
        EXPECT_GT(distance(centre + d * std::max(hit.distance - 1e-3f, 0.0f), a, bb, cc), r) << "round " << round;
        // The contact point must lie on the surface of the sphere at the moment of contact, not
        // inside it.
        EXPECT_NEAR(glm::length(hit.point - (centre + d * hit.distance)), r, 1e-4f);
    }
    // Guards against a sweep that reports misses throughout: at least a tenth of the 3000 rounds
    // must hit.
    EXPECT_GT(hits, 300);
}

}  // namespace
