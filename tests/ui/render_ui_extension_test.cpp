/*
 * Checks how many corners of a rectangle lie inside the screen, and the partly and fully visible
 * answers that follow from that count. Without a camera the corners are taken as pixels; with one
 * they are projected through it first. An inactive rectangle keeps its corner count but is not
 * fully visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/ui_test_scene.h"
#include "ui/render_ui_extension.h"

namespace {

using UI::RenderUiExtension;

class RenderUiExtensionTest : public np::testing::UiTest {};

TEST_F(RenderUiExtensionTest, WithoutACameraTheCornersAreScreenPositions) {
    np::Canvas& canvas = MakeCanvas();
    struct Case {
        std::string name;
        glm::vec2 offset;  // from the screen centre; boxes are 100 x 100
        int corners;
    };
    // The edges follow from half the screen, 270 by 480. A box at x 250 spans 200 to 300, so its
    // two right corners are off. At x -220 it spans -270 to -170, and the corners exactly on the
    // edge still count.
    const std::vector<Case> cases = {
        {"in the middle", {0, 0}, 4},
        {"over the right edge", {250, 0}, 2},
        {"over the top-right corner", {250, 450}, 1},
        {"right off the screen", {400, 0}, 0},
        {"touching the left edge from inside", {-220, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        np::RectTransform& tag = MakeBox("PriceTag", canvas.rectTransform(), c.offset, {100, 100});
        EXPECT_EQ(RenderUiExtension::CountCornersVisibleFrom(tag, nullptr), c.corners);
        EXPECT_EQ(RenderUiExtension::IsVisibleFrom(tag, nullptr), c.corners > 0);
        EXPECT_EQ(RenderUiExtension::IsFullyVisibleFrom(tag, nullptr), c.corners == 4);
        // The box is removed after each case, so only one tag stands on the canvas at a time.
        engine.Destroy(&tag.gameObject());
    }
}

TEST_F(RenderUiExtensionTest, AnInactiveRectangleIsNeverFullyVisible) {
    np::Canvas& canvas = MakeCanvas();
    np::RectTransform& tag = MakeBox("PriceTag", canvas.rectTransform(), {0, 0}, {100, 100});
    // The canvas is switched off and not the tag itself, so the check must take a parent's state
    // into account.
    canvas.gameObject().SetActive(false);
    EXPECT_EQ(RenderUiExtension::CountCornersVisibleFrom(tag, nullptr), 4);
    EXPECT_FALSE(RenderUiExtension::IsFullyVisibleFrom(tag, nullptr));
    EXPECT_TRUE(RenderUiExtension::IsVisibleFrom(tag, nullptr));
}

TEST_F(RenderUiExtensionTest, WithACameraTheCornersAreProjected) {
    engine.viewport().SetSize({540, 960});
    np::GameObject& eye = engine.CreateObject("Main Camera");
    auto* camera = eye.AddComponent<np::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;  // ten units tall, 5.625 wide
    eye.transform().SetPosition({0, 0, -10});
    // A world-space sign, not under any canvas: its corners are world positions.
    np::GameObject& sign = engine.CreateObject("Sign");
    auto* rect = sign.AddComponent<np::RectTransform>();
    rect->SetSizeDelta({2, 2});
    EXPECT_EQ(RenderUiExtension::CountCornersVisibleFrom(*rect, camera), 4);
    EXPECT_EQ(RenderUiExtension::CountCornersVisibleFrom(*rect, nullptr), 1) << "as screen pixels only (1, 1) is on";
    // Half of 5.625 is 2.8125. The sign then spans 1.8125 to 3.8125, so its two left corners are
    // in view and its two right ones are not.
    sign.transform().SetPosition({2.8125f, 0, 0});  // centred on the right edge of the view
    EXPECT_EQ(RenderUiExtension::CountCornersVisibleFrom(*rect, camera), 2);
    sign.transform().SetPosition({0, 0, -20});  // behind the camera: x and y alone decide
    EXPECT_EQ(RenderUiExtension::CountCornersVisibleFrom(*rect, camera), 4);
}

}  // namespace
