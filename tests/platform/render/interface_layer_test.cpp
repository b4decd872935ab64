// The interface's kept picture: frames after the first draw again only where quads changed,
// and every frame looks as if the whole interface had been drawn over the scene.
#include <gtest/gtest.h>

#include "platform/render/draw_list_2d.h"
#include "render_test_scene.h"

namespace {

using namespace render_test;

// Differs in all three channels, so a spot that shows the bare scene cannot pass for a quad's
// colour.
const np::Color kSky{0.1f, 0.2f, 0.7f, 1.0f};

// Lists the corners in order around the rectangle, starting at (x0, y0) and going to (x0, y1)
// first.
np::Quad2D Box(float x0, float y0, float x1, float y1, np::Color color) {
    np::Quad2D q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x0, y1};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x1, y0};
    q.color = color;
    return q;
}

// Renders a plain sky with one interface list over it. Tests call Frame several times in a row, so
// what an earlier frame left behind can affect the next one.
class InterfaceLayerTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked before
        // the camera is added.
        if (IsSkipped()) return;
        AddCamera({0, 0, -5}, {0, 0, 0}, kSky);
    }
    void TearDown() override {
        // Taken off the renderer before the fixture destroys the list.
        if (!IsSkipped()) renderer().RemoveOverlay(hud);
    }
    // Refills the same list with the given quads, in drawing order, and returns the rendered
    // picture.
    std::shared_ptr<np::Texture> Frame(const std::vector<np::Quad2D>& quads) {
        hud.Clear();
        for (const np::Quad2D& q : quads) hud.Add(q);
        renderer().AddOverlay(hud);
        return Render();
    }
    np::DrawList2D hud;
};

TEST_F(InterfaceLayerTest, EachFrameShowsTheWholeInterfaceThoughOnlyChangesAreDrawnAgain) {
    const np::Quad2D panel = Box(0, 0, 540, 200, {1, 1, 1, 1});
    const np::Quad2D shade = Box(0, 0, 100, 100, {0, 0, 0, 0.5f});
    const np::Quad2D ring = Box(400, 860, 460, 920, {1, 0, 0, 1});
    const np::Quad2D badge = Box(40, 600, 80, 640, {0, 1, 0, 1});
    // Only fills the kept picture. The steps below are judged on how they change it.
    Frame({panel, shade, ring, badge});

    struct Step {
        const char* what;
        std::vector<np::Quad2D> quads;
        // Points and the colour each must show.
        std::vector<std::pair<glm::vec2, np::Color>> expect;
    };
    np::Quad2D greenRing = ring;
    greenRing.color = {0, 1, 0, 1};
    np::Quad2D movedBadge = Box(300, 600, 340, 640, {0, 1, 0, 1});
    // The order matters, as each step starts from the picture the one before it left. After the
    // badge moves, its old place at (60, 620) must show sky again. Taking away the half-black
    // shade must turn the grey at (50, 50) back to white.
    const std::vector<Step> steps = {
        {"nothing changes", {panel, shade, ring, badge},
         {{{150, 150}, {1, 1, 1, 1}}, {{50, 50}, {0.5f, 0.5f, 0.5f, 1}}, {{430, 890}, {1, 0, 0, 1}}, {{60, 620}, {0, 1, 0, 1}}}},
        {"two changes far apart", {panel, shade, greenRing, movedBadge},
         {{{430, 890}, {0, 1, 0, 1}}, {{320, 620}, {0, 1, 0, 1}}, {{60, 620}, kSky}, {{150, 150}, {1, 1, 1, 1}},
          {{50, 50}, {0.5f, 0.5f, 0.5f, 1}}}},
        {"a quad taken away", {panel, greenRing, movedBadge},
         {{{50, 50}, {1, 1, 1, 1}}, {{430, 890}, {0, 1, 0, 1}}, {{320, 620}, {0, 1, 0, 1}}}},
        {"everything gone", {}, {{{150, 150}, kSky}, {{430, 890}, kSky}, {{320, 620}, kSky}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const auto shot = Frame(step.quads);
        for (const auto& [at, color] : step.expect) {
            EXPECT_TRUE(Near(At(*shot, at.x, at.y), color, 3)) << at.x << "," << at.y << " " << Describe(At(*shot, at.x, at.y));
        }
    }
}

TEST_F(InterfaceLayerTest, HalfSeeThroughQuadsBlendOverTheSceneAsIfDrawnStraightOnIt) {
    // Two see-through quads over each other: the kept picture holds them premultiplied, so
    // laid over the sky they give what blending each over the sky in turn gives.
    const auto shot = Frame({Box(100, 100, 300, 300, {1, 0, 0, 0.5f}), Box(200, 200, 400, 400, {0, 0, 1, 0.5f})});
    // Red over sky gives (0.55, 0.1, 0.35). Blue over that gives (0.275, 0.05, 0.675) where the
    // two quads overlap.
    const np::Color overSky{kSky.r * 0.5f + 0.5f, kSky.g * 0.5f, kSky.b * 0.5f, 1};
    const np::Color both{overSky.r * 0.5f, overSky.g * 0.5f, overSky.b * 0.5f + 0.5f, 1};
    EXPECT_TRUE(Near(At(*shot, 150, 150), overSky, 3)) << Describe(At(*shot, 150, 150));
    EXPECT_TRUE(Near(At(*shot, 250, 250), both, 3)) << Describe(At(*shot, 250, 250));
    // A point outside both quads, where the empty part of the interface must leave the sky
    // unchanged.
    EXPECT_TRUE(Near(At(*shot, 50, 50), kSky, 3));
}

}  // namespace
