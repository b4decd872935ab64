/*
 * Checks filling whole paint textures at once: every texture used by a group of receivers under a
 * root, or one texture on its own. A group fill gathers receivers by group number and paints each
 * distinct texture once, however many nails share it. Both calls use the same blend modes as the
 * brush and return a count, of textures for a group and of texels for a single texture.
 */
#include <gtest/gtest.h>

#include "paint_test_scene.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_fill.h"

namespace {

using namespace np::testing;

TEST(PaintFillTest, FillGroupFillsEachTextureOfTheGroupOnceAndNothingElse) {
    np::Engine engine;
    np::GameObject& root = engine.CreateObject("Hands");
    auto atlas = np::PaintTexture::Create("Base.Paint", 16, 16);
    auto stencil = np::PaintTexture::Create("Stencil.Paint", 16, 16);
    auto other = np::PaintTexture::Create("Other.Paint", 16, 16, {9, 9, 9, 9});
    auto outside = np::PaintTexture::Create("Outside.Paint", 16, 16);
    np::GameObject* members[] = {
        &AddPaintable(engine, "Nail0", FlatQuad(), atlas, 1),
        &AddPaintable(engine, "Nail1", FlatQuad(), atlas, 1),  // shares the atlas
        &AddPaintable(engine, "Stencil", FlatQuad(), stencil, 1),
        &AddPaintable(engine, "OtherGroup", FlatQuad(), other, 2),
    };
    // Parenting happens before the fill because the group is looked up under the root. The
    // receiver created after this loop stays outside and must not be filled, though its group
    // number matches.
    for (np::GameObject* m : members) m->transform().SetParent(&root.transform());
    members[2]->GetComponent<np::PaintReceiver>()->SetEnabled(false);  // a peeled stencil still fills
    // This nail is inactive but shares its atlas with the active first nail.
    members[1]->SetActive(false);
    AddPaintable(engine, "NotUnderRoot", FlatQuad(), outside, 1);
    auto* counter = members[0]->AddComponent<np::ChannelCounter>();
    EXPECT_EQ(counter->count(), 0);

    // A half-strength smear already there: the fill covers it fully.
    atlas->texture()->SetPixel(3, 3, {0, 255, 0, 100});
    auto polish = std::make_shared<np::Texture>("Polish.Coral", 4, 4, np::Rgba8{250, 110, 90, 255});
    np::PaintFill fill;
    fill.blend.mode = np::PaintBlendMode::AlphaBlend;
    fill.blend.SetTexture(polish);
    // The polish is opaque, so filling the atlas twice would leave the same pixels; the returned
    // 2, for atlas and stencil, is what shows that it was filled once.
    EXPECT_EQ(np::FillGroup(root, 1, fill), 2);

    for (const auto& t : {atlas, stencil}) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(t->texture()->GetPixel(x, y), (np::Rgba8{250, 110, 90, 255})) << t->name();
    }
    EXPECT_EQ(other->texture()->GetPixel(5, 5), (np::Rgba8{9, 9, 9, 9})) << "another group is left alone";
    EXPECT_EQ(outside->texture()->GetPixel(5, 5), np::Rgba8{}) << "receivers elsewhere are left alone";
    // All 16 * 16 texels, up from none before the fill.
    EXPECT_EQ(counter->count(), 256) << "counters follow a fill";
    EXPECT_EQ(atlas->texture()->dirtyRect(), (np::TexelRect{0, 0, 16, 16}));
    EXPECT_EQ(np::FillGroup(root, 7, fill), 0);
}

TEST(PaintFillTest, FillFollowsTheBlendModeOpacityAndColour) {
    struct Case {
        const char* what;
        np::PaintBlendMode mode;
        np::Color color;
        float opacity;
        np::Rgba8 before, after;
    };
    // Half red over blue gives 127.5 in each channel, stored as 128. Replace takes on the paint's
    // zero alpha, so paint alpha does not weaken that mode. Erase clears alpha and keeps the blue.
    const Case cases[] = {
        {"alpha blend at half opacity",
         np::PaintBlendMode::AlphaBlend,
         {1, 0, 0, 1},
         0.5f,
         {0, 0, 255, 255},
         {128, 0, 128, 255}},
        {"replace", np::PaintBlendMode::Replace, {0, 1, 0, 0}, 1.0f, {0, 0, 255, 255}, {0, 255, 0, 0}},
        {"erase", np::PaintBlendMode::Erase, {1, 1, 1, 1}, 1.0f, {0, 0, 255, 255}, {0, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        auto texture = np::PaintTexture::Create("Paint", 4, 4, c.before);
        np::PaintFill fill;
        fill.blend.mode = c.mode;
        fill.color = c.color;
        fill.opacity = c.opacity;
        // Every texel of the 4x4 texture changes, so the count is 16 in each case.
        EXPECT_EQ(np::FillTexture(*texture, fill), 16) << c.what;
        EXPECT_EQ(texture->texture()->GetPixel(2, 1), c.after) << c.what;
    }
}

}  // namespace
