/*
 * Checks rays, planes, axis-aligned boxes and small vector and scalar helpers against values
 * worked out by hand. Most tests walk a table of cases and compare several queries per row, so
 * related answers must agree with each other. Degenerate input, such as a zero direction,
 * collinear points, a parallel ray or a zero length, is expected to give a finite, neutral result
 * instead of NaN. The tests are independent of each other and share no state.
 */
#include "platform/math/geometry.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace np {
namespace {

using glm::vec3;

// Compares each axis on its own with a non-fatal check, so one failure report shows all the
// components that are off.
void ExpectNear(const vec3& got, const vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

TEST(Geometry, RayNormalisesAndWalks) {
    const Ray ray(vec3(1, 2, 3), vec3(0, 0, 10));
    ExpectNear(ray.direction, vec3(0, 0, 1));
    // From z = 3, 2.5 units along the unit direction give 5.5; with the raw direction of length 10
    // it would be 28. A negative distance walks back behind the origin.
    ExpectNear(ray.GetPoint(2.5f), vec3(1, 2, 5.5f));
    ExpectNear(ray.GetPoint(-1.0f), vec3(1, 2, 2));
    const Ray zero(vec3(0), vec3(0));
    EXPECT_EQ(zero.direction, vec3(0));  // no NaN
}

TEST(Geometry, PlaneFromNormalAndPointOrThreePoints) {
    const Plane fromPoint(vec3(0, 2, 0), vec3(5, 3, -1));
    ExpectNear(fromPoint.normal(), vec3(0, 1, 0));
    // The plane equation is dot(normal, p) + distance = 0, so y = 3 with a unit normal gives -3.
    // Skipping the normalisation of (0, 2, 0) would give -6.
    EXPECT_FLOAT_EQ(fromPoint.distance(), -3.0f);
    // Counter-clockwise seen from +y gives +y.
    const Plane fromPoints(vec3(0, 3, 0), vec3(0, 3, 1), vec3(1, 3, 0));
    ExpectNear(fromPoints.normal(), vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(fromPoints.distance(), -3.0f);
    // Same points with the last two swapped: the winding turns round and so does the normal.
    const Plane reversed(vec3(0, 3, 0), vec3(1, 3, 0), vec3(0, 3, 1));
    ExpectNear(reversed.normal(), vec3(0, -1, 0));
    // The edges (1, 1, 1) and (2, 2, 2) have a zero cross product, so there is no direction to
    // normalise and the normal stays zero.
    const Plane collinear(vec3(0), vec3(1, 1, 1), vec3(2, 2, 2));
    EXPECT_EQ(collinear.normal(), vec3(0));
}

TEST(Geometry, PlaneDistanceSideAndClosestPoint) {
    const Plane plane(vec3(0, 0, 1), vec3(0, 0, 2));  // z = 2, normal +z
    struct Case {
        vec3 point;
        float distance;
        bool side;
        vec3 closest;
    };
    // The distance is signed. For the second row z = -1 lies 3 below the plane z = 2, and the
    // closest point changes z alone, back up to 2.
    const Case cases[] = {
        {vec3(0, 0, 5), 3.0f, true, vec3(0, 0, 2)},
        {vec3(7, -4, -1), -3.0f, false, vec3(7, -4, 2)},
        {vec3(1, 1, 2), 0.0f, false, vec3(1, 1, 2)},  // on the plane: not the positive side
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(plane.GetDistanceToPoint(c.point), c.distance);
        EXPECT_EQ(plane.GetSide(c.point), c.side);
        ExpectNear(plane.ClosestPointOnPlane(c.point), c.closest);
    }
    Plane flipped = plane;
    flipped.Flip();
    ExpectNear(flipped.normal(), vec3(0, 0, -1));
    // Flipping negates both the normal and the distance, so the plane covers the same points while
    // signed distances change sign: 3 becomes -3.
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint(vec3(0, 0, 5)), -3.0f);
    EXPECT_FLOAT_EQ(plane.Flipped().distance(), flipped.distance());
    EXPECT_TRUE(plane.SameSide(vec3(0, 0, 3), vec3(9, 9, 9)));
    EXPECT_FALSE(plane.SameSide(vec3(0, 0, 3), vec3(0, 0, 1)));
}

TEST(Geometry, PlaneRaycastInFrontBehindAndParallel) {
    const Plane plane(vec3(0, 1, 0), vec3(0, 0, 0));
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    // enter is measured along the unit direction. In the slanted row (3, -4, 0) has length 5, so
    // each unit drops 0.8 and a height of 4 takes 5 units. A plane behind the ray is a miss that
    // still reports its negative distance, while a parallel ray reports 0. A start on the plane is
    // a miss too.
    const Case cases[] = {
        {"down from above", Ray(vec3(0, 5, 0), vec3(0, -1, 0)), true, 5.0f},
        {"up from below", Ray(vec3(2, -3, 1), vec3(0, 1, 0)), true, 3.0f},
        {"slanted", Ray(vec3(0, 4, 0), vec3(3, -4, 0)), true, 5.0f},
        {"away from it", Ray(vec3(0, 5, 0), vec3(0, 1, 0)), false, -5.0f},
        {"away slanted", Ray(vec3(0, -4, 0), vec3(3, -4, 0)), false, -5.0f},
        {"parallel above", Ray(vec3(0, 1, 0), vec3(1, 0, 0)), false, 0.0f},
        {"parallel within", Ray(vec3(0, 0, 0), vec3(0, 0, 1)), false, 0.0f},
        {"starting on it", Ray(vec3(1, 0, 1), vec3(0, -1, 0)), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects 123, so a Raycast that leaves enter unwritten fails the comparison.
        float enter = 123.0f;
        EXPECT_EQ(plane.Raycast(c.ray, enter), c.hit);
        EXPECT_TRUE(std::isfinite(enter));
        EXPECT_NEAR(enter, c.enter, 1e-5f);
        // A point on the plane is its own closest point. Rows with 0 are skipped because a
        // parallel ray may never touch the plane.
        if (c.enter != 0.0f) ExpectNear(c.ray.GetPoint(enter), plane.ClosestPointOnPlane(c.ray.GetPoint(enter)));
    }
}

TEST(Geometry, BoundsCornersAndContainment) {
    // The constructor takes the centre and the full size, so the extents are half of (2, 4, 6) and
    // the minimum is (1, 2, 3) - (1, 2, 3) = 0.
    Bounds box(vec3(1, 2, 3), vec3(2, 4, 6));
    EXPECT_EQ(box.extents, vec3(1, 2, 3));
    EXPECT_EQ(box.size(), vec3(2, 4, 6));
    EXPECT_EQ(box.min(), vec3(0, 0, 0));
    EXPECT_EQ(box.max(), vec3(2, 4, 6));
    EXPECT_EQ(Bounds::FromMinMax(vec3(0), vec3(2, 4, 6)), box);
    struct Case {
        vec3 point;
        bool inside;
        vec3 closest;
        float sqrDistance;
    };
    // The squared distance sums the overshoot on each axis: (-1, -2, 3) is 1 and 2 outside, giving
    // 1 + 4 = 5, and (4, 6, 9) gives 4 + 4 + 9 = 17.
    const Case cases[] = {
        {vec3(1, 2, 3), true, vec3(1, 2, 3), 0.0f},
        {vec3(0, 0, 0), true, vec3(0, 0, 0), 0.0f},  // corner counts
        {vec3(2, 4, 6), true, vec3(2, 4, 6), 0.0f},
        {vec3(3, 2, 3), false, vec3(2, 2, 3), 1.0f},
        {vec3(-1, -2, 3), false, vec3(0, 0, 3), 5.0f},
        {vec3(4, 6, 9), false, vec3(2, 4, 6), 17.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inside);
        ExpectNear(box.ClosestPoint(c.point), c.closest);
        EXPECT_FLOAT_EQ(box.SqrDistance(c.point), c.sqrDistance);
    }
}

TEST(Geometry, BoundsEncapsulateAndIntersect) {
    Bounds box(vec3(0), vec3(2));
    box.Encapsulate(vec3(3, 0, 0));
    EXPECT_EQ(box.min(), vec3(-1, -1, -1));
    EXPECT_EQ(box.max(), vec3(3, 1, 1));
    box.Encapsulate(vec3(0));  // inside: no change
    EXPECT_EQ(box.max(), vec3(3, 1, 1));
    // The added box spans y from 4 to 6, so only the top of the result moves.
    box.Encapsulate(Bounds(vec3(0, 5, 0), vec3(2)));
    EXPECT_EQ(box.min(), vec3(-1, -1, -1));
    EXPECT_EQ(box.max(), vec3(3, 6, 1));
    // The amount is added to the full size, so each face moves out by half of it: 3, 6, 1 become
    // 4, 7, 2.
    box.Expand(2.0f);
    EXPECT_EQ(box.max(), vec3(4, 7, 2));

    const Bounds unit(vec3(0), vec3(2));
    struct Case {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {Bounds(vec3(1.5f, 0, 0), vec3(1)), true},
        {Bounds(vec3(2, 0, 0), vec3(2)), true},  // touching faces
        {Bounds(vec3(2.01f, 0, 0), vec3(2)), false},
        {Bounds(vec3(0, 0, 0), vec3(0.1f)), true},  // inside
        {Bounds(vec3(1.5f, 1.5f, 5), vec3(1)), false},  // apart on one axis only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Intersects(c.other), c.intersects);
        // Asked both ways round, since the answer must not depend on which box is the receiver.
        EXPECT_EQ(c.other.Intersects(unit), c.intersects);
    }
}

TEST(Geometry, BoundsIntersectRay) {
    const Bounds box(vec3(0), vec3(2));
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // The diagonal ray enters at (-1, -1, 0), which is 2 away on two axes, hence the root of 8. A
    // ray that starts inside hits at distance 0, and one that runs along an edge still counts as a
    // hit.
    const Case cases[] = {
        {"head on", Ray(vec3(-5, 0, 0), vec3(1, 0, 0)), true, 4.0f},
        {"diagonal", Ray(vec3(-3, -3, 0), vec3(1, 1, 0)), true, std::sqrt(8.0f)},
        {"from inside", Ray(vec3(0.5f, 0, 0), vec3(0, 1, 0)), true, 0.0f},
        {"pointing away", Ray(vec3(-5, 0, 0), vec3(-1, 0, 0)), false, 0.0f},
        {"passing by", Ray(vec3(-5, 2, 0), vec3(1, 0, 0)), false, 0.0f},
        {"grazing an edge", Ray(vec3(-5, 1, 0), vec3(1, 0, 0)), true, 4.0f},
        {"axis-parallel outside", Ray(vec3(-5, 0, 3), vec3(1, 0, 0)), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit);
        // The distance is compared for hits alone; the 0 in the miss rows is a filler.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
            EXPECT_LE(box.SqrDistance(c.ray.GetPoint(distance)), 1e-8f);
        }
    }
}

TEST(Geometry, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into 0 up to but not including length, so 1 with length 1 gives 0 and -0.25
    // gives 0.75. PingPong folds with a period of twice the length: 5 with length 3 is 2 past the
    // turn at 3... so it comes back to 1.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f},  {0.25f, 1.0f, 0.25f, 0.25f}, {1.0f, 1.0f, 0.0f, 1.0f},
        {1.5f, 1.0f, 0.5f, 0.5f},  {2.0f, 1.0f, 0.0f, 0.0f},    {2.75f, 1.0f, 0.75f, 0.75f},
        {-0.25f, 1.0f, 0.75f, 0.25f}, {7.0f, 3.0f, 1.0f, 1.0f}, {5.0f, 3.0f, 2.0f, 1.0f},
        {3.0f, 0.0f, 0.0f, 0.0f},  // no length: 0, not NaN
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-6f) << c.t << " " << c.length;
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-6f) << c.t << " " << c.length;
    }
}

