// CPU-side render data the GPU copies follow: dirty rectangles of textures, shape weights and
// their blending, render-texture pictures.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/render/blend_shapes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace {

TEST(TextureDirtyRect, GrowsWithEveryWriteAndIsClippedToThePicture) {
    np::Texture texture("Paint", 64, 32);
    EXPECT_EQ(texture.dirtyRect(), (np::TexelRect{0, 0, 64, 32})) << "a new texture is uploaded whole";
    // Clearing here gives the steps below an empty rectangle to grow from; without it the whole
    // picture would stay dirty and hide every change.
    texture.ClearDirtyRect();
    EXPECT_TRUE(texture.dirtyRect().empty());

    struct Step {
        const char* what;
        std::function<void(np::Texture&)> write;
        np::TexelRect expected;
    };
    // The steps share one texture and build on each other, so their order matters. Rectangles are
    // x, y, width, height: texels (10, 5) and (20, 2) span columns 10 to 20 and rows 2 to 5,
    // giving {10, 2, 11, 4}. The bulk rectangle is cut to 4 by 2 at the corner, which stretches
    // the union to (64, 32).
    const std::vector<Step> steps = {
        {"one texel", [](np::Texture& t) { t.SetPixel(10, 5, {1, 2, 3, 4}); }, {10, 5, 1, 1}},
        {"a second texel widens it", [](np::Texture& t) { t.SetPixel(20, 2, {1, 2, 3, 4}); }, {10, 2, 11, 4}},
        {"outside writes add nothing", [](np::Texture& t) { t.SetPixel(-1, 40, {1, 2, 3, 4}); }, {10, 2, 11, 4}},
        {"a bulk rectangle is clipped", [](np::Texture& t) { t.MarkChanged({60, 30, 10, 10}); }, {10, 2, 54, 30}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write(texture);
        EXPECT_EQ(texture.dirtyRect(), step.expected);
    }
    const auto before = texture.revision();
    // The revision must stay put as well as the rectangle, so that a write with no effect doesn't
    // look like new content.
    texture.MarkChanged({100, 100, 5, 5});
    EXPECT_EQ(texture.revision(), before) << "a rectangle wholly outside changes nothing";
    texture.ClearDirtyRect();
    texture.Fill({9, 9, 9, 9});
    EXPECT_EQ(texture.dirtyRect(), (np::TexelRect{0, 0, 64, 32}));
    texture.ClearDirtyRect();
    texture.MarkChanged();
    EXPECT_EQ(texture.dirtyRect(), (np::TexelRect{0, 0, 64, 32}));
}

TEST(BlendShapeWeights, AreClampedAndCountOnlyRealChanges) {
    np::Engine engine;
    auto* renderer = engine.CreateObject("Pad").AddComponent<np::MeshRenderer>();
    EXPECT_FALSE(renderer->hasBlendShapeWeights());
    // Reading a target that was never set gives zero and doesn't fail.
    EXPECT_EQ(renderer->GetBlendShapeWeight(3), 0.0f);
    const auto start = renderer->blendShapeRevision();
    renderer->SetBlendShapeWeight(2, 0.0f);
    EXPECT_EQ(renderer->blendShapeRevision(), start) << "zero on an unset target is no change";
    // Weights run from 0 to 100, so 140 is stored as 100. Setting 100 again further down is
    // therefore no change and must leave the revision alone.
    renderer->SetBlendShapeWeight(2, 140.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 100.0f);
    EXPECT_TRUE(renderer->hasBlendShapeWeights());
    const auto afterSet = renderer->blendShapeRevision();
    EXPECT_GT(afterSet, start);
    renderer->SetBlendShapeWeight(2, 100.0f);
    EXPECT_EQ(renderer->blendShapeRevision(), afterSet);
    // Clamped to zero, which also turns hasBlendShapeWeights off again: it reports whether a
    // weight is in effect, not whether one was ever set.
    renderer->SetBlendShapeWeight(2, -5.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
    EXPECT_FALSE(renderer->hasBlendShapeWeights());
}

TEST(BlendShapeWeights, BlendOffsetsByWeightOverAHundred) {
    np::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh.SetTriangles({0, 2, 1});
    // The empty last list means this shape has no normal offsets, so it moves vertices and leaves
    // the normals as they are.
    mesh.AddBlendShape({"Lift", {{0, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {}});
    mesh.AddBlendShape({"Push", {{0, 0, 4}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {2, 0, 1}, {0, 0, 0}}});
    struct Case {
        std::vector<float> weights;
        glm::vec3 first;
        glm::vec3 secondNormal;
    };
    // Offsets add up, each scaled by its weight / 100. For {100, 25} the first vertex gets (0, 2,
    // 0) + 0.25 * (0, 0, 4) = (0, 2, 1), and the second normal (0, 0, -1) + 0.25 * (2, 0, 1) =
    // (0.5, 0, -0.75), which is then brought back to unit length. No weights at all give the mesh
    // unchanged.
    const std::vector<Case> cases = {
        {{}, {0, 0, 0}, {0, 0, -1}},
        {{50}, {0, 1, 0}, {0, 0, -1}},
        {{100, 25}, {0, 2, 1}, glm::normalize(glm::vec3(0.5f, 0, -0.75f))},
        {{0, 100, 70}, {0, 0, 4}, glm::normalize(glm::vec3(2, 0, 0))},  // extra weights are ignored
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> positions, normals;
        np::BlendShapeVertices(mesh, c.weights, positions, normals);
        ASSERT_EQ(positions.size(), 3u);
        EXPECT_NEAR(glm::length(positions[0] - c.first), 0.0f, 1e-5f) << c.weights.size();
        EXPECT_NEAR(glm::length(normals[1] - c.secondNormal), 0.0f, 1e-5f) << c.weights.size();
    }
    // One weight for two shapes: the second counts as zero. The baked mesh has the offsets in its
    // vertices and no shapes left, and its bounds must be recomputed, since the original ones
    // reach only y = 1.
    const auto baked = np::BakeBlendShapes(mesh, {100});
    EXPECT_EQ(baked->blendShapeCount(), 0);
    EXPECT_EQ(baked->vertices()[1], glm::vec3(1, 2, 0));
    EXPECT_EQ(baked->triangles(0), mesh.triangles(0));
    EXPECT_EQ(baked->bounds().max(), glm::vec3(1, 2, 0));
}

TEST(RenderTexturePicture, BecomesAnOpaqueTextureOfTheSameSize) {
    np::RenderTexture target(2, 1);
    EXPECT_EQ(target.ToTexture("Selfie")->GetPixel(0, 0), np::Rgba8{}) << "nothing rendered yet";
    // Stored pixels are three bytes each, so a 2 by 1 target takes six. ToTexture supplies the
    // alpha of 255 that they lack.
    target.StorePixels({10, 20, 30, 40, 50, 60});
    EXPECT_EQ(target.renderCount(), 1u);
    const auto texture = target.ToTexture("Selfie");
    EXPECT_EQ(texture->name(), "Selfie");
    EXPECT_EQ(texture->GetPixel(0, 0), (np::Rgba8{10, 20, 30, 255}));
    EXPECT_EQ(texture->GetPixel(1, 0), (np::Rgba8{40, 50, 60, 255}));
    EXPECT_EQ(texture->wrap, np::Texture::Wrap::Clamp);
}

}  // namespace
