/*
 * Checks the values that tweens write while they run: positions, scales, rotations and plain
 * numbers, each sampled after a known number of frames. A frame is 0.25 s by default, so a 1 s
 * tween is seen at its quarters, and the expected value is the start plus the eased fraction of
 * the distance. Samples on the way are compared with a tolerance, but many end values are compared
 * exactly, because a tween has to land on its target and not just near it. Objects are made
 * through the shared scene and moved only by its frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweener.h"
#include "tween_scene.h"

namespace {

using np::Ease;
using np::LoopType;
using np::TweenId;
using np::Transform;
using np::Tweener;

// Room for float rounding: near 10, neighbouring floats are about 1e-6 apart.
constexpr float kEps = 1e-4f;

// A failure is reported at a line in this helper and not at the call, so a caller that loops over
// cases needs a SCOPED_TRACE.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the abs. Rounding can lift the
    // dot product of two equal rotations just above 1, where acos would return NaN, hence the min.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product is the cosine of half the angle. A quarter turn gives 0.7071, whose acos is
    // 45 degrees, doubled to 90.
    return glm::degrees(2.0f * std::acos(d));
}

class TweenMotionTest : public ::testing::Test {
protected:
    np::testing::TweenScene scene;
};

TEST_F(TweenMotionTest, MoveAppliesTheEaseOnTheWayAndEndsExactlyOnTarget) {
    np::GameObject& object = scene.Object("Tool", {0, 1, 0});
    int completions = 0;
    const TweenId id = scene.tweener.Move(object.transform(), {10.0f, -3.0f, 2.5f}, 1.0f)
                           .SetEase(Ease::InQuad)
                           .OnComplete([&] { ++completions; });
    scene.Frames(2);  // half way in time, a quarter of the way with InQuad
    // InQuad at 0.5 gives 0.25, so the expected point is (2.5, 0, 0.625). The start's y of 1 shows
    // that the distance is measured from the start and not from the origin.
    ExpectVecNear(object.transform().position(), glm::vec3(0, 1, 0) + 0.25f * glm::vec3(10.0f, -4.0f, 2.5f));
    EXPECT_TRUE(scene.tweener.IsActive(id));
    scene.Frames(2);
    EXPECT_EQ(object.transform().position(), glm::vec3(10.0f, -3.0f, 2.5f));
    EXPECT_FALSE(scene.tweener.IsActive(id));
    // Another second of frames would expose a second completion or a tween that was never removed.
    scene.Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene.tweener.ActiveCount(), 0);
}

TEST_F(TweenMotionTest, EachTransformTweenDrivesOnlyItsOwnProperty) {
    struct Case {
        std::string name;
        std::function<TweenId(Tweener&, Transform&)> start;
        std::function<void(const Transform&)> checkEnd;
    };
    // The child sits under a parent at (5, 0, 0) turned 90 degrees about y, so world and
    // local values differ.
    const std::vector<Case> cases = {
        {"Move", [](Tweener& t, Transform& tr) { return t.Move(tr, {1, 2, 3}, 1.0f); },
         [](const Transform& tr) { ExpectVecNear(tr.position(), {1, 2, 3}); }},
        {"LocalMove", [](Tweener& t, Transform& tr) { return t.LocalMove(tr, {1, 2, 3}, 1.0f); },
         [](const Transform& tr) { EXPECT_EQ(tr.localPosition(), glm::vec3(1, 2, 3)); }},
        {"MoveX", [](Tweener& t, Transform& tr) { return t.MoveX(tr, 9.0f, 1.0f); },
         [](const Transform& tr) { ExpectVecNear(tr.position(), {9.0f, 1.0f, 1.0f}); }},
        {"LocalMoveY", [](Tweener& t, Transform& tr) { return t.LocalMoveY(tr, -2.0f, 1.0f); },
         [](const Transform& tr) { EXPECT_EQ(tr.localPosition(), glm::vec3(-1.0f, -2.0f, 1.0f)); }},
        {"Scale", [](Tweener& t, Transform& tr) { return t.Scale(tr, {2, 3, 4}, 1.0f); },
         [](const Transform& tr) {
             // The scale must change without moving the object, so the world position is checked
             // to be still (6, 1, 1).
             EXPECT_EQ(tr.localScale(), glm::vec3(2, 3, 4));
             ExpectVecNear(tr.position(), {6.0f, 1.0f, 1.0f});
         }},
        {"Rotate", [](Tweener& t, Transform& tr) { return t.Rotate(tr, {0, 0, 45}, 1.0f); },
         [](const Transform& tr) {
             EXPECT_LT(AngleBetween(tr.rotation(), np::QuaternionFromEuler({0, 0, 45})), 0.01f);
         }},
        {"LocalRotate", [](Tweener& t, Transform& tr) { return t.LocalRotate(tr, {30, 0, 0}, 1.0f); },
         [](const Transform& tr) {
             EXPECT_LT(AngleBetween(tr.localRotation(), np::QuaternionFromEuler({30, 0, 0})), 0.01f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        np::GameObject& parent = scene.Object("Parent", {5, 0, 0});
        // This turn takes a local (x, y, z) to (z, y, -x). The child's (-1, 1, 1) becomes (1, 1,
        // 1), and the parent's 5 along x makes it (6, 1, 1). A tween that mixed up world and local
        // space would therefore end in the wrong place.
        parent.transform().SetEulerAngles({0, 90, 0});
        np::GameObject& child = scene.Object("Child");
        child.transform().SetParent(&parent.transform(), false);
        child.transform().SetLocalPosition({-1, 1, 1});  // world (6, 1, 1)
        // Checks the setup first, so that a fault in the hierarchy is not mistaken for one in the
        // tween.
        ExpectVecNear(child.transform().position(), {6, 1, 1});
        const TweenId id = c.start(scene.tweener, child.transform());
        scene.Frames(4);
        EXPECT_FALSE(scene.tweener.IsActive(id));
        c.checkEnd(child.transform());
        scene.engine.Destroy(&parent);
    }
}

TEST_F(TweenMotionTest, TheStartIsReadWhenTheDelayEnds) {
    np::GameObject& object = scene.Object();
    scene.tweener.Move(object.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    scene.Frames(1);
    EXPECT_EQ(object.transform().position(), glm::vec3(0.0f));  // still waiting
    object.transform().SetPosition({2, 0, 0});                  // moved by someone else meanwhile
    scene.Frames(1);                                            // the delay ends exactly here
    // The delay uses up both frames, leaving no running time, so the tween is at its start. That
    // start must be the new position.
    EXPECT_EQ(object.transform().position(), glm::vec3(2, 0, 0));
    scene.Frames(2);
    // 2 + 0.5 * (10 - 2) = 6. A start read when the tween was made would give 5.
    ExpectVecNear(object.transform().position(), {6, 0, 0});  // half way from where it really started
}

TEST_F(TweenMotionTest, TimeLeftOverFromTheDelayCountsTowardsTheRun) {
    np::GameObject& object = scene.Object();
    scene.tweener.Move(object.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.4f);
    // The delay ends inside the second frame. Dropping the rest of that frame would leave the
    // object at 0 instead of 10 * 0.2 = 2.
    scene.Frames(2, 0.3);  // 0.6 s: 0.4 of delay and 0.2 of running
    ExpectVecNear(object.transform().position(), {2, 0, 0});
}

TEST_F(TweenMotionTest, LoopsRestartOrYoyoAndAFiniteCountEndsOnTheRightValue) {
    struct Case {
        LoopType type;
        int loops;
        int sampleFrames;  // of 0.25 s, runs of 1 s
        float expectedAtSample;
        int endFrames;
        float expectedAtEnd;
    };
    // Nine frames are 2.25 s, a quarter into the third run, which gives 2.5 going forwards. Five
    // frames are a quarter into the second run, which under yoyo goes back from 10 to 7.5. Fifteen
    // frames are three quarters into the fourth run, also going back, which leaves 2.5.
    const std::vector<Case> cases = {
        {LoopType::Restart, 3, 9, 2.5f, 12, 10.0f},   // third run, a quarter in
        {LoopType::Yoyo, 2, 5, 7.5f, 8, 0.0f},        // on the way back; an even count ends at the start
        {LoopType::Yoyo, 3, 9, 2.5f, 12, 10.0f},      // third run goes forwards again
        {LoopType::PingPong, 4, 15, 2.5f, 16, 0.0f},  // the same as yoyo
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) + (c.type == LoopType::Restart ? " restart" : " yoyo"));
        np::GameObject& object = scene.Object();
        int completions = 0;
        const TweenId id = scene.tweener.LocalMoveX(object.transform(), 10.0f, 1.0f)
                               .SetEase(Ease::Linear)
                               .SetLoops(c.loops, c.type)
                               .OnComplete([&] { ++completions; });
        scene.Frames(c.sampleFrames);
        EXPECT_NEAR(object.transform().localPosition().x, c.expectedAtSample, kEps);
        // Stops one frame short of the end. The finished runs must not have called back, since
        // completion belongs to the whole set of loops.
        scene.Frames(c.endFrames - c.sampleFrames - 1);
        EXPECT_TRUE(scene.tweener.IsActive(id));
        EXPECT_EQ(completions, 0);
        scene.Frames(1);
        EXPECT_FALSE(scene.tweener.IsActive(id));
        EXPECT_EQ(object.transform().localPosition().x, c.expectedAtEnd);
        // Two more seconds: the object must stay at its end value and the callback must not
        // repeat.
        scene.Frames(8);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(object.transform().localPosition().x, c.expectedAtEnd);
        scene.engine.Destroy(&object);
    }
}

TEST_F(TweenMotionTest, AFrameLongerThanSeveralRunsLandsInTheRightRun) {
    np::GameObject& object = scene.Object();
    int completions = 0;
    scene.tweener.LocalMoveX(object.transform(), 10.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(5, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    // The tolerance is wider here because the object moves 100 units a second, which magnifies
    // small errors in time.
    scene.Frames(1, 0.25);  // two and a half runs: the third, which goes forwards
    EXPECT_NEAR(object.transform().localPosition().x, 5.0f, 1e-3f);
    // The total is now 0.55 s against 0.5 s of runs. The surplus must be dropped and not spent on
    // a sixth run, which would lead away from 10.
    scene.Frames(1, 0.3);
    EXPECT_EQ(object.transform().localPosition().x, 10.0f);  // five runs, odd: ends at the end
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenMotionTest, EndlessLoopsNeverComplete) {
    np::GameObject& object = scene.Object();
    int completions = 0;
    const TweenId yoyo = scene.tweener.Scale(object.transform(), {2, 2, 2}, 0.5f)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, LoopType::Yoyo)
                             .OnComplete([&] { ++completions; });
    np::GameObject& other = scene.Object();
    const TweenId restart = scene.tweener.MoveY(other.transform(), 1.0f, 0.3f)
                                .SetLoops(-1)
                                .OnComplete([&] { ++completions; });
    // Both start outside the range from 1 to 2, so they can pass the checks only if sampled scales
    // replace them.
    float lowest = 10.0f;
    float highest = 0.0f;
    // 600 frames of 1/60 s are 10 s: ten trips out and back for the yoyo and over thirty runs for
    // the restart.
    for (int i = 0; i < 600; ++i) {
        scene.engine.Frame(1.0 / 60.0);
        lowest = std::min(lowest, object.transform().localScale().x);
        highest = std::max(highest, object.transform().localScale().x);
    }
    EXPECT_TRUE(scene.tweener.IsActive(yoyo));
    EXPECT_TRUE(scene.tweener.IsActive(restart));
    // The scale moves by about 0.033 a frame, so a sample can miss the turning point by a little;
    // 0.05 covers that.
    EXPECT_NEAR(lowest, 1.0f, 0.05f);
    EXPECT_NEAR(highest, 2.0f, 0.05f);
    // Completing an endless loop has no end to jump to: it keeps going.
    scene.tweener.Complete(yoyo);
    scene.Frames(3);
    EXPECT_TRUE(scene.tweener.IsActive(yoyo));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenMotionTest, PunchScaleKicksOutAndSettlesBackOnTheStartScale) {
    np::GameObject& object = scene.Object();
    object.transform().SetLocalScale({2, 2, 2});
    const TweenId id = scene.tweener.PunchScale(object.transform(), {0.4f, 0.4f, 0.4f}, 1.0f);
    float highest = 0.0f;
    float lowest = 10.0f;
    // Runs until the tween ends by itself, about 100 frames. A punch that never finished would
    // hang this loop instead of failing a check.
    while (scene.tweener.IsActive(id)) {
        scene.engine.Frame(0.01);
        highest = std::max(highest, object.transform().localScale().x);
        lowest = std::min(lowest, object.transform().localScale().x);
    }
    // The strength is added to the start scale: 2 + 0.4 = 2.4. Used as a factor it would give 2.8.
    EXPECT_NEAR(highest, 2.4f, 0.01f);
    EXPECT_LT(lowest, 2.0f);
    // Exact, so that repeated punches cannot make the object drift in size.
    EXPECT_EQ(object.transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenMotionTest, RotateByTurnsAFullCircleForEver) {
    np::GameObject& object = scene.Object();
    object.transform().SetEulerAngles({0, 0, 30});
    // A full turn ends at the orientation it began with. Blending between the start and end
    // rotations would not move at all, so the turn has to be carried as an angle.
    const TweenId id =
        scene.tweener.RotateBy(object.transform(), {0, 0, -360}, 2.0f).SetEase(Ease::Linear).SetLoops(-1);
    // 0.5 s of a 2 s run is -90 degrees, taking 30 to -60.
    scene.Frames(2);  // a quarter turn
    EXPECT_LT(AngleBetween(object.transform().rotation(), np::QuaternionFromEuler({0, 0, -60})), 0.05f);
    // Six frames in all make 1.5 s and -270 degrees: 30 - 270 = -240.
    scene.Frames(4);  // three quarters
    EXPECT_LT(AngleBetween(object.transform().rotation(), np::QuaternionFromEuler({0, 0, -240})), 0.05f);
    // 48 frames are 12 s, which is six runs. Each restart continues from the same orientation, so
    // the object is back at 30 degrees.
    scene.Frames(42);  // six whole turns in all
    EXPECT_TRUE(scene.tweener.IsActive(id));
    EXPECT_LT(AngleBetween(object.transform().rotation(), np::QuaternionFromEuler({0, 0, 30})), 0.05f);
}

TEST_F(TweenMotionTest, RotateTakesTheShortWayRound) {
    np::GameObject& object = scene.Object();
    // From 350 to 10 the short way is 20 degrees through 0, so half way is 0. Blending the plain
    // numbers would pass through 180 instead.
    object.transform().SetEulerAngles({0, 350, 0});
    scene.tweener.Rotate(object.transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    scene.Frames(2);
    EXPECT_LT(AngleBetween(object.transform().rotation(), np::QuaternionFromEuler({0, 0, 0})), 0.05f);
}

TEST_F(TweenMotionTest, ValueAndGenericTweensStepTheirSetters) {
    std::vector<float> values;
    scene.tweener.Value(2.0f, 4.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    glm::vec3 colour{1, 0, 0};
    // The type of the end value decides what is tweened: a vec3 here and a float for the opacity
    // below.
    scene.tweener.To([&] { return colour; }, [&](glm::vec3 c) { colour = c; }, glm::vec3(0, 0, 1), 0.5f)
        .SetEase(Ease::Linear);
    float opacity = 0.2f;
    scene.tweener.To([&] { return opacity; }, [&](float a) { opacity = a; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f);
    opacity = 0.6f;  // read when the tween starts, not when it is made
    scene.Frames(1);
    ExpectVecNear(colour, {0.5f, 0, 0.5f});
    // The delay has just ended, so the tween has read 0.6 but has not moved yet.
    EXPECT_EQ(opacity, 0.6f);
    scene.Frames(3);
    // One call a frame and none when the tween was made: 2.5, 3, 3.5 and 4.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 2.5f, kEps);
    EXPECT_NEAR(values[1], 3.0f, kEps);
    EXPECT_EQ(values[3], 4.0f);
    EXPECT_EQ(colour, glm::vec3(0, 0, 1));
    // Four frames less the 0.25 s delay leave 0.75 s of running, so the opacity is 0.6 + 0.4 *
    // 0.75 = 0.9.
    EXPECT_NEAR(opacity, 0.6f + 0.4f * 0.75f, kEps);
}

TEST_F(TweenMotionTest, ADurationOfZeroFinishesOnItsFirstStep) {
    np::GameObject& object = scene.Object();
    int completions = 0;
    // With no duration there is no fraction of the run to compute, as that would divide by zero;
    // the tween has to go straight to its end value.
    scene.tweener.Move(object.transform(), {3, 3, 3}, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(object.transform().position(), glm::vec3(0.0f));  // nothing before the frame
    // A short frame is enough, because there is no duration to wait for.
    scene.Frames(1, 1.0 / 60.0);
    EXPECT_EQ(object.transform().position(), glm::vec3(3, 3, 3));
    EXPECT_EQ(completions, 1);
}

}  // namespace
