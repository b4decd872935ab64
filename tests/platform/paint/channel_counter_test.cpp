/*
 * Checks that counts of texels passing a channel threshold stay correct while the texture under
 * them changes. Strokes go through a PaintReceiver, fills through FillTexture, and some pixels are
 * written straight to the underlying texture; the kept count is then compared with
 * CountFromScratch or with a tally made in the test. A counter takes its texture from the receiver
 * on its object or from SetTexture, and a mask mesh or mask picture narrows the texels it looks
 * at. The later tests cover masks of the wrong size and counters that gain a texture, change their
 * rule or are destroyed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "paint_test_scene.h"
#include "platform/log/log.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_fill.h"
#include "platform/paint/paint_surface.h"
#include "platform/paint/uv_mask.h"

namespace {

using namespace np::testing;
using Comparison = np::TexelCountRule::Comparison;

TEST(ChannelCounterTest, ThresholdIsStrictAboveAndBelow) {
    struct Case {
        int channel;
        float threshold;
        Comparison comparison;
        std::uint8_t value;
        bool counts;
    };
    // Bytes are compared as value / 255: 127 gives 0.498 and 128 gives 0.502, on either side of
    // 0.5. A threshold of 0.2 falls exactly on 51, and equality counts neither as above nor as
    // below. For the same reason nothing is above 1 or below 0.
    const Case cases[] = {
        {3, 0.5f, Comparison::Above, 127, false}, {3, 0.5f, Comparison::Above, 128, true},
        {3, 0.0f, Comparison::Above, 0, false},   {3, 0.0f, Comparison::Above, 1, true},
        {3, 1.0f, Comparison::Above, 255, false}, {3, 0.5f, Comparison::Below, 127, true},
        {3, 0.5f, Comparison::Below, 128, false}, {3, 1.0f, Comparison::Below, 254, true},
        {3, 1.0f, Comparison::Below, 255, false}, {3, 0.0f, Comparison::Below, 0, false},
        {0, 0.2f, Comparison::Above, 52, true},   {0, 0.2f, Comparison::Above, 51, false},
        {1, 0.2f, Comparison::Below, 50, true},   {2, 0.2f, Comparison::Below, 51, false},
    };
    for (const Case& c : cases) {
        const np::TexelCounter counter({c.channel, c.threshold, c.comparison}, nullptr);
        std::uint8_t texel[4] = {0, 0, 0, 0};
        // The other channels stay 0, so a red rule that read alpha by mistake would miss the 52
        // that has to count.
        texel[c.channel] = c.value;
        EXPECT_EQ(counter.Passes(texel), c.counts)
            << "channel " << c.channel << " threshold " << c.threshold << " value " << int(c.value)
            << (c.comparison == Comparison::Above ? " above" : " below");
    }
}

// Random strokes of every mode, random brushes and random placements over a rough mesh, with
// whole-texture writes and writes behind the facility's back mixed in: after every step each
// counter (plain, masked by a mesh, masked by a picture, on other channels, counting below)
// still equals a count from scratch.
TEST(ChannelCounterTest, CountEqualsAFullRecountAfterRandomStrokes) {
    // The seed fixes the scenario and appears in the failure message, so a failing run can be
    // repeated on its own.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        // Both helpers hold the generator by reference and so advance one sequence; adding or
        // moving a draw changes everything that follows it for that seed.
        auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

        np::Engine engine;
        const int size = std::vector<int>{32, 50, 64}[pick(0, 2)];
        auto texture = np::PaintTexture::Create("Paint", size, size);
        auto mesh = JitteredGrid(pick(2, 7), 2.0f, seed);
        np::GameObject& nail = AddPaintable(engine, "Nail", mesh, texture);
        nail.transform().SetPosition({uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
        nail.transform().SetEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        const float scale = uniform(0.5f, 2.0f);
        nail.transform().SetLocalScale({scale, scale * uniform(0.7f, 1.3f), scale});

        // Mask mesh: the first half of the grid's triangles.
        auto maskMesh = mesh->Clone();
        // Dividing by 6 before multiplying by 3 keeps the index count a multiple of 3, so no
        // triangle is cut: 24 indices give 12, and 9 give 3 where a plain half would give 4.
        std::vector<std::uint32_t> half(mesh->triangles().begin(),
                                        mesh->triangles().begin() + mesh->triangles().size() / 6 * 3);
        maskMesh->SetTriangles(half);
        auto maskPicture = std::make_shared<np::Texture>("Blotches", 16, 16);
        for (int i = 0; i < 60; ++i) maskPicture->SetPixel(pick(0, 15), pick(0, 15), {0, 0, 0, 255});

        std::vector<np::ChannelCounter*> counters;
        counters.push_back(
            nail.AddComponent<np::ChannelCounter>(np::TexelCountRule{3, uniform(0, 1), Comparison::Above}));
        counters.push_back(
            nail.AddComponent<np::ChannelCounter>(np::TexelCountRule{pick(0, 3), uniform(0, 1), Comparison::Below}));
        counters.back()->SetMaskMesh(maskMesh);
        counters.push_back(
            nail.AddComponent<np::ChannelCounter>(np::TexelCountRule{pick(0, 2), uniform(0, 1), Comparison::Above}));
        counters.back()->SetMaskTexture(maskPicture);
        // Checked before any painting, which tells a wrong initial count from a wrong update.
        for (auto* c : counters) ASSERT_EQ(c->count(), c->CountFromScratch()) << "seed " << seed << " at start";

        auto* receiver = nail.GetComponent<np::PaintReceiver>();
        for (int step = 0; step < 25; ++step) {
            // Out of 20 values, 0 is a whole-texture fill, 1 is a direct write and the other 18
            // are strokes.
            const int action = pick(0, 19);
            if (action == 0) {
                np::PaintFill fill;
                // The range 0 to 9 has to stay within the indices that name a mode, because the
                // result is dereferenced at once.
                fill.blend.mode = *np::PaintBlendModeFromIndex(pick(0, 9));
                fill.color = {uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1)};
                fill.opacity = uniform(0, 1);
                np::FillTexture(*texture, fill);
            } else if (action == 1) {
                // Behind the facility's back: noticed by the texture's revision.
                for (int i = 0; i < 20; ++i) {
                    texture->texture()->SetPixel(pick(0, size - 1), pick(0, size - 1),
                                                 {std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255)),
                                                  std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255))});
                }
            } else {
                np::PaintStroke stroke;
                // Stroke points are drawn in the nail's local space and then moved to world space,
                // so they land around the mesh whatever its random position, rotation and scale.
                // The final 1 in the vector makes the translation apply.
                const glm::mat4 m = nail.transform().localToWorldMatrix();
                auto near = [&]() {
                    return glm::vec3(m *
                                     glm::vec4(uniform(-1.2f, 1.2f), uniform(-0.3f, 0.5f), uniform(-1.2f, 1.2f), 1));
                };
                stroke.segment = {near(), near()};
                // One stroke in four is a single dab with no length.
                if (pick(0, 3) == 0) stroke.segment.to = stroke.segment.from;
                // One in three follows on from an earlier segment, which ends exactly where this
                // one starts.
                if (pick(0, 2) == 0) stroke.previous = np::PaintSegment{near(), stroke.segment.from};
                stroke.brush.color = {uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1)};
                // Scaled with the object, so the brush keeps its proportion to the mesh.
                stroke.brush.radius = uniform(0.05f, 0.9f) * scale;
                stroke.brush.hardness = uniform(0, 1);
                stroke.brush.opacity = uniform(0.05f, 1);
                stroke.brush.blend.mode = *np::PaintBlendModeFromIndex(pick(0, 9));
                // 1 to 15 gives every non-empty combination of four channel bits; 0 would select
                // none.
                if (pick(0, 3) == 0) stroke.brush.blend.channels = static_cast<std::uint8_t>(pick(1, 15));
                if (pick(0, 4) == 0) stroke.brush.blend.SetTexture(maskPicture);
                receiver->Paint(stroke);
            }
            for (std::size_t i = 0; i < counters.size(); ++i) {
                // An ASSERT, because after one mismatch the later steps would start from a count
                // already known to be wrong.
                ASSERT_EQ(counters[i]->count(), counters[i]->CountFromScratch())
                    << "seed " << seed << " step " << step << " counter " << i << " action " << action;
            }
        }
    }
}

TEST(ChannelCounterTest, MaskMeshLimitsCountingToTheTexelsItCovers) {
    np::Engine engine;
    auto texture = np::PaintTexture::Create("Paint", 64, 64);
    np::GameObject& nail = AddPaintable(engine, "Nail", FlatQuad(), texture);
    // The stencil's open area: the left half of the texture.
    auto open = FlatQuad();
    // The positions stay those of the full quad and just the UVs shrink, so the mask must follow
    // the UV layout: u up to 0.5 is 32 of 64 columns, or 32 * 64 texels.
    open->SetUV({{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}});
    auto* masked = nail.AddComponent<np::ChannelCounter>();
    masked->SetMaskMesh(open);
    auto* whole = nail.AddComponent<np::ChannelCounter>();
    EXPECT_EQ(masked->maskTexelCount(), 32 * 64);
    EXPECT_EQ(whole->maskTexelCount(), 64 * 64);
    EXPECT_EQ(masked->texture(), texture) << "found on the receiver of its object";

    np::PaintStroke stroke;
    stroke.brush = HardBrush(0.3f);
    stroke.segment = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
    nail.GetComponent<np::PaintReceiver>()->Paint(stroke);
    // Tallies the left half by hand. An alpha over 127 is the byte form of above 0.5, the
    // condition expected of a counter made without a rule.
    int left = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) left += texture->texture()->GetPixel(x, y).a > 127 ? 1 : 0;
    EXPECT_EQ(masked->count(), left);
    EXPECT_EQ(whole->count(), CountAlphaAbove(*texture->texture(), 127));
    // The stroke runs from x = -0.5 to 0.5 and so crosses both halves, which leaves painted texels
    // outside the mask.
    EXPECT_GT(whole->count(), masked->count());

    // Painting all of it reaches exactly the mask's size: brush and mask agree on every texel.
    stroke.brush.radius = 5.0f;
    nail.GetComponent<np::PaintReceiver>()->Paint(stroke);
    EXPECT_EQ(masked->count(), masked->maskTexelCount());
    EXPECT_EQ(whole->count(), 64 * 64);
}

TEST(ChannelCounterTest, WipingMeasureCountsErasedTexelsOnTheNailOnly) {
    // The worn polish is laid on the layer's texture, the pad erases it, and a counter below
    // the threshold inside the nail's own mesh measures the wiped share.
    np::Engine engine;
    auto texture = np::PaintTexture::Create("Removable.Paint", 64, 64);
    auto nailMesh = FlatQuad(1.0f);
    nailMesh->SetUV({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}});  // the nail uses a quarter
    np::GameObject& nail = AddPaintable(engine, "Nail", nailMesh, texture);
    // The copied picture is opaque throughout, so no texel starts below 0.5 and the count begins
    // at 0.
    texture->CopyFrom(np::Texture("Worn", 8, 8, {180, 20, 60, 255}));
    auto* wiped = nail.AddComponent<np::ChannelCounter>(np::TexelCountRule{3, 0.5f, Comparison::Below});
    wiped->SetMaskMesh(nailMesh);
    EXPECT_EQ(wiped->count(), 0);
    EXPECT_EQ(wiped->maskTexelCount(), 32 * 32);

    np::PaintBrush eraser = HardBrush(0.15f);
    eraser.blend.mode = np::PaintBlendMode::Erase;
    auto& pad = AddBrushTool(engine, eraser);
    // One wipe takes two frames, one at each end, so that the engine sees the pad at both
    // positions and the erasing can span the path between them.
    pad.transform().SetPosition({-0.3f, 0, 0});
    engine.Frame(1.0 / 60.0);
    pad.transform().SetPosition({0.3f, 0, 0});
    engine.Frame(1.0 / 60.0);
    const int afterOneWipe = wiped->count();
    EXPECT_GT(afterOneWipe, 0);
    // A single pass must leave part of the nail unwiped; otherwise the full count at the end would
    // prove nothing about the later passes.
    EXPECT_LT(afterOneWipe, wiped->maskTexelCount());
    EXPECT_EQ(afterOneWipe, wiped->CountFromScratch());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const np::Rgba8 t = texture->texture()->GetPixel(x, y);
            EXPECT_EQ(t.r, 180) << "erasing keeps the colour";
            // The nail's UVs reach 0.5 in u and v, yet its texels are x < 32 and y >= 32: pixel
            // rows run from the top, where v is 1.
            if (x >= 32 || y < 32) {
                EXPECT_EQ(t.a, 255) << "outside the nail nothing is wiped " << x << "," << y;
            }
        }
    }
    // Wipe back and forth over everything.
    for (float z = -0.5f; z <= 0.5f; z += 0.1f) {
        // Rows with negative z are wiped left to right and the others right to left; between rows
        // the pad also crosses back to its starting side.
        pad.transform().SetPosition({z < 0 ? -0.6f : 0.6f, 0, z});
        engine.Frame(1.0 / 60.0);
        pad.transform().SetPosition({z < 0 ? 0.6f : -0.6f, 0, z});
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_EQ(wiped->count(), wiped->maskTexelCount());
}

TEST(ChannelCounterTest, MisfitMaskIsReportedAndCountsNothing) {
    // Has to be alive before AddCounter runs, or the error line would not be recorded.
    np::LogCapture log;
    auto texture = np::PaintTexture::Create("Paint", 16, 16);
    auto mask = std::make_shared<std::vector<std::uint8_t>>(10, 1);
    // A 16 by 16 texture needs 256 mask entries. With 10 the call yields null and registers
    // nothing, so the caller has to check the result.
    EXPECT_EQ(texture->AddCounter({}, mask), nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "mask has 10 entries for 256 texels"));
    EXPECT_EQ(texture->counterCount(), 0);
}

TEST(ChannelCounterTest, CounterWithoutATextureCountsNothingUntilItHasOne) {
    np::Engine engine;
    np::GameObject& layer = engine.CreateObject("Layer");
    auto* counter = layer.AddComponent<np::ChannelCounter>();
    EXPECT_EQ(counter->count(), 0);
    EXPECT_EQ(counter->texture(), nullptr);
    // Filled with opaque black, so all 8 * 8 = 64 texels pass an alpha rule of above 0.5; the
    // opposite rule set below then brings the count to 0.
    auto texture = np::PaintTexture::Create("Paint", 8, 8, {0, 0, 0, 255});
    counter->SetTexture(texture);
    EXPECT_EQ(counter->count(), 64);
    counter->SetRule({3, 0.5f, Comparison::Below});
    EXPECT_EQ(counter->count(), 0);
    EXPECT_EQ(texture->counterCount(), 1) << "a rule change replaces the counter";

    engine.Destroy(counter);
    engine.Frame(1.0 / 60.0);
    // Read after a frame has run, as the test does not demand removal at the moment of Destroy.
    // The test's own pointer keeps the texture alive for this check.
    EXPECT_EQ(texture->counterCount(), 0) << "a destroyed counter stops being kept";
}

}  // namespace
