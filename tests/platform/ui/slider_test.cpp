/*
 * Checks a slider on a 540 by 960 screen from both sides: values set by code must move the fill
 * and handle, and pointer presses must turn into values. The fixture builds a 200 unit bar and
 * records every change notice in a list, so tests can compare positions, values and notices.
 * Expected numbers come from the bar's span, x 170 to 370.
 */
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_test_scene.h"

namespace {

class SliderTest : public np::testing::UiTest {
protected:
    void SetUp() override {
        np::Canvas& canvas = MakeCanvas();
        np::RectTransform& rect = MakeBox("LoadingBar", canvas.rectTransform(), {0, 0}, {200, 20});  // x 170..370
        Add<np::Image>(rect);
        fill = &MakeRect("Fill", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Add<np::Image>(*fill);
        // The handle gets no Image, so a drawn slider makes two quads: the bar and the fill.
        handle = &MakeRect("Handle", rect, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 10});
        slider = &Add<np::Slider>(rect);
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }

    np::RectTransform* fill = nullptr;
    np::RectTransform* handle = nullptr;
    np::Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, TheFillAndHandleFollowTheValue) {
    struct Case {
        np::Slider::Direction direction;
        float value;
        float fillLeft, fillRight, handleX;
    };
    const std::vector<Case> cases = {
        {np::Slider::Direction::LeftToRight, 0.25f, 170, 220, 220},
        {np::Slider::Direction::LeftToRight, 1.5f, 170, 370, 370},  // clamped
        {np::Slider::Direction::RightToLeft, 0.25f, 320, 370, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->direction = c.direction;
        slider->SetValue(c.value);
        EXPECT_NEAR(fill->GetWorldCorners()[0].x, c.fillLeft, 1e-3f);
        EXPECT_NEAR(fill->GetWorldCorners()[2].x, c.fillRight, 1e-3f);
        EXPECT_NEAR(handle->worldCenter().x, c.handleX, 1e-3f);
    }
    // One notice per SetValue, carrying the clamped value: 1.5 arrives as 1.0.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.25f}));
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SliderTest, InteractableSlidersFollowTheFingerAndCanBeHidden) {
    // (220 - 170) / 200 = 0.25, and below (320 - 170) / 200 = 0.75.
    Press({220, 480});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    MoveTo({320, 485});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    MoveTo({900, 480});  // past the end: held at the end
    EXPECT_EQ(slider->value(), 1.0f);
    Release();

    slider->interactable = false;
    // At x 200 an interactable slider would go to 0.15, so an unchanged 1.0 shows the tap was
    // ignored.
    Tap({200, 480});
    EXPECT_EQ(slider->value(), 1.0f);

    slider->wholeNumbers = true;
    slider->maxValue = 10.0f;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);

    slider->Hide();
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_TRUE(Draw().empty());
    slider->Show();
    EXPECT_EQ(Draw().quads().size(), 2u);
}

}  // namespace
