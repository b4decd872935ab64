/*
 * Checks where rectangles end up on the screen by comparing their world corners with positions
 * worked out by hand. Tests set anchors, pivot, position and size and read the corners straight
 * away, and several read them again after a frame, since the on-demand answer and the layout pass
 * must agree. Others write through the underlying transform or through tweens and check that the
 * anchored position follows. World units are screen pixels, while sizes are in canvas units
 * multiplied by the canvas factor; at 540 x 960 that factor is 1, so the two coincide.
 */
#include <array>
#include <string>
#include <vector>

#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/ui_test_scene.h"

namespace {

using np::RectTransform;
using np::testing::UiTest;

void ExpectCorners(const RectTransform& rect, glm::vec2 bottomLeft, glm::vec2 topRight, float tolerance = 1e-3f) {
    // Two expected points describe all four corners, so this suits rectangles whose sides run
    // along the axes, not rotated ones.
    const std::array<glm::vec3, 4> c = rect.GetWorldCorners();
    EXPECT_NEAR(c[0].x, bottomLeft.x, tolerance);
    EXPECT_NEAR(c[0].y, bottomLeft.y, tolerance);
    EXPECT_NEAR(c[1].x, bottomLeft.x, tolerance);  // top left
    EXPECT_NEAR(c[1].y, topRight.y, tolerance);
    EXPECT_NEAR(c[2].x, topRight.x, tolerance);
    EXPECT_NEAR(c[2].y, topRight.y, tolerance);
    EXPECT_NEAR(c[3].x, topRight.x, tolerance);  // bottom right
    EXPECT_NEAR(c[3].y, bottomLeft.y, tolerance);
}

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, AnchorsPivotAndSizePlaceTheCornersOnTheScreen) {
    struct Case {
        std::string name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 bottomLeft, topRight;  // at 540x960; a 1080x1920 screen doubles them
    };
    // A size is the anchor span plus sizeDelta, and the pivot sits at the anchor plus the
    // position. For the left column the span is 0 x 960, so the size is 90 x 860; its pivot is at
    // (0, 480), which gives y 50 to 910.
    const std::vector<Case> cases = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455}, {320, 505}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}, {250, 415}, {350, 465}},
        {"bottom left by its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top right by its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {450, 910}, {530, 950}},
        {"pivot off the anchor", {0, 1}, {0, 1}, {0.5f, 0.5f}, {60, -60}, {100, 100}, {10, 850}, {110, 950}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {520, 940}},
        {"stretched with a corner pivot", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {5, 5}, {535, 955}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 840}, {540, 960}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {90, -100}, {0, 50}, {90, 910}},
    };
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SetScreen(screen.x, screen.y);
        // Doubling both sides keeps the screen's shape, so the canvas factor doubles too and the
        // corners scale by k.
        const float k = static_cast<float>(screen.x) / 540.0f;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            np::Canvas& canvas = MakeCanvas();
            RectTransform& rect =
                MakeRect(c.name, canvas.rectTransform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
            ExpectCorners(rect, c.bottomLeft * k, c.topRight * k);
            // The layout pass agrees with the answer computed on demand.
            Frame();
            ExpectCorners(rect, c.bottomLeft * k, c.topRight * k);
            // Width is in canvas units, so it is not multiplied by k.
            EXPECT_FLOAT_EQ(rect.width(), c.topRight.x - c.bottomLeft.x);
            // Removes this case's canvas with the rectangle in it, so that later cases start
            // without them.
            engine.Destroy(&canvas.gameObject());
        }
    }
}

