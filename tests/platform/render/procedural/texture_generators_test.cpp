// Generated textures: every generator, repeatable pictures, the nail looks in the atlas layout.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/procedural/nail_mesh.h"
#include "platform/render/procedural/texture_generators.h"

namespace {

// Generates small textures from JSON parameters and checks individual texels, since the pictures
// themselves are never compared with stored images. Make wraps the parameters in a reader that
// knows the file name and JSON path, so a bad value surfaces as a RecipeError naming both. At then
// looks up a texel in the renderer's coordinates, which lets the tests speak of top and bottom.
std::shared_ptr<np::Texture> Make(const nlohmann::json& params) {
    np::ParamReader reader(params, "test.json", "$.textures.T");
    return np::GenerateTexture("T", reader);
}

// The texel a (u, v) lands on, v from the bottom as the renderer samples.
np::Rgba8 At(const np::Texture& t, float u, float v) {
    // Pixel rows count from the top while v counts from the bottom, so the row is flipped: at
    // height 128, v = 0.25 gives row 127 - 32 = 95. Both u and v must stay below 1, as 1 would
    // land one texel outside.
    return t.GetPixel(static_cast<int>(u * t.width()), t.height() - 1 - static_cast<int>(v * t.height()));
}

TEST(TextureGenerators, EveryGeneratorMakesARepeatableDetailedPictureOfItsSize) {
    for (const std::string& name : np::TextureGeneratorNames()) {
        SCOPED_TRACE(name);
        nlohmann::json params{{"generator", name}, {"size", 64}, {"height", 32}};
        // This generator is given a motif to cut out. The explicit array call keeps the braces
        // from being read as an object.
        if (name == "stencilSheet") params["motifs"] = nlohmann::json::array({{{"motif", "heart"}}});
        const auto a = Make(params), b = Make(params);
        ASSERT_EQ(a->width(), 64);
        ASSERT_EQ(a->height(), 32);
        EXPECT_EQ(a->pixels(), b->pixels()) << "the same picture every run";
        std::set<std::uint32_t> colours;
        for (int y = 0; y < a->height(); ++y)
            for (int x = 0; x < a->width(); ++x) {
                const np::Rgba8 p = a->GetPixel(x, y);
                // Packs the four channels into one number so that a set can count distinct
                // colours. Red is widened first because shifting a plain int by 24 could run into
                // its sign bit.
                colours.insert(static_cast<std::uint32_t>(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
            }
        if (name == "solid") EXPECT_EQ(colours.size(), 1u);
        else EXPECT_GE(colours.size(), 2u) << "a pattern, not a flat fill";
    }
}

TEST(TextureGenerators, SeedsAndParametersChangeThePicture) {
    const auto one = Make({{"generator", "marble"}, {"size", 32}, {"seed", 1}});
    const auto two = Make({{"generator", "marble"}, {"size", 32}, {"seed", 2}});
    EXPECT_NE(one->pixels(), two->pixels());
    const auto solid = Make({{"generator", "solid"}, {"size", 4}, {"color", "#FF8000"}});
    EXPECT_EQ(solid->GetPixel(1, 1), (np::Rgba8{255, 128, 0, 255}));
}

TEST(TextureGenerators, GradientRunsFromTheTopColourToTheBottomColour) {
    // With 16 rows, v = 0.97 falls in row 0 and v = 0.03 in row 15, so the two checks read the
    // outermost rows.
    const auto g = Make({{"generator", "gradient"}, {"size", 16}, {"colors", {"#FF0000", "#0000FF"}}});
    EXPECT_GT(At(*g, 0.5f, 0.97f).r, 240) << "top";
    EXPECT_GT(At(*g, 0.5f, 0.03f).b, 240) << "bottom";
}

TEST(TextureGenerators, MarkingDrawsItsLineOnTheFinishedOutlineAndTintsWhatGoes) {
    const auto cut = Make({{"generator", "marking"}, {"size", 128}, {"style", "cut"}});
    const auto file = Make({{"generator", "marking"}, {"size", 128}, {"style", "file"}});
    for (const auto& t : {cut, file}) {
        EXPECT_EQ(At(*t, 0.5f, 0.25f).a, 0) << "the nail that stays is clear";
        EXPECT_GT(At(*t, 0.5f, 0.8f).a, 0) << "the length that goes is tinted";
    }
    // Filing: a solid line; cutting: dashes.
    int fileLine = 0, cutLine = 0;
    // Adding 0.5 aims at the middle of each column, so all 128 are read exactly once along the
    // line at half height. A solid line therefore counts 128, dashes clearly fewer.
    for (int i = 0; i < 128; ++i) {
        fileLine += At(*file, (i + 0.5f) / 128.0f, 0.5f).a > 200;
        cutLine += At(*cut, (i + 0.5f) / 128.0f, 0.5f).a > 200;
    }
    EXPECT_EQ(fileLine, 128);
    EXPECT_GT(cutLine, 40);
    EXPECT_LT(cutLine, 100);
}

TEST(TextureGenerators, StencilSheetIsOpenWhereItsMotifsAre) {
    // The sheet is 0.5 by 0.6 units with its lower left corner at (-0.25, -0.1). The motif's
    // centre maps to u = 0.25 / 0.5 and v = 0.3 / 0.6, both 0.5. At v = 0.1 the height is -0.04,
    // which is 0.24 from the centre and well outside the radius of 0.1.
    const auto sheet = Make({{"generator", "stencilSheet"}, {"size", 128}, {"sheet", {0.5, 0.6}}, {"origin", {-0.25, -0.1}},
                             {"motifs", {{{"motif", "circle"}, {"center", {0.0, 0.2}}, {"radius", 0.1}}}}});
    // World (0, 0.2) is uv (0.5, 0.5): the hole's middle.
    EXPECT_EQ(At(*sheet, 0.5f, 0.5f).a, 0);
    EXPECT_EQ(At(*sheet, 0.5f, 0.1f).a, 255);
    EXPECT_EQ(At(*sheet, 0.0f, 0.0f).a, 0) << "rounded corners are cut away";
}

TEST(TextureGenerators, WornPolishChipsTowardsTheFreeEdgeOfEveryNailCell) {
    const int size = 256;
    // Scales the density with the texture so the layout keeps its proportions: 125 * 256 / 512 =
    // 62.5 texels per unit.
    const float density = 125.0f * size / 512.0f;
    const auto worn = Make({{"generator", "nailWorn"}, {"size", size}, {"texelsPerUnit", density}, {"polish", "#C8234A"},
                            {"wear", 0.5}, {"color", "#FFF5F2"}});
    // The atlas must use the same size and density as the generated picture, or Map would point at
    // the wrong texels.
    np::NailAtlas atlas;
    atlas.textureSize = size;
    atlas.texelsPerUnit = density;
    auto polishShare = [&](int cell, float t0, float t1) {
        int polish = 0, total = 0;
        for (float x = -0.15f; x <= 0.15f; x += 0.01f)
            for (float t = t0; t <= t1; t += 0.01f) {
                const glm::vec2 uv = atlas.Map(cell, x, t);
                const np::Rgba8 p = At(*worn, uv.x, uv.y);
                // Green tells the two colours apart: the polish has 35 and the bare nail 245, so
                // 120 lies between them.
                polish += p.g < 120;
                ++total;
            }
        return static_cast<float>(polish) / static_cast<float>(total);
    };
    for (int cell : {0, 4, 9}) {
        SCOPED_TRACE(cell);
        // Shares are compared rather than counts, so a sample gained or lost to rounding in the
        // float loops does not matter.
        const float bed = polishShare(cell, 0.1f, 0.25f), tip = polishShare(cell, 0.45f, 0.6f);
        EXPECT_GT(bed, 0.5f) << "polish holds on most of the bed";
        EXPECT_LT(tip, bed) << "and wears off towards the free edge";
    }
    // Outside the nails the atlas is plain.
    EXPECT_EQ(At(*worn, 0.01f, 0.49f), (np::Rgba8{255, 245, 242, 255}));
}

TEST(TextureGenerators, ProblemsNameTheJsonPath) {
    const std::pair<nlohmann::json, std::string> cases[] = {
        {{{"generator", "plaid"}}, "test.json: $.textures.T.generator: unknown texture generator \"plaid\""},
        {{{"size", 8}}, "test.json: $.textures.T.generator: missing field"},
        {{{"generator", "wood"}, {"planks", "many"}}, "test.json: $.textures.T.planks: expected an integer from 1 to 64, got a text"},
        {{{"generator", "wood"}, {"plank", 3}}, "test.json: $.textures.T.plank: unknown field"},
        {{{"generator", "solid"}, {"size", 1}}, "test.json: $.textures.T.size: expected an integer from 4 to 2048, got 1"},
        {{{"generator", "marking"}, {"style", "zigzag"}}, "test.json: $.textures.T.style: expected \"cut\" or \"file\""},
    };
    for (const auto& [params, message] : cases) {
        // Only RecipeError is caught; any other exception escapes and fails the test. If Make
        // returns normally, the line after it records the missing error.
        try {
            Make(params);
            ADD_FAILURE() << "no error for " << params.dump();
        } catch (const np::RecipeError& e) {
            // Only the start is compared, so a message may go on with further detail.
            EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message);
        }
    }
}

}  // namespace
