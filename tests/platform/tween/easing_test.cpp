/*
 * Checks the easing curves through np::Evaluate, which takes an Ease and a time, and the lookup
 * between eases and their names. Several tests sweep the list that AllEases builds, while the
 * table and the family test name their curves one by one. Punch does not run from 0 to 1 like the
 * other curves, so the endpoint and range tests skip it and a separate test covers its kick and
 * return to 0. The tests share no state and can run in any order.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using np::Ease;
using np::Evaluate;

// Casts each integer from 0 to Punch back to an Ease, so it relies on the enumerators being
// contiguous from 0 with Punch last. An ease declared after Punch would drop out of every sweep
// without any test failing.
std::vector<Ease> AllEases() {
    std::vector<Ease> out;
    for (int i = 0; i <= static_cast<int>(Ease::Punch); ++i) out.push_back(static_cast<Ease>(i));
    return out;
}

bool IsPunch(Ease e) { return e == Ease::Punch; }

// The comparisons have no tolerance on purpose. A sine, power or exponential form may miss 0 or 1
// by a rounding error at its ends, and that already counts as a failure here.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        if (IsPunch(e)) continue;
        SCOPED_TRACE(np::EaseName(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Out-of-range times are held at the ends.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(EasingTest, KnownValuesOfTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    // An in-out value in the first half is the in form at twice the time, halved: InOutQuart at
    // 0.25 is 0.5^4 / 2 = 0.03125. The expo rows use 2^(10t - 10), which is 2^-5 = 0.03125 at 0.5.
    // InBack at 0.5 comes to about -0.088, so this row also pins the dip below zero.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4.0f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(pi / 4.0f)) / 2.0f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
        {Ease::OutElastic, 0.1f, std::exp2(-1.0f) * std::sin((1.0f - 0.75f) * 2.0f * pi / 3.0f) + 1.0f},
        // Every in-out curve crosses the middle at the middle.
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // Many rows share a curve, so the trace gives the time as well to tell which row failed.
        SCOPED_TRACE(std::string(np::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, InAndOutFormsMirrorEachOther) {
    // out(t) = 1 - in(1 - t), and in-out is the in form squeezed into the first half.
    const std::vector<std::vector<Ease>> families = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},       {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(np::EaseName(f[0]));
        // The ends are left out because the first test already checks them exactly; this covers
        // 0.05 to 0.95.
        for (int i = 1; i < 20; ++i) {
            const float t = i / 20.0f;
            // For the quad family at t = 0.25 both sides are 1 - 0.75^2 = 0.4375.
            EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 2e-5f) << "t=" << t;
        }
        // The standard back and elastic in-outs use their own overshoot, not the in form's.
        if (f[0] == Ease::InBack || f[0] == Ease::InElastic) continue;
        // Stops at t = 0.45 so that 2t stays below 1. InOutQuad at 0.2 must be 0.4^2 / 2 = 0.08,
        // and its mirror at 0.8 must be 0.92.
        for (int i = 1; i < 10; ++i) {
            const float t = i / 20.0f;
            EXPECT_NEAR(Evaluate(f[2], t), Evaluate(f[0], 2.0f * t) / 2.0f, 2e-5f) << "t=" << t;
            EXPECT_NEAR(Evaluate(f[2], 1.0f - t), 1.0f - Evaluate(f[0], 2.0f * t) / 2.0f, 2e-5f) << "t=" << t;
        }
    }
}

// Piecewise curves such as bounce and the in-outs can break where two branches meet, and any curve
// can break where its exact end values take over. With steps of 0.001, the limit of 0.05 lets a
// curve climb at up to 50 per unit of time, so steep elastic parts pass but a larger jump does
// not.
TEST(EasingTest, CurvesAreContinuous) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(np::EaseName(e));
        float previous = Evaluate(e, 0.0f);
        for (int i = 1; i <= 1000; ++i) {
            const float value = Evaluate(e, i / 1000.0f);
            EXPECT_LT(std::abs(value - previous), 0.05f) << "jump before t=" << i / 1000.0f;
            previous = value;
        }
    }
}

TEST(EasingTest, OnlyBackElasticAndSpringLeaveTheUnitRange) {
    // InOutBack and InOutElastic stand in both lists because they leave the range on both sides.
    const std::vector<Ease> belowZero = {Ease::InBack, Ease::InOutBack, Ease::InElastic, Ease::InOutElastic};
    const std::vector<Ease> aboveOne = {Ease::OutBack,    Ease::InOutBack,    Ease::OutElastic,
                                        Ease::InOutElastic, Ease::Spring};
    for (Ease e : AllEases()) {
        if (IsPunch(e)) continue;
        SCOPED_TRACE(np::EaseName(e));
        // Starting at the limits means a curve that stays inside leaves both values untouched, so
        // the checks for 0 and 1 below can be exact.
        float lowest = 0.0f;
        float highest = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            const float v = Evaluate(e, i / 1000.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        const bool dips = std::find(belowZero.begin(), belowZero.end(), e) != belowZero.end();
        const bool overshoots = std::find(aboveOne.begin(), aboveOne.end(), e) != aboveOne.end();
        if (dips) {
            // Listed curves must leave the range by a clear 0.05, so a curve that lost its
            // overshoot fails too.
            EXPECT_LT(lowest, -0.05f);
        } else {
            EXPECT_GE(lowest, 0.0f);
        }
        if (overshoots) {
            EXPECT_GT(highest, 1.05f);
        } else {
            EXPECT_LE(highest, 1.0f);
        }
    }
    // The classic back overshoot is about 10 %.
    float highestBack = 0.0f;
    for (int i = 0; i <= 1000; ++i) highestBack = std::max(highestBack, Evaluate(Ease::OutBack, i / 1000.0f));
    // With the OutBack formula from the table above, the peak lies near t = 0.58 and is about
    // 1.09999.
    EXPECT_NEAR(highestBack, 1.1f, 0.01f);
}

TEST(EasingTest, PunchKicksOnceToFullStrengthAndSettlesAtRest) {
    EXPECT_EQ(Evaluate(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::Punch, 1.0f), 0.0f);
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float v = Evaluate(Ease::Punch, i / 1000.0f);
        highest = std::max(highest, v);
        lowest = std::min(lowest, v);
    }
    // The true peak may fall between two samples, so it only has to come within 1e-4 of 1. The
    // next check is tighter, because a caller's punch strength is meant as the largest excursion.
    EXPECT_NEAR(highest, 1.0f, 1e-4f);
    EXPECT_LE(highest, 1.0f + 1e-6f);
    EXPECT_LT(lowest, -0.3f);  // it swings back past the start
    // The last twentieth of the run must already be nearly at rest, so the final 0 does not show
    // as a snap.
    for (int i = 950; i <= 1000; ++i) EXPECT_LT(std::abs(Evaluate(Ease::Punch, i / 1000.0f)), 0.1f);
}

TEST(EasingTest, NamesRoundTripAndUnknownNamesAreReported) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(np::EaseName(e));
        EXPECT_EQ(np::EaseFromName(np::EaseName(e)), e);
    }
    EXPECT_EQ(np::EaseFromName("InOutExpo"), Ease::InOutExpo);
    // The lookup has to accept a spelling in another case.
    EXPECT_EQ(np::EaseFromName("outcirc"), Ease::OutCirc);
    EXPECT_EQ(np::TryEaseFromName("Wobbly"), std::nullopt);
    // A try block is used instead of EXPECT_THROW so that the message can be read: it must quote
    // the rejected name. FAIL returns from the test and does not throw, so the handler cannot
    // swallow it.
    try {
        np::EaseFromName("Wobbly");
        FAIL() << "an unknown ease was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"Wobbly\""), std::string::npos) << e.what();
    }
}

}  // namespace
