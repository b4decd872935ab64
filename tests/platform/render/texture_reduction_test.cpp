#include "platform/render/texture_reduction.h"

#include <gtest/gtest.h>

namespace {

using np::Rgba8;
using np::Texture;
using np::TexelRect;

Rgba8 At(const np::ReducedTexels& r, int x, int y) {
    const size_t i = (static_cast<size_t>(y - r.rect.y) * static_cast<size_t>(r.rect.width) + (x - r.rect.x)) * 4;
    return {r.pixels[i], r.pixels[i + 1], r.pixels[i + 2], r.pixels[i + 3]};
}

TEST(RenderTextureReduction, BlocksAverageAlphaAndWeighColourByIt) {
    Texture t("Paint", 4, 2);
    // Left block: one red texel of paint among three clear black ones.
    t.SetPixel(0, 0, {200, 20, 60, 255});
    // Right block: half-transparent white over opaque blue.
    t.SetPixel(2, 0, {255, 255, 255, 128});
    t.SetPixel(3, 0, {255, 255, 255, 128});
    t.SetPixel(2, 1, {0, 0, 255, 255});
    t.SetPixel(3, 1, {0, 0, 255, 255});
    np::ReducedTexels r;
    ReduceTexels(t, 2, {0, 0, 4, 2}, r);
    ASSERT_EQ(r.rect, (TexelRect{0, 0, 2, 1}));
    ASSERT_EQ(r.pixels.size(), 2u * 1u * 4u);
    EXPECT_EQ(At(r, 0, 0), (Rgba8{200, 20, 60, 64})) << "the paint's own colour at a quarter strength, no dark fringe";
    // White weighs 128 twice, blue 255 twice: 85 of white in red and green, blue full.
    EXPECT_EQ(At(r, 1, 0), (Rgba8{85, 85, 255, 192}));

    Texture clear("Clear", 2, 2, {10, 20, 30, 0});
    ReduceTexels(clear, 2, {0, 0, 2, 2}, r);
    EXPECT_EQ(At(r, 0, 0), (Rgba8{10, 20, 30, 0})) << "a clear block keeps its colour";
}

TEST(RenderTextureReduction, RectanglesWidenToWholeBlocksAndStayInsideThePicture) {
    Texture t("Odd", 9, 5, {255, 255, 255, 255});
    t.SetPixel(8, 4, {0, 0, 0, 255});  // the corner block holds this texel alone
    EXPECT_EQ(np::ReducedSide(9, 2), 5);
    EXPECT_EQ(np::ReducedSide(5, 4), 2);
    EXPECT_EQ(np::ReducedSide(7, 1), 7);
    const struct {
        TexelRect in;
        int factor;
        TexelRect reduced;
    } cases[] = {
        {{3, 1, 2, 2}, 2, {1, 0, 2, 2}},      // texels 3..4 x 1..2 touch blocks 1..2 x 0..1
        {{0, 0, 9, 5}, 2, {0, 0, 5, 3}},      // the whole picture, edge blocks included
        {{-4, -4, 100, 100}, 4, {0, 0, 3, 2}},  // clipped to the picture first
        {{8, 4, 1, 1}, 2, {4, 2, 1, 1}},
        {{5, 5, 3, 3}, 2, {0, 0, 0, 0}},      // entirely below the picture: nothing
    };
    np::ReducedTexels r;
    for (const auto& c : cases) {
        ReduceTexels(t, c.factor, c.in, r);
        EXPECT_EQ(r.rect, c.reduced) << c.in.x << "," << c.in.y << " " << c.in.width << "x" << c.in.height;
        EXPECT_EQ(r.pixels.size(), static_cast<size_t>(c.reduced.width * c.reduced.height * 4));
    }
    ReduceTexels(t, 2, {8, 4, 1, 1}, r);
    EXPECT_EQ(At(r, 4, 2), (Rgba8{0, 0, 0, 255})) << "an edge block averages only the texels it has";
    ReduceTexels(t, 2, {6, 2, 3, 3}, r);
    EXPECT_EQ(At(r, 3, 1), (Rgba8{255, 255, 255, 255}));
}

}  // namespace