TEST_F(RectLayoutTest, OtherScreenShapesBlendWidthAndHeightAndKeepEdgesPinned) {
    SetScreen(720, 960);  // wider than 9:16
    np::Canvas& canvas = MakeCanvas();
    const float scale = canvas.scaleFactor();
    EXPECT_NEAR(scale, std::sqrt(720.0f / 540.0f), 1e-4f);  // half way between 4/3 and 1, in logs
    RectTransform& corner = MakeRect("Corner", canvas.rectTransform(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    // One hundred units are about 115.5 pixels here, so the box runs from x 604.5 to the right
    // edge.
    ExpectCorners(corner, {720 - 100 * scale, 0}, {720, 100 * scale}, 1e-2f);
    RectTransform& full = MakeRect("Full", canvas.rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectCorners(full, {0, 0}, {720, 960}, 1e-2f);

    // The new setting is seen without a frame in between: the factor becomes 4/3, and the full
    // rectangle measures 720 / (4/3) = 540 units.
    canvas.matchWidthOrHeight = 0.0f;  // match the width: 540 units across
    EXPECT_NEAR(canvas.scaleFactor(), 720.0f / 540.0f, 1e-4f);
    EXPECT_NEAR(full.width(), 540.0f, 1e-3f);
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentsMovesAndSizes) {
    np::Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeBox("Panel", canvas.rectTransform(), {0, 0}, {200, 100});
    RectTransform& fill = MakeRect("Fill", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    RectTransform& badge = MakeRect("Badge", panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // The panel spans (170, 430) to (370, 530). The fill stays 5 units inside its edges, and the
    // badge is centred on its top-right corner.
    ExpectCorners(fill, {175, 435}, {365, 525});
    ExpectCorners(badge, {360, 520}, {380, 540});

    // The panel's box becomes (20, 630) to (320, 730), and the children must follow before a frame
    // has run, although nothing was set on them.
    panel.SetAnchoredPosition({-100, 200});
    panel.SetSizeDelta({300, 100});
    ExpectCorners(fill, {25 + 0, 635}, {315, 725});
    ExpectCorners(badge, {310, 720}, {330, 740});
    Frame();
    ExpectCorners(badge, {310, 720}, {330, 740});
}

TEST_F(RectLayoutTest, MovesMadeThroughTheTransformBecomeTheAnchoredPosition) {
    np::Canvas& canvas = MakeCanvas();
    // Anchored at the canvas origin with a factor of 1, so anchored and world positions are the
    // same numbers.
    RectTransform& coin = MakeRect("Coin", canvas.rectTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {40, 40});
    // A world-space move (world space is the screen): a coin flying to the counter.
    coin.transform().SetPosition({300, 600, 0});
    EXPECT_NEAR(coin.anchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(coin.anchoredPosition().y, 600.0f, 1e-3f);
    // Layout must take over the moved position rather than put back the old one.
    Frame();
    EXPECT_NEAR(coin.position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(coin.anchoredPosition().y, 600.0f, 1e-3f);

    // A setting made afterwards keeps the moved position and applies on top of it.
    coin.transform().SetPosition({100, 100, 0});
    // Growing about the centred pivot at (100, 100) gives 60 to 140 on both axes.
    coin.SetSizeDelta({80, 80});
    ExpectCorners(coin, {60, 60}, {140, 140});
    // A later anchored position wins over the earlier move.
    coin.transform().SetPosition({400, 400, 0});
    coin.SetAnchoredPosition({20, 30});
    Frame();
    EXPECT_NEAR(coin.position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(coin.position().y, 30.0f, 1e-3f);

    // A world-position tween on the element's transform moves the rectangle.
    tweener.Move(coin.transform(), {270, 480, 0}, 0.5f).SetEase(np::Ease::Linear);
    // These frames cover the tween's half second, and the anchored position must have followed the
    // world-space writes.
    Frames(30);
    EXPECT_NEAR(coin.worldCenter().x, 270.0f, 1e-2f);
    EXPECT_NEAR(coin.anchoredPosition().y, 480.0f, 1e-2f);
}

TEST_F(RectLayoutTest, ScaleAndRotationComeFromTheTransform) {
    np::Canvas& canvas = MakeCanvas();
    RectTransform& card = MakeBox("Card", canvas.rectTransform(), {0, 0}, {100, 50});
    // Scaling works about the pivot, here the centre (270, 480), so the 100 x 50 card covers 200 x
    // 100.
    card.SetLocalScale({2, 2, 1});
    ExpectCorners(card, {170, 430}, {370, 530});
    // The scale goes back to 1 so that the corners below reflect the rotation alone.
    card.SetLocalScale({1, 1, 1});
    card.transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn anticlockwise: the bottom-left corner goes to the bottom right.
    const std::array<glm::vec3, 4> c = card.GetWorldCorners();
    // Relative to the centre, (x, y) becomes (-y, x): the corner at (-50, -25) turns to (25, -50),
    // which is (295, 430) on the screen.
    EXPECT_NEAR(c[0].x, 295.0f, 1e-3f);
    EXPECT_NEAR(c[0].y, 430.0f, 1e-3f);
    EXPECT_NEAR(c[2].x, 245.0f, 1e-3f);
    EXPECT_NEAR(c[2].y, 530.0f, 1e-3f);
}

TEST_F(RectLayoutTest, SizeStretchAndPositionCopyHelpers) {
    np::Canvas& canvas = MakeCanvas();
    RectTransform& left = MakeRect("Left", canvas.rectTransform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    RectTransform& button = MakeRect("Button", left, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {100, 60});
    RectTransform& other = MakeBox("Other", canvas.rectTransform(), {100, 300}, {80, 80});

    // The two have different parents, so it is the world position that must match, not the
    // anchored one. The left half is 270 wide, so its middle is x 135, and the button's pivot sits
    // 40 above the bottom.
    other.CopyPositionFrom(button);
    EXPECT_NEAR(other.position().x, button.position().x, 1e-3f);
    EXPECT_NEAR(other.position().y, button.position().y, 1e-3f);
    EXPECT_NEAR(other.position().x, 135.0f, 1e-3f);
    EXPECT_NEAR(other.position().y, 40.0f, 1e-3f);

    // SetSize keeps stretch anchors: the span of the parent plus the difference.
    left.SetSize({200, 960});
    // The anchors span 270 units, so a width of 200 takes a size difference of -70.
    EXPECT_FLOAT_EQ(left.width(), 200.0f);
    EXPECT_EQ(left.anchorMax(), glm::vec2(0.5f, 1.0f));
    // Stretch insets evenly whatever the pivot.
    button.Stretch(10.0f);
    // The parent now measures 200 x 960, and the button's old offset, size and bottom pivot must
    // leave no trace.
    ExpectCorners(button, {10, 10}, {190, 950});
}

TEST_F(RectLayoutTest, TemplatesSpawnedUnderAContainerLayOutInsideIt) {
    np::Canvas& canvas = MakeCanvas();
    // The list covers x 20 to 520 and y 100 to 220, so its left middle, where the items are
    // anchored, is (20, 160).
    RectTransform& list = MakeRect("List", canvas.rectTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-40, 120});
    const np::ObjectTemplate* swatch = engine.templates().Register("Swatch", [](np::GameObject& root) {
        auto* rect = root.AddComponent<RectTransform>();
        rect->Place({0, 0.5f}, {0, 0}, {100, 100});
        root.AddComponent<np::Image>();
    });
    std::vector<RectTransform*> spawned;
    for (int i = 0; i < 3; ++i) {
        np::GameObject* item = engine.InstantiateUnder(*swatch, list.transform());
        ASSERT_NE(item, nullptr);
        RectTransform* rect = item->GetComponent<RectTransform>();
        // With the pivot on the left edge, the position says where the item starts. Item 1 begins
        // at 20 + 10 + 110 = 140 and, being 100 high, spans y 110 to 210.
        rect->SetPivot({0, 0.5f});
        rect->SetAnchoredPosition({10.0f + 110.0f * static_cast<float>(i), 0.0f});
        spawned.push_back(rect);
    }
    Frame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float x = 20.0f + 10.0f + 110.0f * static_cast<float>(i);
        ExpectCorners(*spawned[static_cast<size_t>(i)], {x, 110}, {x + 100, 210});
    }
    // Moving the container moves what was spawned in it.
    list.SetAnchoredPosition({0, 300});
    Frame();
    ExpectCorners(*spawned[0], {30, 310}, {130, 410});
}

TEST_F(RectLayoutTest, RectangleTweensEndOnTheirTargets) {
    np::Canvas& canvas = MakeCanvas();
    RectTransform& bar = MakeBox("Bar", canvas.rectTransform(), {0, 0}, {100, 20});
    // Two tweens run on one rectangle at once; they write different properties, so neither
    // disturbs the other.
    np::UiTweens::AnchorMove(tweener, bar, {50, -50}, 0.5f);
    np::UiTweens::SizeDelta(tweener, bar, {300, 40}, 0.5f);
    Frames(15);
    EXPECT_GT(bar.anchoredPosition().x, 0.0f);
    EXPECT_LT(bar.anchoredPosition().x, 50.0f);
    Frames(16);
    // The 31 frames in total pass the half second. The comparison is exact because a finished
    // tween must land on its target, not near it.
    EXPECT_EQ(bar.anchoredPosition(), glm::vec2(50, -50));
    EXPECT_EQ(bar.sizeDelta(), glm::vec2(300, 40));
    // A tween whose rectangle goes away ends quietly.
    const np::TweenId id = np::UiTweens::LocalMove(tweener, bar, {0, 0, 0}, 1.0f);
    // One second is long enough for the tween still to be running here, so the next frame must
    // retire it although its target has gone.
    engine.Destroy(&bar.gameObject());
    Frame();
    EXPECT_FALSE(tweener.IsActive(id));
}

}  // namespace
