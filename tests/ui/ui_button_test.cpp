/*
 * Checks the colour change of a pressed button and the action bound to a click, with touches sent
 * through the interface. Each test builds one pink button with grey as its selected colour, then
 * presses, moves and releases, and reads the colour back from the image.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_test_scene.h"
#include "ui/action_ui_button.h"
#include "ui/ui_button.h"

namespace {

class UiButtonTest : public np::testing::UiTest {
protected:
    template <class T>
    T& MakeButton(bool hover) {
        np::Canvas& canvas = MakeCanvas();
        np::RectTransform& rect = MakeBox("ColorButton", canvas.rectTransform(), {0, 0}, {100, 100});
        image = &Add<np::Image>(rect);
        image->color = kPink;
        T* button = nullptr;
        {
            // Holds back the component's start until its fields are set; ActivateTree below then
            // starts it. The image is already pink by then, so pink is what the button keeps as
            // its original colour.
            np::Engine::LifecycleSuspension hold(engine);
            button = rect.gameObject().AddComponent<T>();
            button->isHoverActive = hover;
            button->selectedColor = kGrey;
        }
        engine.ActivateTree(rect.gameObject());
        return *button;
    }

    static constexpr np::Color kPink{1.0f, 0.7f, 0.8f, 1.0f};
    static constexpr np::Color kGrey{0.6f, 0.6f, 0.6f, 1.0f};
    // Middle of the box, which covers x 220 to 320 and y 430 to 530. The point (10, 10) used for
    // sliding off is well outside.
    static constexpr glm::vec2 kCentre{270, 480};
    np::Image* image = nullptr;
};

TEST_F(UiButtonTest, TouchDownShowsTheSelectedColourAndTouchUpTheOriginal) {
    auto& button = MakeButton<UI::UiButton>(true);
    EXPECT_EQ(button.originalColor(), kPink);
    Press(kCentre);
    EXPECT_EQ(image->color, kGrey);
    // Released anywhere: the colour comes back even when the finger slid off.
    MoveTo({10, 10});
    EXPECT_EQ(image->color, kGrey);
    Release();
    EXPECT_EQ(image->color, kPink);
}

TEST_F(UiButtonTest, WithoutHoverTheColourStaysWhilePressed) {
    MakeButton<UI::UiButton>(false);
    Press(kCentre);
    EXPECT_EQ(image->color, kPink);
    Release();
    EXPECT_EQ(image->color, kPink);
}

TEST_F(UiButtonTest, ActionButtonsRunTheirBoundActionOnAClick) {
    auto& button = MakeButton<UI::ActionUiButton>(true);
    Tap(kCentre);  // nothing bound: nothing happens
    int first = 0;
    int second = 0;
    button.BindAction([&] { ++first; });
    Tap(kCentre);
    EXPECT_EQ(first, 1);
    button.BindAction([&] { ++second; });  // replaces, does not add
    Tap(kCentre);
    Press(kCentre);
    MoveTo({10, 10});
    Release();  // slid off: no click
    // Still one after two further presses: the first action was dropped when the second was bound.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(image->color, kPink);
}

}  // namespace