TEST(Geometry, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 5.0f, 0.0f), 5.0f);
    // The gap (0, 3, 4) is 5 long, so a step of 2.5 covers half of it.
    ExpectNear(MoveTowards(vec3(0), vec3(0, 3, 4), 2.5f), vec3(0, 1.5f, 2));
    EXPECT_EQ(MoveTowards(vec3(1), vec3(1, 1, 2), 5.0f), vec3(1, 1, 2));
    // No gap and no step: dividing by the zero distance would give NaN.
    EXPECT_EQ(MoveTowards(vec3(1), vec3(1), 0.0f), vec3(1));
}

TEST(Geometry, ClampProjectAndAngle) {
    ExpectNear(ClampMagnitude(vec3(0, 3, 4), 2.5f), vec3(0, 1.5f, 2));
    EXPECT_EQ(ClampMagnitude(vec3(0, 3, 4), 5.0f), vec3(0, 3, 4));
    // The normal need not have unit length; (0, 5, 0) must remove the y part just as (0, 1, 0)
    // would. A zero normal, below, leaves the vector unchanged.
    ExpectNear(ProjectOnPlane(vec3(1, 2, 3), vec3(0, 5, 0)), vec3(1, 0, 3));
    ExpectNear(ProjectOnPlane(vec3(1, 1, 0), vec3(1, 1, 0)), vec3(0));
    EXPECT_EQ(ProjectOnPlane(vec3(1, 2, 3), vec3(0)), vec3(1, 2, 3));
    struct Case {
        vec3 a, b;
        float degrees;
    };
    // Lengths must not matter: (0, 0, 1) and (0, 1, -1) have a cosine of -1 / sqrt(2), which is
    // 135 degrees. A zero vector has no direction, and the angle is then 0.
    const Case cases[] = {
        {vec3(1, 0, 0), vec3(0, 1, 0), 90.0f},  {vec3(1, 0, 0), vec3(2, 0, 0), 0.0f},
        {vec3(1, 0, 0), vec3(-3, 0, 0), 180.0f}, {vec3(1, 0, 0), vec3(1, 1, 0), 45.0f},
        {vec3(0, 0, 1), vec3(0, 1, -1), 135.0f}, {vec3(0), vec3(1, 0, 0), 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AngleDegrees(c.a, c.b), c.degrees, 1e-3f);
}

}  // namespace
}  // namespace np
