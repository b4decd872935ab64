// Where the interface's quads changed from one frame to the next, and where they cover the
// window: what the renderer draws again and where it lays the kept interface picture.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/overlay_changes.h"
#include "platform/render/texture.h"

namespace {

constexpr glm::ivec2 kScreen{540, 960};
constexpr int kTile = np::OverlayChanges::kTile;

np::Quad2D Box(float x, float y, float w, float h) {
    np::Quad2D q;
    q.corners[0] = {x, y};
    q.corners[1] = {x, y + h};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x + w, y};
    return q;
}

bool Inside(const glm::ivec4& r, glm::ivec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }

bool AnyCovers(const std::vector<glm::ivec4>& rects, glm::ivec2 p) {
    for (const glm::ivec4& r : rects) {
        if (Inside(r, p)) return true;
    }
    return false;
}

int Area(const std::vector<glm::ivec4>& rects) {
    int a = 0;
    for (const glm::ivec4& r : rects) a += r.z * r.w;
    return a;
}

class OverlayChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = std::make_shared<np::Texture>("ui/test", 8, 8);
        ring = Box(400, 880, 60, 60);
        ring.texture = picture;
        list.Add(Box(0, 0, 540, 200));  // the palette panel along the bottom
        list.Add(ring);                 // a progress ring at the top
        changes.Update({&list}, kScreen);
    }
    void Again() {
        list.Clear();
        list.Add(Box(0, 0, 540, 200));
        list.Add(ring);
        changes.Update({&list}, kScreen);
    }

    np::DrawList2D list;
    np::Quad2D ring;
    std::shared_ptr<np::Texture> picture;
    np::OverlayChanges changes;
};

TEST_F(OverlayChangesTest, TheFirstFrameChangesEverythingAndCoverageFollowsTheQuads) {
    EXPECT_EQ(Area(changes.changed()), kScreen.x * kScreen.y);
    EXPECT_TRUE(AnyCovers(changes.covered(), {270, 100}));
    EXPECT_TRUE(AnyCovers(changes.covered(), {430, 910}));
    EXPECT_FALSE(AnyCovers(changes.covered(), {270, 500})) << "the middle of the window has no interface";
    // Whole tiles, and no more of them than the two quads touch.
    EXPECT_LE(Area(changes.covered()), 540 * (7 * kTile) + 4 * kTile * 4 * kTile);
}

TEST_F(OverlayChangesTest, OnlyWhatChangedIsDrawnAgain) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool ringRedrawn;
        bool panelRedrawn;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false, false},
        {"the ring's colour", [&] { ring.color = {1, 0, 0, 1}; }, true, false},
        {"the ring's picture is repainted", [&] { picture->SetPixel(1, 1, {9, 9, 9, 255}); }, true, false},
        {"the ring moves", [&] { ring.corners[0].x += 1.0f; }, true, false},
        {"the ring is clipped", [&] { ring.clip = {400, 880, 30, 60}; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Again();
        EXPECT_EQ(AnyCovers(changes.changed(), {430, 910}), c.ringRedrawn);
        EXPECT_EQ(AnyCovers(changes.changed(), {270, 100}), c.panelRedrawn);
        EXPECT_FALSE(AnyCovers(changes.changed(), {270, 500}));
        Again();  // and the frame after, nothing
        EXPECT_TRUE(changes.changed().empty());
    }
}

TEST_F(OverlayChangesTest, AQuadThatMovesAwayChangesWhereItWasAndWhereItIsNow) {
    ring = Box(20, 500, 60, 60);
    Again();
    EXPECT_TRUE(AnyCovers(changes.changed(), {430, 910})) << "where it was: now empty";
    EXPECT_TRUE(AnyCovers(changes.changed(), {50, 530})) << "where it is now";
    EXPECT_FALSE(AnyCovers(changes.covered(), {430, 910}));
    // A quad taken away changes its place too, and a new window size changes everything.
    list.Clear();
    list.Add(Box(0, 0, 540, 200));
    changes.Update({&list}, kScreen);
    EXPECT_TRUE(AnyCovers(changes.changed(), {50, 530}));
    changes.Update({&list}, {600, 960});
    EXPECT_EQ(Area(changes.changed()), 600 * 960);
}

TEST_F(OverlayChangesTest, ManyScatteredChangesBecomeOneRectangleRoundThem) {
    list.Clear();
    for (int i = 0; i < 30; ++i) list.Add(Box(static_cast<float>(i % 6) * 96.0f, static_cast<float>(i / 6) * 180.0f, 8, 8));
    changes.Update({&list}, kScreen);
    list.Clear();
    for (int i = 0; i < 30; ++i) {
        np::Quad2D q = Box(static_cast<float>(i % 6) * 96.0f, static_cast<float>(i / 6) * 180.0f, 8, 8);
        q.color = {0.5f, 0.5f, 0.5f, 1};
        list.Add(q);
    }
    changes.Update({&list}, kScreen);
    // Thirty separate little changes (three tiles apart) would be thirty passes over the HUD.
    ASSERT_EQ(changes.changed().size(), 1u);
    EXPECT_TRUE(Inside(changes.changed()[0], {0, 0}));
    EXPECT_TRUE(Inside(changes.changed()[0], {5 * 96 + 4, 4 * 180 + 4}));
}

}  // namespace
