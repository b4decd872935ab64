/*
 * Checks the arithmetic that lays paint on a single texel, along with the lookup of modes by
 * index, the brush component's blend settings and the falloff from the brush's centre to its rim.
 * Most of it calls plain functions on bytes and floats with no scene; only the brush component
 * test needs an engine. The rule that two passes combine into one matters beyond this arithmetic,
 * since strokes are painted in pieces that must join without a seam.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/paint/paint_blend.h"
#include "platform/paint/paint_sphere.h"
#include "platform/paint/paint_stroke.h"

namespace {

using np::PaintBlendMode;
using Texel = std::array<std::uint8_t, 4>;

// Paint channels run from 0 to 1 and texel channels from 0 to 255. The result goes to a separate
// array, so dst keeps its old value.
Texel Blend(PaintBlendMode mode, Texel dst, std::array<float, 4> paint, float weight,
            std::uint8_t channels = np::kPaintChannelsAll) {
    Texel out{};
    np::BlendTexel(mode, channels, dst.data(), paint.data(), weight, out.data());
    return out;
}

struct BlendCase {
    const char* what;
    PaintBlendMode mode;
    Texel dst;
    std::array<float, 4> paint;
    float weight;
    std::uint8_t channels;
    Texel expected;
};

TEST(PaintBlendTest, EveryModeCombinesPaintWithTheTexelAsDocumented) {
    constexpr std::uint8_t all = np::kPaintChannelsAll;
    // Some rows worked through: additive red is 100 + 0.2 * 255 = 151, while blue would reach 355
    // and stops at 255. Replace by a quarter takes red from 10 to 10 + 0.25 * 245 = 71.25, stored
    // as 71, and alpha from 255 to 191. Erase by three quarters leaves 200 * 0.25 = 50 alpha and
    // keeps the colour. Half-strength alpha blend on a clear texel gives pure red at alpha 128,
    // because a colour with no alpha carries no weight in the mix.
    const BlendCase cases[] = {
        {"alpha blend half red over opaque blue",
         PaintBlendMode::AlphaBlend,
         {0, 0, 255, 255},
         {1, 0, 0, 1},
         0.5f,
         all,
         {128, 0, 128, 255}},
        {"alpha blend on a clear texel keeps the paint colour",
         PaintBlendMode::AlphaBlend,
         {0, 0, 0, 0},
         {1, 0, 0, 1},
         0.5f,
         all,
         {255, 0, 0, 128}},
        {"alpha blend at full strength covers",
         PaintBlendMode::AlphaBlend,
         {0, 0, 255, 60},
         {1, 0, 0, 1},
         1.0f,
         all,
         {255, 0, 0, 255}},
        {"alpha blend at no strength leaves the texel",
         PaintBlendMode::AlphaBlend,
         {1, 2, 3, 4},
         {1, 0, 0, 1},
         0.0f,
         all,
         {1, 2, 3, 4}},
        {"additive clamps at white",
         PaintBlendMode::Additive,
         {100, 100, 100, 255},
         {0.2f, 0.4f, 1, 1},
         1.0f,
         all,
         {151, 202, 255, 255}},
        {"subtractive clamps at black",
         PaintBlendMode::Subtractive,
         {100, 100, 100, 255},
         {0.2f, 0.4f, 1, 1},
         1.0f,
         all,
         {49, 0, 0, 255}},
        {"multiply",
         PaintBlendMode::Multiply,
         {200, 100, 50, 255},
         {0.5f, 0.5f, 0.5f, 1},
         1.0f,
         all,
         {100, 50, 25, 255}},
        {"darken lays alpha on",
         PaintBlendMode::Darken,
         {200, 100, 50, 128},
         {0.6f, 0.6f, 0.6f, 1},
         1.0f,
         all,
         {153, 100, 50, 255}},
        {"lighten",
         PaintBlendMode::Lighten,
         {200, 100, 50, 255},
         {0.6f, 0.6f, 0.6f, 1},
         1.0f,
         all,
         {200, 153, 153, 255}},
        {"colour only keeps alpha",
         PaintBlendMode::ColorOnly,
         {0, 0, 255, 100},
         {1, 0, 0, 1},
         1.0f,
         all,
         {255, 0, 0, 100}},
        {"replace with a clear paint clears",
         PaintBlendMode::Replace,
         {10, 20, 30, 255},
         {1, 1, 1, 0},
         1.0f,
         all,
         {255, 255, 255, 0}},
        {"replace a quarter of the way",
         PaintBlendMode::Replace,
         {10, 20, 30, 255},
         {1, 1, 1, 0},
         0.25f,
         all,
         {71, 79, 86, 191}},
        {"alpha only moves alpha to the paint's",
         PaintBlendMode::AlphaOnly,
         {10, 20, 30, 200},
         {1, 1, 1, 0.2f},
         1.0f,
         all,
         {10, 20, 30, 51}},
        {"erase three quarters", PaintBlendMode::Erase, {10, 20, 30, 200}, {1, 0, 0, 1}, 0.75f, all, {10, 20, 30, 50}},
        {"erase fully", PaintBlendMode::Erase, {10, 20, 30, 200}, {1, 0, 0, 1}, 1.0f, all, {10, 20, 30, 0}},
        {"channel mask: alpha only written",
         PaintBlendMode::AlphaBlend,
         {0, 0, 255, 100},
         {1, 0, 0, 1},
         1.0f,
         np::kPaintChannelA,
         {0, 0, 255, 255}},
        {"channel mask: red and green only",
         PaintBlendMode::Replace,
         {0, 0, 0, 0},
         {1, 1, 1, 1},
         1.0f,
         np::kPaintChannelR | np::kPaintChannelG,
         {255, 255, 0, 0}},
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(Blend(c.mode, c.dst, c.paint, c.weight, c.channels), c.expected) << c.what;
    }
}

TEST(PaintBlendTest, TwoPassesEqualOneOfCombinedStrengthForTheStrokeModes) {
    // Strokes rely on this to join their pieces: a then b equals 1-(1-a)(1-b) at once.
    const PaintBlendMode modes[] = {PaintBlendMode::AlphaBlend, PaintBlendMode::ColorOnly, PaintBlendMode::Replace,
                                    PaintBlendMode::AlphaOnly, PaintBlendMode::Erase};
    // A clear, an opaque and a partly covered texel, since the old alpha decides how much the old
    // colour counts in a blend.
    const Texel dsts[] = {{0, 0, 0, 0}, {30, 200, 90, 255}, {250, 10, 10, 70}};
    const std::array<float, 4> paints[] = {{1, 0, 0, 1}, {0.2f, 0.7f, 0.4f, 0.6f}};
    const float weights[][2] = {{0.3f, 0.5f}, {0.1f, 0.9f}, {0.6f, 0.6f}};
    for (PaintBlendMode mode : modes) {
        for (const Texel& dst : dsts) {
            for (const auto& paint : paints) {
                for (const auto& w : weights) {
                    const Texel twice = Blend(mode, Blend(mode, dst, paint, w[0]), paint, w[1]);
                    // Weights 0.3 and 0.5 leave 0.7 * 0.5 = 0.35 of the old texel, so the single
                    // pass uses 0.65.
                    const Texel once = Blend(mode, dst, paint, 1.0f - (1.0f - w[0]) * (1.0f - w[1]));
                    for (int c = 0; c < 4; ++c) {
                        // The first of the two passes is rounded to bytes before the second reads
                        // it, which can shift the result by a step or so.
                        EXPECT_LE(std::abs(twice[c] - once[c]), 2)
                            << np::PaintBlendModeName(mode) << " channel " << c << " weights " << w[0] << ", " << w[1];
                    }
                }
            }
        }
    }
}

// Saved settings refer to modes by number, so the enum values must stay as they are. Reordering
// the enum would turn one mode into another, and the fixed pairs at the top would catch it.
TEST(PaintBlendTest, ModesAreLookedUpByTheirAuthoredIndex) {
    EXPECT_EQ(np::PaintBlendModeFromIndex(0), PaintBlendMode::AlphaBlend);
    EXPECT_EQ(np::PaintBlendModeFromIndex(7), PaintBlendMode::Replace);
    EXPECT_EQ(np::PaintBlendModeFromIndex(9), PaintBlendMode::Erase);
    for (int i = 0; i < np::kPaintBlendModeCount; ++i) {
        // ASSERT stops the test here on an empty optional, before the next line dereferences it.
        ASSERT_TRUE(np::PaintBlendModeFromIndex(i).has_value()) << i;
        EXPECT_EQ(static_cast<int>(*np::PaintBlendModeFromIndex(i)), i);
    }
    EXPECT_FALSE(np::PaintBlendModeFromIndex(-1).has_value());
    // One past the last mode, Erase at 9.
    EXPECT_FALSE(np::PaintBlendModeFromIndex(10).has_value());
}

TEST(PaintBlendTest, SphereSwapsItsTextureAndKeepsTheRestOfTheMode) {
    np::Engine engine;
    auto* sphere = engine.CreateObject("Brush").AddComponent<np::PaintSphere>();
    ASSERT_TRUE(sphere->SetBlendModeIndex(7));
    // Set before the textures are swapped, so a swap that rebuilt the whole blend setting would
    // lose both the channels and the mode.
    sphere->blend.channels = np::kPaintChannelR | np::kPaintChannelA;
    auto red = std::make_shared<np::Texture>("Polish.Red", 4, 4, np::Rgba8{255, 0, 0, 255});
    auto glitter = std::make_shared<np::Texture>("Polish.Glitter", 8, 8, np::Rgba8{200, 200, 255, 255});
    sphere->SetBlendTexture(red);
    sphere->SetBlendTexture(glitter);
    EXPECT_EQ(sphere->blendTexture(), glitter);
    EXPECT_EQ(sphere->blendModeIndex(), 7);
    // Strokes take their settings from brush(), so the channel mask has to survive in that copy
    // too.
    EXPECT_EQ(sphere->brush().blend.channels, np::kPaintChannelR | np::kPaintChannelA);

    np::LogCapture log;
    // A refused index returns false, logs an error and leaves mode 7 in place.
    EXPECT_FALSE(sphere->SetBlendModeIndex(12));
    EXPECT_EQ(sphere->blendModeIndex(), 7) << "an unknown index keeps the mode";
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "blend mode 12"));
}

TEST(PaintBlendTest, FalloffIsFullInsideTheHardCoreAndFadesSmoothlyToTheRim) {
    struct Case {
        float distance, hardness, expected;
    };
    // Distance is a fraction of the radius and hardness the share of it at full strength. At
    // distance 0.75 and hardness 0.5 the point is (0.75 - 0.5) / (1 - 0.5) = half way through the
    // fade, giving 0.5. At hardness 1 the fade has no width: 0.99 is still full and 1.0 is already
    // nothing, with no division by zero allowed to show.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f}, {0.99f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {1.5f, 0.5f, 0.0f},  {0.0f, 0.0f, 1.0f},
        {0.5f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.0f},  {0.4f, 0.5f, 1.0f}, {0.75f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(np::BrushFalloff(c.distance, c.hardness), c.expected, 1e-6f)
            << "distance " << c.distance << " hardness " << c.hardness;
    }
    float last = 1.0f;
    for (int i = 0; i <= 100; ++i) {
        const float f = np::BrushFalloff(i / 100.0f, 0.2f);
        // Less or equal, because samples 0 to 20 lie in the hard core and share the value 1.
        EXPECT_LE(f, last) << "falls off monotonically at " << i;
        last = f;
    }
}

}  // namespace
