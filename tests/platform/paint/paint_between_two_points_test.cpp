/*
 * Drives a brush tool through whole engine frames and checks what ends up on a nail's paint
 * texture. The fixture sets up an engine, a flat nail with a paint receiver, and a tool whose tip
 * is its own transform; a test moves the tip, runs a frame and reads the texels back. The tool
 * carries the last tip position from frame to frame, so successive frames join into one stroke
 * until something breaks it. Tests that want separate strokes on one texture therefore break the
 * stroke between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "paint_test_scene.h"
#include "platform/log/log.h"
#include "platform/paint/channel_counter.h"

namespace {

using namespace np::testing;

constexpr int kSize = 64;

// Members are initialised in declaration order, and the order matters: the nail needs both the
// engine and the texture, and the tool needs the engine. GoogleTest builds a new fixture for each
// test, so no paint or stroke carries over from one test to the next.
class PaintBetweenTwoPointsTest : public ::testing::Test {
protected:
    np::Engine engine;
    std::shared_ptr<np::PaintTexture> texture = np::PaintTexture::Create("Nail.Paint", kSize, kSize);
    np::GameObject& nail = AddPaintable(engine, "Nail", FlatQuad(), texture);
    np::PaintBetweenTwoPoints& tool = AddBrushTool(engine, HardBrush(0.1f));

    // Dereferences the lookup unchecked, so it relies on the brush sitting on the same object as
    // the tool.
    np::PaintSphere& sphere() { return *tool.gameObject().GetComponent<np::PaintSphere>(); }
    // One frame with the tip at `p`.
    void FrameAt(const glm::vec3& p) {
        tool.transform().SetPosition(p);
        engine.Frame(1.0 / 60.0);
    }
    std::vector<std::uint8_t> Pixels() const { return texture->texture()->pixels(); }
    int Painted() const { return CountAlphaAbove(*texture->texture(), 0); }
    // Texels whose centre is within `radius` of one of the pieces (a polyline, or a point for a
    // piece of one) have `alpha`; the others none. Texels right on the rim may go either way.
    void ExpectPaintedAlong(const std::vector<std::vector<glm::vec3>>& pieces, float radius, const char* what,
                            int alpha = 255) {
        for (int row = 0; row < kSize; ++row) {
            for (int col = 0; col < kSize; ++col) {
                // Starts at the largest float, so a texel near no piece counts as far away and
                // must be clear.
                float d = std::numeric_limits<float>::max();
                const glm::vec3 c = QuadTexelCentre(col, row, kSize, kSize);
                for (const auto& path : pieces) {
                    if (path.size() == 1) d = std::min(d, glm::length(c - path[0]));
                    // Written as i + 1 < size because size() - 1 would wrap round on an empty
                    // path. A one-point path skips this loop and is measured by the line above.
                    for (std::size_t i = 0; i + 1 < path.size(); ++i)
                        d = std::min(d, DistanceToSegment(c, path[i], path[i + 1]));
                }
                const int got = texture->texture()->GetPixel(col, row).a;
                // Rounding can put a centre lying on the rim on either side, so a band of 1e-4
                // around the radius is left unchecked.
                if (d < radius - 1e-4f) {
                    EXPECT_EQ(got, alpha) << what << ": gap at texel " << col << "," << row;
                } else if (d > radius + 1e-4f) {
                    EXPECT_EQ(got, 0) << what << ": stray paint at texel " << col << "," << row;
                }
            }
        }
    }
};

TEST_F(PaintBetweenTwoPointsTest, ReceiverShowsItsTextureAsThePaintLayer) {
    EXPECT_EQ(nail.GetComponent<np::MeshRenderer>()->sharedMaterial()->paintLayer, texture->texture());
}

TEST_F(PaintBetweenTwoPointsTest, FastStrokeCoveringManyRadiiPerFrameLeavesNoGaps) {
    // The first leg is about 1.14 long, over eleven times the 0.1 radius, so separate dabs at the
    // tip positions would leave wide gaps.
    const std::vector<glm::vec3> path = {{-0.9f, 0, 0.2f}, {0.0f, 0, -0.5f}, {0.9f, 0, 0.6f}, {-0.7f, 0, 0.7f}};
    for (const glm::vec3& p : path) FrameAt(p);
    ExpectPaintedAlong({path}, 0.1f, "fast stroke");
}

TEST_F(PaintBetweenTwoPointsTest, DabAtTheStartThenNothingMoreWhileHeldStill) {
    sphere().opacity = 0.5f;
    FrameAt({0.2f, 0, 0.1f});
    EXPECT_TRUE(tool.lastStep().painted);
    // Half of 255 is 127.5, which is stored as 128.
    ExpectPaintedAlong({{{0.2f, 0, 0.1f}}}, 0.1f, "first dab at half opacity", 128);
    const std::vector<std::uint8_t> afterDab = Pixels();
    // Added after the dab, so it has to count the paint already there and not just later changes.
    auto* counter = nail.AddComponent<np::ChannelCounter>(np::TexelCountRule{3, 0.3f});
    const int countAfterDab = counter->count();
    EXPECT_GT(countAfterDab, 0);

    for (int i = 0; i < 20; ++i) FrameAt({0.2f, 0, 0.1f});
    EXPECT_FALSE(tool.lastStep().painted);
    EXPECT_EQ(Pixels(), afterDab) << "holding still adds nothing";
    EXPECT_EQ(counter->count(), countAfterDab);

    // Lifting and touching down again is a new stroke: it paints again where it lands.
    tool.SetEnabled(false);
    engine.Frame(1.0 / 60.0);
    tool.SetEnabled(true);
    FrameAt({0.2f, 0, 0.1f});
    // Texel 38,28 has its centre near (0.203, 0.109) on a quad reaching from -1 to 1, well inside
    // the dab. A second half-strength coat gives 0.5 + 0.5 * 0.5 = 0.75, about 191, hence the
    // bounds of 128 and 255.
    const int twice = texture->texture()->GetPixel(kSize / 2 + 6, kSize / 2 - 4).a;
    EXPECT_GT(twice, 128);
    EXPECT_LT(twice, 255);
}

TEST_F(PaintBetweenTwoPointsTest, SlowStrokeGivesTheSameTexelsAsOneSweep) {
    // A soft, translucent brush dragged in 50 small steps must not build up where the pieces
    // meet: the result matches the same path painted in one piece.
    sphere().opacity = 0.6f;
    sphere().hardness = 0.0f;
    sphere().radius = 0.3f;
    const glm::vec3 from{-0.6f, 0, -0.2f}, to{0.7f, 0, 0.3f};
    // Each step is about 0.028 long against a radius of 0.3, so many pieces overlap on every texel
    // near the path. Laying each on at the full 0.6 would soon build up towards opaque.
    for (int i = 0; i <= 50; ++i) FrameAt(from + (to - from) * (i / 50.0f));
    const std::vector<std::uint8_t> slow = Pixels();

    texture->Clear({});
    // Without this the next frame would draw a line back from the end of the slow stroke.
    tool.BreakStroke();
    FrameAt(from);
    FrameAt(to);
    const std::vector<std::uint8_t> sweep = Pixels();
    int worst = 0;
    for (std::size_t i = 0; i < slow.size(); ++i) worst = std::max(worst, std::abs(slow[i] - sweep[i]));
    // Many small pieces round to bytes many times, the sweep only a few, so a small difference is
    // allowed.
    EXPECT_LE(worst, 4) << "pieces of one stroke join without beads";
    // Two blank textures would also match, so this makes sure that real paint was compared.
    EXPECT_GT(CountAlphaAbove(*texture->texture(), 100), 100);
}

TEST_F(PaintBetweenTwoPointsTest, TipWithNoPositionOrFarJumpStartsANewStrokeInsteadOfALine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        glm::vec3 between;
    };
    // The last case is finite, but its square, 1e60, overflows a float, so a check for infinite
    // coordinates alone would not catch it.
    const Case cases[] = {
        {"not a number", {nan, 0, 0}},
        {"infinite", {inf, 0, -inf}},
        {"far beyond any finger's reach", {1e30f, 0, 0}},
    };
    for (const Case& c : cases) {
        texture->Clear({});
        tool.BreakStroke();
        FrameAt({-0.5f, 0, 0});
        FrameAt(c.between);
        EXPECT_EQ(tool.lastStep().texelsChanged, 0) << c.what;
        FrameAt({0.5f, 0, 0});
        // Two one-point pieces: a line joining the dabs would show up as stray paint between them.
        ExpectPaintedAlong({{{-0.5f, 0, 0}}, {{0.5f, 0, 0}}}, 0.1f, c.what);
    }
}

TEST_F(PaintBetweenTwoPointsTest, StrokesOffTheNailPaintNothing) {
    const std::vector<std::vector<glm::vec3>> paths = {
        {{-0.5f, 0.4f, 0}, {0.5f, 0.4f, 0}},  // above it
        {{1.5f, 0, -1}, {1.5f, 0, 1}},        // beside it
        {{-3, 0, 3}, {3, 0, 3}, {3, 0, -3}},  // round it
    };
    for (const auto& path : paths) {
        // Keeps the first point of a path from being joined to the last point of the one before.
        tool.BreakStroke();
        for (const glm::vec3& p : path) FrameAt(p);
    }
    EXPECT_EQ(Painted(), 0);
}

TEST_F(PaintBetweenTwoPointsTest, DisabledOrHiddenReceiversTakeNoPaintWhileOthersDo) {
    auto otherTexture = np::PaintTexture::Create("Other.Paint", kSize, kSize);
    np::GameObject& other = AddPaintable(engine, "Other", FlatQuad(), otherTexture);
    auto* receiver = nail.GetComponent<np::PaintReceiver>();

    receiver->SetEnabled(false);
    FrameAt({0, 0, 0});
    FrameAt({0.5f, 0, 0});
    EXPECT_EQ(Painted(), 0) << "disabled receiver";
    // Shows that the brush did reach this place, so the empty nail is due to its receiver being
    // disabled.
    EXPECT_GT(CountAlphaAbove(*otherTexture->texture(), 0), 0) << "the enabled one at the same place is painted";

    receiver->SetEnabled(true);
    nail.SetActive(false);
    FrameAt({-0.5f, 0, 0});
    EXPECT_EQ(Painted(), 0) << "receiver on an inactive object";

    nail.SetActive(true);
    // The tip moves as well, because a tip held still with an unchanged brush adds nothing.
    FrameAt({-0.5f, 0, 0.5f});
    EXPECT_GT(Painted(), 0) << "painting resumes once it is back";
    (void)other;
}

TEST_F(PaintBetweenTwoPointsTest, LayerMaskChoosesWhichReceiversArePainted) {
    nail.SetLayer(5);
    // All layers but 5, the nail's own; below, the mask is turned round to hold that bit alone.
    tool.layerMask = ~(1u << 5);
    FrameAt({0, 0, 0});
    EXPECT_EQ(Painted(), 0);
    tool.layerMask = 1u << 5;
    FrameAt({0.3f, 0, 0});
    EXPECT_GT(Painted(), 0);
}

TEST_F(PaintBetweenTwoPointsTest, SwappedBlendTextureIsPaintedEvenWhileHeldStill) {
    FrameAt({0, 0, 0});
    EXPECT_EQ(texture->texture()->GetPixel(kSize / 2, kSize / 2), (np::Rgba8{255, 0, 0, 255}));
    // The brush colour tints the texture. Left red, it would multiply the blue polish to black.
    sphere().color = np::Color::White();
    sphere().SetBlendTexture(std::make_shared<np::Texture>("Polish.Blue", 4, 4, np::Rgba8{0, 0, 255, 255}));
    FrameAt({0, 0, 0});
    EXPECT_EQ(texture->texture()->GetPixel(kSize / 2, kSize / 2), (np::Rgba8{0, 0, 255, 255}));
}

TEST_F(PaintBetweenTwoPointsTest, PaintsWhereUpdateMovedTheTipThisFrame) {
    class Mover : public np::Component {
    public:
        glm::vec3 target{0.0f};

    protected:
        void Update() override { transform().SetPosition(target); }
    };
    // The tip is set to -0.8 before the frame and moved to 0.8 by Update within it. A tool that
    // read its position before this Update would dab at the wrong end.
    auto* mover = tool.gameObject().AddComponent<Mover>();
    tool.transform().SetPosition({-0.8f, 0, 0});
    mover->target = {0.8f, 0, 0.8f};
    engine.Frame(1.0 / 60.0);
    ExpectPaintedAlong({{{0.8f, 0, 0.8f}}}, 0.1f, "dab where the tip is after Update");
}

TEST_F(PaintBetweenTwoPointsTest, ToolWithoutABrushSaysSoAndPaintsNothing) {
    tool.SetEnabled(false);  // the fixture's tool
    np::LogCapture log;
    np::GameObject& bare = engine.CreateObject("BareTip");
    auto* bareTool = bare.AddComponent<np::PaintBetweenTwoPoints>();
    bare.transform().SetPosition({0, 0, 0});
    engine.Frame(1.0 / 60.0);
    // The second frame is what would expose a warning repeated every frame.
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(bareTool->lastStep().painted);
    EXPECT_TRUE(log.Contains(np::LogLevel::Warning, "\"BareTip\": no PaintSphere"));
    int warnings = 0;
    for (const auto& line : log.lines()) warnings += line.text.find("no PaintSphere") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1) << "reported once, not every frame";
    EXPECT_EQ(Painted(), 0);
}

TEST_F(PaintBetweenTwoPointsTest, FirstReceiverIsFoundOnAnObjectOrItsChildren) {
    np::GameObject& layer = engine.CreateObject("Layer");
    nail.transform().SetParent(&layer.transform());
    EXPECT_EQ(np::PaintReceiver::FindFirst(layer), nail.GetComponent<np::PaintReceiver>());
    EXPECT_TRUE(np::PaintReceiver::IsPaintable(nail));
    // The check looks at the object itself, whereas FindFirst also goes down to children.
    // FindFirst passes over inactive objects unless its second argument is true.
    EXPECT_FALSE(np::PaintReceiver::IsPaintable(layer));
    nail.SetActive(false);
    EXPECT_EQ(np::PaintReceiver::FindFirst(layer), nullptr);
    EXPECT_EQ(np::PaintReceiver::FindFirst(layer, true), nail.GetComponent<np::PaintReceiver>());
}

}  // namespace
