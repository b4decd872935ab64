/*
 * Checks the seeded generator and the values derived from it: integers, floats, unit values and
 * colours. Some tests compare generators that share a seed, or compare against pinned output, so a
 * change to the number or order of raw draws shows up as a failure. Others check ranges and spread
 * over many draws. Their seeds are fixed, so a run gives the same result each time.
 */
#include "platform/random/random.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace np {
namespace {

// Mixed draws, the way gameplay interleaves them.
std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    // Each pass adds seven floats, three single draws and four colour channels, so the result
    // holds 1400.
    for (int i = 0; i < 200; ++i) {
        out.push_back(static_cast<float>(random.Range(-5, 17)));
        out.push_back(random.Range(0.5f, 2.0f));
        out.push_back(random.Value());
        const Color c = random.ColorHSV();
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
    return out;
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    Random a(1234);
    Random b;
    b.InitState(1234);
    EXPECT_EQ(Draws(a), Draws(b));
    Random c(1235);
    // The comparison above has already advanced b. Without this reseed the sequences would differ
    // whatever c's seed was.
    b.InitState(1234);
    EXPECT_NE(Draws(b), Draws(c));
    // Reseeding mid-way restarts the sequence.
    Random d(1234);
    const auto first = Draws(d);
    // Moves d further along, so that the reseed has some state to discard.
    Draws(d);
    d.InitState(1234);
    EXPECT_EQ(Draws(d), first);
}

// The generator's output is part of the game's replay contract (--seed gives the same run on
// every platform). These values come from an independent implementation of the same PCG32.
TEST(Random, SequenceIsPinnedAcrossPlatforms) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t first[4];
    };
    const Case cases[] = {
        {0, {0xe823a24e, 0x7a7ecbd9, 0x89fd6c06, 0xae646aa8}},
        {42, {0xc2f57bd6, 0x6b07c4a9, 0x72b7b29b, 0x44215383}},
        {0xffffffff, {0x64c7a822, 0x46134030, 0x23dd6c91, 0x56bb945e}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (std::uint32_t expected : c.first) EXPECT_EQ(random.NextUInt(), expected) << c.seed;
    }
    Random random(42);
    std::vector<int> picks;
    for (int i = 0; i < 8; ++i) picks.push_back(random.Range(0, 10));
    // The first four picks equal the raw values for seed 42 above modulo 10: 0xc2f57bd6 is
    // 3270867926, which gives 6.
    EXPECT_EQ(picks, (std::vector<int>{6, 9, 5, 5, 7, 6, 0, 1}));
}

TEST(Random, IntRangeExcludesMaxAndReachesEveryValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {2, 4}, {-3, 3}, {5, 10}, {-10, -7}};
    Random random(7);
    for (const Case& c : cases) {
        std::map<int, int> seen;
        // The widest range here has six values, so 2000 draws make missing one practically
        // impossible.
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++seen[value];
        }
        // With max excluded, -3..3 must show exactly six different values, -3 to 2.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(Random, IntRangeIsEvenlySpread) {
    Random random(99);
    int counts[3] = {};
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 3)];
    // Each count should be near 10000, give or take 500, which is about six standard deviations.
    for (int count : counts) EXPECT_NEAR(count, draws / 3, draws / 3 * 0.05);
}

TEST(Random, EmptyIntRangeGivesMin) {
    Random random(3);
    // A max equal to or below min counts as empty and gives the first argument, even when that is
    // the largest int.
    const int cases[][2] = {{5, 5}, {5, 4}, {0, -100}, {std::numeric_limits<int>::max(), 0}};
    for (const auto& c : cases) EXPECT_EQ(random.Range(c[0], c[1]), c[0]);
}

TEST(Random, IntRangeSpanningAllInts) {
    Random random(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which does not fit in a signed int, so the range
        // arithmetic must not overflow.
        const int value = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(value, std::numeric_limits<int>::max());
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    struct Case {
        float min;
        float max;
    };
    // Equal ends give that one value. Reversed ends still span the interval between them, unlike
    // the integer version, which returns its first argument.
    const Case cases[] = {{0.0f, 1.0f}, {0.1f, 0.3f}, {-2.0f, 5.0f}, {500.0f, 1000.0f}, {3.0f, 3.0f}, {5.0f, 2.0f}};
    Random random(5);
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        // Each starts at the opposite end, so the first draw replaces both unless it lies on an
        // end.
        float least = hi;
        float most = lo;
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            least = std::min(least, value);
            most = std::max(most, value);
        }
        // The draws cover the range, not a corner of it.
        EXPECT_LE(least, lo + (hi - lo) * 0.01f);
        EXPECT_GE(most, hi - (hi - lo) * 0.01f);
    }
}

TEST(Random, ValueIsInUnitInterval) {
    Random random(8);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Random, ColorHSVDrawsHueSaturationValueInThatOrder) {
    Random a(21);
    Random b(21);
    for (int i = 0; i < 50; ++i) {
        // Drawn in separate statements because C++ does not fix the order in which function
        // arguments are evaluated.
        const float h = b.Value();
        const float s = b.Value();
        const float v = b.Value();
        const Color expected = HSVToRGB(h, s, v);
        const Color got = a.ColorHSV();
        // Exact equality holds only while both generators stay in step, so this also proves that
        // ColorHSV uses exactly three draws.
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.a, 1.0f);
        for (float channel : {got.r, got.g, got.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
    }
}

TEST(Random, HSVConversionOfKnownColours) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of a full turn, so 1/12 lies halfway between red and yellow. In the 0.5,
    // 0.5, 0.5 row the lowest channel is v * (1 - s) = 0.25.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, {1, 0, 0, 1}},
        {1.0f / 6, 1.0f, 1.0f, {1, 1, 0, 1}},
        {1.0f / 3, 1.0f, 1.0f, {0, 1, 0, 1}},
        {0.5f, 1.0f, 1.0f, {0, 1, 1, 1}},
        {2.0f / 3, 1.0f, 1.0f, {0, 0, 1, 1}},
        {5.0f / 6, 1.0f, 1.0f, {1, 0, 1, 1}},
        {1.0f, 1.0f, 1.0f, {1, 0, 0, 1}},  // hue wraps
        {0.25f, 0.0f, 0.6f, {0.6f, 0.6f, 0.6f, 1}},  // no saturation: grey
        {0.7f, 0.8f, 0.0f, {0, 0, 0, 1}},  // no value: black
        {0.5f, 0.5f, 0.5f, {0.25f, 0.5f, 0.5f, 1}},
        {1.0f / 12, 1.0f, 1.0f, {1, 0.5f, 0, 1}},  // orange
    };
    for (const Case& c : cases) {
        const Color got = HSVToRGB(c.h, c.s, c.v);
        SCOPED_TRACE(testing::Message() << "h=" << c.h << " s=" << c.s << " v=" << c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(got.a, 1.0f);
    }
}

}  // namespace
}  // namespace np
