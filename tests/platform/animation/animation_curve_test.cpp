// Curve evaluation: interpolation modes, clamping outside the keys, explicit tangents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"

namespace {

using np::AnimationCurve;
using np::CurveInterpolation;
using np::Keyframe;

struct CurveCase {
    std::string label;
    AnimationCurve curve;
    float time;
    float expected;
};

std::vector<CurveCase> Cases() {
    // Points are {time, value}. At 0.25 the first segment gives 0.25 * 10 = 2.5; at 2 the second
    // is halfway from 10 down to 0, so 5.
    const auto linear = AnimationCurve::FromPoints({{0, 0}, {1, 10}, {3, 0}}, CurveInterpolation::Linear);
    const auto stepped = AnimationCurve::FromPoints({{0, 1}, {1, 5}, {2, 9}}, CurveInterpolation::Constant);
    // With two points both ends are flat, so the value is 10 * (3t² - 2t³): t = 0.25 gives 10 *
    // (0.1875 - 0.03125) = 1.5625, and t = 0.75 gives 8.4375.
    const auto smooth = AnimationCurve::FromPoints({{0, 0}, {1, 10}}, CurveInterpolation::Smooth);
    const auto plateau = AnimationCurve::FromPoints({{0, 0}, {1, 10}, {2, 10}, {3, 0}}, CurveInterpolation::Smooth);
    const auto rising = AnimationCurve::FromPoints({{0, 0}, {1, 1}, {2, 4}}, CurveInterpolation::Smooth);
    // Two keys share time 1; the earlier one ends the segment before it and the later one supplies
    // the value at exactly 1.
    const auto jump = AnimationCurve::FromPoints({{0, 0}, {1, 0}, {1, 5}, {2, 5}}, CurveInterpolation::Linear);
    // Slopes of 1 at both ends of a rise of 1 over 1 s make a straight line.
    const AnimationCurve tangents({Keyframe{0, 0, 0, 1}, Keyframe{1, 1, 1, 0}});
    // kStepped as the out tangent holds 2 right up to the next key, so 0.9 still gives 2 and time
    // 1 gives 7.
    const AnimationCurve stepKey({Keyframe{0, 2, 0, Keyframe::kStepped}, Keyframe{1, 7, 0, 0}});
    return {
        {"linear before the first key holds it", linear, -1.0f, 0.0f},
        {"linear at a key", linear, 1.0f, 10.0f},
        {"linear rising", linear, 0.25f, 2.5f},
        {"linear falling", linear, 2.0f, 5.0f},
        {"linear after the last key holds it", linear, 5.0f, 0.0f},
        {"constant holds the earlier key", stepped, 0.999f, 1.0f},
        {"constant switches at the key", stepped, 1.0f, 5.0f},
        {"constant holds the last key", stepped, 2.5f, 9.0f},
        {"smooth midpoint", smooth, 0.5f, 5.0f},
        {"smooth eases in (flat start)", smooth, 0.25f, 1.5625f},
        {"smooth eases out (flat end)", smooth, 0.75f, 8.4375f},
        {"smooth plateau stays put", plateau, 1.5f, 10.0f},
        {"smooth passes through interior keys", rising, 1.0f, 1.0f},
        {"equal times make a jump: before", jump, 0.999f, 0.0f},
        {"equal times make a jump: at", jump, 1.0f, 5.0f},
        {"explicit tangents", tangents, 0.3f, 0.3f},
        {"an infinite out tangent steps", stepKey, 0.9f, 2.0f},
        {"an infinite out tangent steps: end", stepKey, 1.0f, 7.0f},
        {"no keys is zero", AnimationCurve(), 0.5f, 0.0f},
        {"one key is constant", AnimationCurve::Constant(4.0f), -3.0f, 4.0f},
    };
}

TEST(AnimationCurve, EvaluatesTable) {
    for (const CurveCase& c : Cases()) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.label;
    }
}

TEST(AnimationCurve, SmoothNeverOvershootsItsNeighbours) {
    // A fast rise into a hold is where naive auto tangents bulge past the hold value.
    const auto curve = AnimationCurve::FromPoints({{0, 0}, {0.2f, 10}, {1, 10.5f}, {2, 0}}, CurveInterpolation::Smooth);
    for (float t = 0.0f; t <= 2.0f; t += 0.01f) {
        const float v = curve.Evaluate(t);
        EXPECT_GE(v, -1e-4f) << t;
        EXPECT_LE(v, 10.5f + 1e-4f) << t;
    }
    // Between 0.2 and 1 the keys rise from 10 to 10.5, so a dip below 10 would show the curve
    // bending the wrong way even though it stays inside the overall limits.
    for (float t = 0.2f; t <= 1.0f; t += 0.01f) EXPECT_GE(curve.Evaluate(t), 10.0f - 1e-4f) << "monotone rise " << t;
}

TEST(AnimationCurve, KeysAreSortedAndAddKeyKeepsOrder) {
    AnimationCurve curve({Keyframe{2, 20, 0, 0}, Keyframe{0, 0, 0, 0}});
    EXPECT_EQ(curve.keys().front().time, 0.0f);
    // AddKey returns the index where the key ended up: time 1 falls between 0 and 2, hence 1.
    EXPECT_EQ(curve.AddKey(Keyframe{1, 10, 0, 0}), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.startTime(), 0.0f);
    EXPECT_EQ(curve.endTime(), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    // A NaN time compares false with every key time, so it needs a defined result; a NaN returned
    // here would spread into whatever the curve drives.
    EXPECT_TRUE(std::isfinite(curve.Evaluate(std::nanf(""))));
}

}  // namespace
