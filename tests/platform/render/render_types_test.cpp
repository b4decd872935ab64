// CPU-side render data: texels, shared and private materials, the texture library.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace {

TEST(Texture, PixelsRoundTripAndEdgesAreSafe) {
    np::Texture texture("Paint", 3, 2, {1, 2, 3, 4});
    EXPECT_EQ(texture.pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(texture.GetPixel(2, 1), (np::Rgba8{1, 2, 3, 4}));
    const auto before = texture.revision();
    texture.SetPixel(2, 1, {200, 100, 50, 255});
    EXPECT_GT(texture.revision(), before);
    EXPECT_EQ(texture.GetPixel(2, 1), (np::Rgba8{200, 100, 50, 255}));
    EXPECT_EQ(texture.GetPixel(1, 1), (np::Rgba8{1, 2, 3, 4})) << "neighbours untouched";
    // Rows run from the top: (x, y) is byte (y * width + x) * 4.
    EXPECT_EQ(texture.pixels()[(1 * 3 + 2) * 4], 200);
    // One position just past each of the four sides: writes there are dropped and reads give a
    // default texel.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        texture.SetPixel(x, y, {9, 9, 9, 9});
        EXPECT_EQ(texture.GetPixel(x, y), np::Rgba8{}) << x << "," << y;
    }
    // No texel was given a 9 on purpose, so finding one would mean that an outside write landed in
    // the picture. Without a range check, (3, 0) would hit the first texel of row 1.
    for (size_t i = 0; i < texture.pixels().size(); ++i) EXPECT_NE(texture.pixels()[i], 9) << i;
}

TEST(Texture, ColourConversionClampsAndRounds) {
    // Values outside 0 to 1 are clamped before scaling, and 0.5 * 255 = 127.5 rounds up to 128.
    // The way back divides by 255, so 51 gives 0.2.
    EXPECT_EQ(np::Rgba8::FromColor({1.5f, -0.2f, 0.5f, 1.0f}), (np::Rgba8{255, 0, 128, 255}));
    const np::Color back = np::Rgba8{255, 0, 51, 255}.ToColor();
    EXPECT_FLOAT_EQ(back.b, 0.2f);
}

TEST(TextureLibrary, FindsByNameAndReplacesWithoutTakingTheOldFromHolders) {
    np::TextureLibrary library;
    auto first = library.Create("Marks", 1, 1);
    EXPECT_EQ(library.Find("Marks"), first);
    EXPECT_EQ(library.Find("Other"), nullptr);
    // Creating under a name in use puts the new texture in the old one's place, so the size stays
    // 1. The first texture lives on through the pointer held here.
    auto second = library.Create("Marks", 2, 2);
    EXPECT_EQ(library.Find("Marks"), second);
    EXPECT_EQ(first->width(), 1) << "holders keep the old texture";
    EXPECT_EQ(library.size(), 1u);
}

TEST(MeshRenderer, SharedMaterialChangesEveryHolderPrivateCopyOnlyItsOwner) {
    np::Engine engine;
    auto shared = std::make_shared<np::Material>("Nail");
    auto* a = engine.CreateObject("A").AddComponent<np::MeshRenderer>(shared);
    auto* b = engine.CreateObject("B").AddComponent<np::MeshRenderer>(shared);
    auto texture = std::make_shared<np::Texture>("Worn", 1, 1);
    // Written through a's shared material and read through b's, which shows that both renderers
    // hold the same object and not copies.
    a->sharedMaterial()->mainTexture = texture;
    EXPECT_EQ(b->sharedMaterial()->mainTexture, texture);

    // The first call to material() makes the private copy, so it has to come after the texture is
    // set for the copy to show it. From here on, changes to a's material no longer reach b.
    std::shared_ptr<np::Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Nail (Instance)");
    EXPECT_EQ(own->mainTexture, texture) << "the copy starts as the original";
    EXPECT_EQ(a->material(), own) << "one private copy, taken once";
    own->color = {1, 0, 0, 1};
    EXPECT_EQ(shared->color, np::Color::White());
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Drops the private copy. The test still holds the old one in own, so its address can't be
    // reused and the comparison below really tells the two copies apart.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasPrivateMaterial());
    EXPECT_NE(a->material(), own) << "a new shared material means a new private copy";
}

TEST(MeshRenderer, MaterialOfAnEmptyRendererIsANewDefault) {
    np::Engine engine;
    auto* r = engine.CreateObject("A").AddComponent<np::MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // With nothing to copy, the call creates a material and also installs it, so the renderer goes
    // from no material to one slot holding this same object.
    auto own = r->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(r->sharedMaterial(), own);
    EXPECT_EQ(r->sharedMaterials().size(), 1u);
}

}  // namespace
