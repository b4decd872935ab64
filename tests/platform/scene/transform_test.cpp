/*
 * Checks the arithmetic and the hierarchy rules of transforms: conversion between local and world
 * space, rotation order, aiming, reparenting and child order. Most tests build a few objects with
 * the fixture's helper and compare results with values worked out by hand, often as a table of
 * cases. Vectors are compared per component within a tolerance, and rotations by the angle between
 * them, because two quaternions of opposite sign stand for the same rotation. The expected values
 * rest on +z as forward, +x as right and +y as up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "hook_recorder.h"
#include "platform/engine.h"
#include "platform/scene/transform.h"

namespace {

using np::GameObject;
using np::QuaternionFromEuler;
using np::Transform;
using np::testing::AddChild;

constexpr float kEps = 1e-4f;

::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    // Each component is tested by itself. A NaN component fails, because comparisons with NaN are
    // false.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Degrees between two rotations, whatever the sign of the quaternions.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // Taking the absolute value makes q and -q count as equal. The cap at 1 keeps acos in its
    // domain when rounding pushes the dot product slightly above it. A dot product of 0.7071 gives
    // 45 degrees, doubled to 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// a - b folded into -180..180.
float AngleDiff(float a, float b) {
    // fmod leaves a value between -360 and 360, so one correction is enough. For 350 and 10 the
    // difference of 340 becomes -20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

class TransformTest : public ::testing::Test {
protected:
    np::testing::HookLog log;  // outlives the engine, whose shutdown still logs hooks
    np::Engine engine;

    // Creates a named object and sets its local pose. The parent is attached first, so the values
    // that follow are read in the parent's space; a later attach that kept the world pose would
    // rewrite them. Without a parent, local and world are the same.
    Transform& Make(const std::string& name, const glm::vec3& position = {}, const glm::vec3& euler = {},
                    const glm::vec3& scale = glm::vec3(1.0f), Transform* parent = nullptr) {
        GameObject& object = engine.CreateObject(name);
        Transform& t = object.transform();
        if (parent) t.SetParent(parent, false);
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
};

// A point is scaled, then rotated, then moved. In "yawed and doubled", (0, 0, 1) doubles to (0, 0,
// 2), the yaw turns it to (2, 0, 0) and the parent's position lifts it to (2, 1, 0).
TEST_F(TransformTest, LocalAndWorldPositionsConvertThroughRotatedAndScaledParents) {
    struct Case {
        const char* name;
        glm::vec3 parentPosition, parentEuler, parentScale;
        glm::vec3 local;
        glm::vec3 world;
    };
    const std::vector<Case> cases = {
        {"translated", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"yawed 90: forward turns to +x", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"yawed 90: right turns to -z", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {"yawed and doubled", {0, 1, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {2, 1, 0}},
        {"non-uniform scale", {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}},
        {"pitched 90: forward turns down", {0, 0, 5}, {90, 0, 0}, {1, 1, 1}, {0, 0, 2}, {0, -2, 5}},
        {"rolled 90: up turns to -x", {10, 0, 0}, {0, 0, 90}, {0.5f, 0.5f, 0.5f}, {0, 2, 0}, {9, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform& parent = Make(std::string("Parent ") + c.name, c.parentPosition, c.parentEuler, c.parentScale);
        Transform& child = Make("Child", c.local, {}, glm::vec3(1.0f), &parent);
        EXPECT_TRUE(VecNear(child.position(), c.world)) << c.name;
        EXPECT_TRUE(VecNear(parent.TransformPoint(c.local), c.world)) << c.name;
        EXPECT_TRUE(VecNear(parent.InverseTransformPoint(c.world), c.local)) << c.name;

        Transform& placed = Make("Placed", {}, {}, glm::vec3(1.0f), &parent);
        // The reverse route: setting a world position must store the local one that the case
        // started from.
        placed.SetPosition(c.world);
        EXPECT_TRUE(VecNear(placed.localPosition(), c.local)) << c.name;
    }
}

TEST_F(TransformTest, PoseComposesDownAThreeLevelChain) {
    // Grandparent rolled 90 at x = 10; parent one unit along its right (so world +y), half size.
    Transform& grandparent = Make("Grandparent", {10, 0, 0}, {0, 0, 90});
    Transform& parent = Make("Parent", {1, 0, 0}, {0, 90, 0}, glm::vec3(0.5f), &grandparent);
    // Half size shortens (0, 2, 0) to (0, 1, 0), the parent's yaw leaves it alone, and the
    // grandparent's roll turns it to (-1, 0, 0). Added to the parent at (10, 1, 0), this gives (9,
    // 1, 0).
    Transform& child = Make("Child", {0, 2, 0}, {}, glm::vec3(1.0f), &parent);
    EXPECT_TRUE(VecNear(parent.position(), {10, 1, 0}));
    EXPECT_TRUE(VecNear(child.position(), {9, 1, 0}));
    EXPECT_TRUE(VecNear(child.lossyScale(), glm::vec3(0.5f)));
    // The outer rotation stands on the left of the product. The child has no rotation of its own,
    // so its world rotation is that of its parent.
    EXPECT_LT(AngleBetween(child.rotation(), QuaternionFromEuler({0, 0, 90}) * QuaternionFromEuler({0, 90, 0})),
              1e-3f);

    // A world rotation set under a rotated parent has to be stored as the inverse of the parent's
    // rotation, so that the two cancel out to the identity.
    child.SetRotation(QuaternionFromEuler({0, 0, 0}));
    EXPECT_LT(AngleBetween(child.rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_LT(AngleBetween(parent.rotation() * child.localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseByDefaultAndTheLocalPoseWhenAsked) {
    Transform& parent = Make("Parent", {3, -1, 2}, {0, 90, 0}, glm::vec3(2.0f));
    const glm::vec3 worldPosition(1, 2, 3);
    const glm::quat worldRotation = QuaternionFromEuler({20, 40, 0});

    Transform& moved = Make("Kept world", worldPosition, {20, 40, 0});
    moved.SetParent(&parent);
    EXPECT_EQ(moved.parent(), &parent);
    EXPECT_TRUE(VecNear(moved.position(), worldPosition));
    EXPECT_LT(AngleBetween(moved.rotation(), worldRotation), 1e-2f);
    EXPECT_TRUE(VecNear(moved.lossyScale(), glm::vec3(1.0f)));
    // Keeping world scale 1 under a parent of scale 2 takes a local scale of 0.5.
    EXPECT_TRUE(VecNear(moved.localScale(), glm::vec3(0.5f)));

    moved.SetParent(nullptr);
    EXPECT_EQ(moved.parent(), nullptr);
    EXPECT_TRUE(VecNear(moved.localPosition(), worldPosition));
    EXPECT_LT(AngleBetween(moved.localRotation(), worldRotation), 1e-2f);
    EXPECT_TRUE(VecNear(moved.localScale(), glm::vec3(1.0f)));

    Transform& local = Make("Kept local", {0, 0, 1});
    local.SetParent(&parent, false);
    EXPECT_TRUE(VecNear(local.localPosition(), {0, 0, 1}));
    // Here the local pose is kept and the world pose changes: (0, 0, 1) doubles, turns to (2, 0,
    // 0) and is added to (3, -1, 2).
    EXPECT_TRUE(VecNear(local.position(), {5, -1, 2}));
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", {}, {}, glm::vec3(1.0f), &root);
    Transform& grandchild = Make("Grandchild", {}, {}, glm::vec3(1.0f), &child);
    // A parent from the object's own subtree is refused and the call changes nothing; the same
    // holds for the object itself just below.
    root.SetParent(&grandchild);
    EXPECT_EQ(root.parent(), nullptr);
    root.SetParent(&root);
    EXPECT_EQ(root.parent(), nullptr);
    // The relation reaches through more than one level, since Child stands between these two.
    EXPECT_TRUE(grandchild.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(grandchild));
}

// Different angle triples can mean the same rotation, so the table gives the triple that is read
// back. At pitch 90 yaw and roll turn about the same line and only their difference counts: yaw 50
// and roll 20 read as yaw 30, roll 0. At pitch -90 it is their sum, so 10 and 20 also read as 30.
TEST_F(TransformTest, EulerAnglesRoundTripIncludingGimbalLock) {
    struct Case {
        const char* name;
        glm::vec3 in;
        glm::vec3 out;  // normalised to 0..360
    };
    const std::vector<Case> cases = {
        {"identity", {0, 0, 0}, {0, 0, 0}},
        {"all three", {30, 45, 60}, {30, 45, 60}},
        {"negatives wrap", {-30, 10, -20}, {330, 10, 340}},
        {"yaw past 180", {10, -170, 5}, {10, 190, 5}},
        {"near the pole", {89, 20, 10}, {89, 20, 10}},
        {"pitch over the top reads the other way round", {120, 0, 0}, {60, 180, 180}},
        {"pitch 90 straight down", {90, 30, 0}, {90, 30, 0}},
        {"pitch 90 folds roll into yaw", {90, 50, 20}, {90, 30, 0}},
        {"pitch -90 folds roll into yaw", {-90, 10, 20}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        const glm::quat q = QuaternionFromEuler(c.in);
        const glm::vec3 out = np::EulerFromQuaternion(q);
        for (int i = 0; i < 3; ++i) {
            // Compared around the circle, so that 359.99 passes for an expected 0. The two range
            // checks below then hold the raw reading to 0 up to, but not including, 360.
            EXPECT_NEAR(AngleDiff(out[i], c.out[i]), 0.0f, 0.05f) << c.name << " axis " << i << " read " << out[i];
            EXPECT_GE(out[i], 0.0f) << c.name;
            EXPECT_LT(out[i], 360.0f) << c.name;
        }
        // Whatever triple comes back, it has to rebuild the same rotation, even where it differs
        // from the input.
        EXPECT_LT(AngleBetween(QuaternionFromEuler(out), q), 0.05f) << c.name;

        Transform& t = Make(c.name);
        t.SetLocalEulerAngles(c.in);
        EXPECT_LT(AngleBetween(QuaternionFromEuler(t.localEulerAngles()), q), 0.05f) << c.name;
    }
}

// Turns apply about fixed axes: roll, then pitch, then yaw. For {90, 90, 0} the pitch takes up to
// (0, 0, 1) and the yaw takes that to (1, 0, 0); with the yaw first, up would stay at (0, 0, 1).
TEST_F(TransformTest, AxesOfKnownRotationsFollowZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, right, up;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // Order matters: roll first, then yaw; pitch first, then yaw.
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = Make("Axes");
        t.SetEulerAngles(c.euler);
        EXPECT_TRUE(VecNear(t.forward(), c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(VecNear(t.right(), c.right)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(VecNear(t.up(), c.up)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

// Both objects start facing +x. A pitch about the object's own right axis tips the nose down to
// -y, while one about the world x axis runs along the line of sight, so forward stays and only up
// turns, to +z.
TEST_F(TransformTest, RotateTurnsAboutOwnAxesOrWorldAxes) {
    Transform& own = Make("Own", {}, {0, 90, 0});
    own.Rotate({90, 0, 0});
    EXPECT_TRUE(VecNear(own.forward(), {0, -1, 0}));
    Transform& world = Make("World", {}, {0, 90, 0});
    world.Rotate({90, 0, 0}, true);
    EXPECT_TRUE(VecNear(world.forward(), {1, 0, 0}));
    EXPECT_TRUE(VecNear(world.up(), {0, 0, 1}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUpright) {
    struct Case {
        const char* name;
        glm::vec3 target;
    };
    const glm::vec3 from(1, 2, 3);
    const std::vector<Case> cases = {
        {"ahead", {1, 2, 10}},  {"to the right", {5, 2, 3}}, {"behind and below", {-4, -6, -2}},
        {"straight up", {1, 9, 3}}, {"straight down", {1, -9, 3}},
    };
    Transform& parent = Make("Rotated parent", {0, 0, 0}, {10, 70, -30});
    for (const Case& c : cases) {
        // Every target is tried from a root and from a child of a tilted parent, since aiming
        // happens in world space and must allow for the parent's rotation.
        for (Transform* t : {&Make("Root looker", from), &Make("Child looker", {}, {}, glm::vec3(1.0f), &parent)}) {
            // The child was made at its parent's origin, so this puts both lookers at the same
            // world point.
            t->SetPosition(from);
            t->LookAt(c.target);
            const glm::vec3 forward = t->forward();
            EXPECT_TRUE(VecNear(forward, glm::normalize(c.target - from))) << c.name;
            // Straight up and straight down run parallel to the world's up direction, which leaves
            // no sideways axis to derive from the two; the result must still hold real numbers.
            EXPECT_FALSE(glm::any(glm::isnan(t->up()))) << c.name;
            EXPECT_NEAR(glm::dot(t->right(), forward), 0.0f, kEps) << c.name;
            // For vertical targets "upright" has no meaning, so the level right axis and the
            // raised up axis are checked only for the others.
            if (std::abs(forward.y) < 0.99f) {
                EXPECT_NEAR(t->right().y, 0.0f, kEps) << c.name << ": no roll";
                EXPECT_GT(t->up().y, 0.0f) << c.name;
            }
        }
    }
    Transform& still = Make("Still", from, {0, 45, 0});
    // The direction to the target has zero length here, and the rotation must stay as it was.
    still.LookAt(from);
    EXPECT_LT(AngleBetween(still.rotation(), QuaternionFromEuler({0, 45, 0})), 1e-3f) << "looking at itself";
}

TEST_F(TransformTest, PointsAndDirectionsRoundTripThroughLocalSpace) {
    // The parent's scale is equal on all axes, so the child's rotation brings in no shear. The
    // child's own uneven scale still puts the conversions to the test.
    Transform& parent = Make("Parent", {4, -2, 7}, {15, -60, 35}, {2, 2, 2});
    Transform& t = Make("Nail", {1, 1, -3}, {-40, 120, 10}, {0.5f, 3.0f, 1.5f}, &parent);
    for (const glm::vec3& p : {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(-3, 5, 0.25f), glm::vec3(100, -7, 12)}) {
        // The tolerance is wider than the default because coordinates reach 100, where float
        // rounding is coarser.
        EXPECT_TRUE(VecNear(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(VecNear(t.TransformPoint(t.InverseTransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(VecNear(t.InverseTransformDirection(t.TransformDirection(p)), p, 1e-3f));
        EXPECT_NEAR(glm::length(t.TransformDirection(p)), glm::length(p), 1e-3f) << "directions ignore scale";
    }
    EXPECT_TRUE(VecNear(t.TransformPoint(glm::vec3(0)), t.position()));
    // The fourth component is 1, so the matrix applies its translation too, as TransformPoint does
    // for a point.
    const glm::vec4 viaMatrix = t.localToWorldMatrix() * glm::vec4(1, 2, 3, 1);
    EXPECT_TRUE(VecNear(glm::vec3(viaMatrix), t.TransformPoint({1, 2, 3}), 1e-3f));
}

TEST_F(TransformTest, ChildrenKeepAttachOrder) {
    Transform& parent = Make("Parent");
    Transform& other = Make("Other");
    Transform& a = Make("A", {}, {}, glm::vec3(1.0f), &parent);
    Transform& b = Make("B", {}, {}, glm::vec3(1.0f), &parent);
    Transform& c = Make("C", {}, {}, glm::vec3(1.0f), &parent);
    // Reads the children afresh on each call, so the same helper shows the order after every move.
    auto names = [&] {
        std::string out;
        for (int i = 0; i < parent.childCount(); ++i) out += parent.GetChild(i)->gameObject().name();
        return out;
    };
    EXPECT_EQ(names(), "ABC");
    EXPECT_EQ(c.GetSiblingIndex(), 2);

    b.SetParent(&other);
    EXPECT_EQ(names(), "AC");
    EXPECT_EQ(c.GetSiblingIndex(), 1);
    // A child that returns goes to the end and does not get its old place back: ABC becomes AC and
    // then ACB.
    b.SetParent(&parent);
    EXPECT_EQ(names(), "ACB");
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    EXPECT_EQ(a.GetSiblingIndex(), 0);
    EXPECT_EQ(other.childCount(), 0);

    // Three children have indexes 0 to 2, so -1 and 3 lie just outside; both give null.
    EXPECT_EQ(parent.GetChild(-1), nullptr);
    EXPECT_EQ(parent.GetChild(3), nullptr);
    EXPECT_EQ(parent.Find("C"), &c);
    EXPECT_EQ(parent.Find("Missing"), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesAndBackEnables) {
    Transform& inactive = Make("Inactive");
    inactive.gameObject().SetActive(false);
    Transform& t = Make("Moved");
    t.gameObject().AddComponent<np::testing::HookRecorder>(log, "M");
    // Drops what adding the recorder logged, so that only hooks caused by the reparenting remain.
    log.clear();
    t.SetParent(&inactive);
    EXPECT_EQ(log, (np::testing::HookLog{"M.OnDisable"}));
    t.SetParent(nullptr);
    // The log was not cleared in between, so each move has added exactly one hook, and it did so
    // within SetParent, with no frame run.
    EXPECT_EQ(log, (np::testing::HookLog{"M.OnDisable", "M.OnEnable"}));
}

}  // namespace
