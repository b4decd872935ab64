/*
 * Reads the HUD's painted pictures texel by texel, with no scene and no frame run. The first test
 * loads the real content and compares the grey and coloured icon of each tool; the others check
 * which names give an icon and what colour the transparent texels around the bottle hold. No state
 * passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game_flow/startup/game_content.h"
#include "platform/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"
#include "ui/hud_pictures.h"

namespace {

using UI::HudPictures::Icon;

// Distance between the strongest and the weakest colour channel, with alpha left out: 0 for a pure
// grey, 255 for (255, 0, 0).
int Spread(const np::Rgba8& p) {
    const int hi = std::max({p.r, p.g, p.b});
    const int lo = std::min({p.r, p.g, p.b});
    return hi - lo;
}

TEST(HudPictures, EveryToolOfTheContentHasAGreyAndAColouredIconOfTheSameShape) {
    np::Engine engine;
    GameLoop::GameContent content;
    std::string error;
    ASSERT_TRUE(GameLoop::LoadGameContent(engine, NP_SOURCE_CONTENT_DIR, content, &error)) << error;
    ASSERT_FALSE(content.database.tools.empty());
    for (const auto& tool : content.database.tools) {
        SCOPED_TRACE(tool->assetName);
        const auto grey = Icon(tool->greyScaleThumbnail);
        const auto coloured = Icon(tool->coloredThumbnail);
        ASSERT_NE(grey, nullptr);
        ASSERT_NE(coloured, nullptr);
        const np::Texture& g = *grey->texture;
        const np::Texture& c = *coloured->texture;
        ASSERT_EQ(g.width(), c.width());
        ASSERT_EQ(g.height(), c.height());
        int saturated = 0;
        int covered = 0;
        for (int y = 0; y < g.height(); ++y) {
            for (int x = 0; x < g.width(); ++x) {
                const np::Rgba8 gp = g.GetPixel(x, y);
                const np::Rgba8 cp = c.GetPixel(x, y);
                ASSERT_EQ(gp.a, cp.a) << "the grey icon keeps the coloured one's outline at " << x << "," << y;
                // Faint texels count neither as covered nor as coloured; their alpha has already
                // been compared above.
                if (cp.a < 128) continue;
                ++covered;
                EXPECT_LE(Spread(gp), 1) << "grey at " << x << "," << y;
                saturated += Spread(cp) > 60;
            }
        }
        // The share is taken in whole numbers: a 64 x 64 icon would need more than 409 covered
        // texels.
        EXPECT_GT(covered, g.width() * g.height() / 10) << "a drawing that fills its square";
        EXPECT_GT(saturated, 0) << "the coloured icon has colour";
    }
}

TEST(HudPictures, OnlyIconNamesGiveIcons) {
    for (const char* name : {"Color.Gloss_Red.Preview", "Icon.NailPolish", "Icon.NailPolish.Blue", "NailPolish.Grey", ""}) {
        EXPECT_EQ(Icon(name), nullptr) << name;
    }
    // A tool without a drawing of its own still shows something in the bar.
    EXPECT_NE(Icon("Icon.SomeFutureTool.Colored"), nullptr);
    // The returned pointers are compared, not the pixels, so painting an equal second icon would
    // fail here.
    EXPECT_EQ(Icon("Icon.NailPolish.Grey"), Icon("Icon.NailPolish.Grey")) << "painted once and shared";
}

// Filtering blends a shape's edge with the clear texels next to it; those must carry the
// shape's own colour, or every edge gets a dark fringe.
TEST(HudPictures, ClearTexelsAtAnEdgeCarryTheEdgesColour) {
    const np::Texture& body = *UI::HudPictures::BottleBody()->texture;
    int edgeTexels = 0;
    // The outermost ring is left out so that all four neighbours can be read inside the texture.
    for (int y = 1; y + 1 < body.height(); ++y) {
        for (int x = 1; x + 1 < body.width(); ++x) {
            const np::Rgba8 p = body.GetPixel(x, y);
            if (p.a != 0) continue;
            const bool nextToShape = body.GetPixel(x - 1, y).a > 0 || body.GetPixel(x + 1, y).a > 0 ||
                                     body.GetPixel(x, y - 1).a > 0 || body.GetPixel(x, y + 1).a > 0;
            if (!nextToShape) continue;
            ++edgeTexels;
            EXPECT_EQ(p.r, 255) << x << "," << y;
            EXPECT_EQ(p.g, 255) << x << "," << y;
            EXPECT_EQ(p.b, 255) << x << "," << y;
        }
    }
    // Without this, a body with no transparent texel beside it would pass with nothing compared.
    EXPECT_GT(edgeTexels, 0);
}

}  // namespace
