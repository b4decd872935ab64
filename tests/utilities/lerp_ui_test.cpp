/*
 * Exercises the coroutine-style UI lerps and the two tween components on real interface
 * rectangles, stepping an engine frame by frame and reading the results back. The lerps are
 * routines that advance only once a Runner starts them, while the tweens begin when their object
 * is activated or when played. Component tests therefore fill in the fields under a lifecycle
 * suspension, release it, activate the tree and only then run frames. End values are mostly
 * compared exactly, since a finished move must land on its target, and mid-way values are checked
 * by range.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_test_scene.h"
#include "utilities/lerp_ui.h"
#include "utilities/tween_position.h"
#include "utilities/tween_scale.h"

namespace {

// Owns the timed sequences under test, as the game's components do.
class Runner : public np::Component {
public:
    using np::Component::StartRoutine;
};

// Gives each test a fresh 200 by 20 box whose object carries both the image and the routine
// runner. The pointers are plain references to scene objects, so they must not be used once the
// box's object is destroyed.
class LerpUiTest : public np::testing::UiTest {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        rect = &MakeBox("ProgressBar", canvas->rectTransform(), {0, 0}, {200, 20});
        bar = &Add<np::Image>(*rect);
        bar->fillMethod = np::FillMethod::Horizontal;
        runner = &Add<Runner>(*rect);
    }

    np::Canvas* canvas = nullptr;
    np::RectTransform* rect = nullptr;
    np::Image* bar = nullptr;
    Runner* runner = nullptr;
};

TEST_F(LerpUiTest, FillLerpEndsExactlyOnItsFinalValueAndNeverPassesIt) {
    // The three steps stress the end differently. At 0.07 s the 0.5 s run does not divide evenly:
    // the eighth frame is at 0.56 s, so the progress has to be clamped. Sixty frames cover at
    // least one second, so each run is over before the next starts.
    for (const double step : {1.0 / 60.0, 0.07, 0.25}) {
        SCOPED_TRACE(step);
        bar->SetFillAmount(0.3f);
        runner->StartRoutine(Utility::UiLerps::LerpFillAmount(*bar, 0.0f, 1.0f, 0.5f, 0.0f));
        std::vector<float> seen;
        for (int i = 0; i < 60; ++i) {
            Frame(step);
            seen.push_back(bar->fillAmount());
            EXPECT_LE(bar->fillAmount(), 1.0f);
        }
        EXPECT_EQ(seen.back(), 1.0f);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
        // A step of 0.25 s can already be half way through the run on its first frame, above 0.3,
        // so only the small steps can show where the lerp began.
        if (step < 0.1) {
            EXPECT_LT(seen.front(), 0.3f) << "starts from the initial value, not from the bar's fill";
        }
    }
}

TEST_F(LerpUiTest, FillLerpWaitsForItsDelay) {
    bar->SetFillAmount(0.9f);
    runner->StartRoutine(Utility::UiLerps::LerpFillAmount(*bar, 0.2f, 0.6f, 0.5f, 0.5f));
    Frames(20);
    // Still the 0.9 set by hand: the initial value 0.2 must not be written while the delay is
    // running.
    EXPECT_EQ(bar->fillAmount(), 0.9f);
    Frames(60);
    EXPECT_EQ(bar->fillAmount(), 0.6f);
}

TEST_F(LerpUiTest, AnchoredPositionLerpsLandOnTheirTargets) {
    runner->StartRoutine(Utility::UiLerps::LerpRectTransformPos(*rect, {0, 0}, {100, -50}, 0.25f));
    Frames(8);
    EXPECT_GT(rect->anchoredPosition().x, 0.0f);
    Frames(8);
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(100, -50));

    // By a delta: the start is read when asked, the move waits for the delay.
    runner->StartRoutine(Utility::UiLerps::LerpRectTransformPosBy(*rect, {-20, 10}, 0.25f, 0.25f));
    rect->SetAnchoredPosition({500, 500});  // moved meanwhile: the lerp still goes from where it began
    Frames(40);
    // The start read at the call was (100, -50), and adding (-20, 10) gives (80, -40). Had the
    // start been read after the delay, the result would be (480, 510).
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(80, -40));

    // It stops quietly when the rectangle goes away.
    runner->StartRoutine(Utility::UiLerps::LerpRectTransformPos(*rect, {0, 0}, {1, 1}, 1.0f));
    // The runner and the bar sit on this same object, so this must stay the last step that touches
    // the fixture's pointers.
    engine.Destroy(&rect->gameObject());
    Frames(3);
}

TEST_F(LerpUiTest, TweenScaleOnAnInterfaceElement) {
    np::RectTransform& badge = MakeBox("Badge", canvas->rectTransform(), {0, 0}, {100, 100});
    const std::array<glm::vec3, 4> before = badge.GetWorldCorners();
    Utility::TweenScale* once = nullptr;
    {
        // While this is held, adding the component does not run its hooks, so it cannot start with
        // default fields. The inner scope must end before the tree is activated.
        np::Engine::LifecycleSuspension hold(engine);
        once = badge.gameObject().AddComponent<Utility::TweenScale>();
        once->from = glm::vec3(1.0f);
        once->to = glm::vec3(2.0f);
        once->isUi = true;
        once->tweenType = Enums::TweenType::Once;
    }
    engine.ActivateTree(badge.gameObject());
    Frames(90);
    EXPECT_EQ(badge.GetWorldCorners(), before) << "a Once tween on an interface element does not move";
    EXPECT_EQ(tweener.ActiveCount(), 0);

    // Looping forms scale the rectangle.
    once->tweenType = Enums::TweenType::PingPong;
    once->duration = 0.5f;
    once->PlayForward();
    Frames(30);
    const std::array<glm::vec3, 4> grown = badge.GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their x difference is the width: 100 times the
    // end scale 2 after one 0.5 s leg, and 100 again after the leg back.
    EXPECT_NEAR(grown[2].x - grown[0].x, 200.0f, 1e-2f);
    Frames(30);
    EXPECT_NEAR(badge.GetWorldCorners()[2].x - badge.GetWorldCorners()[0].x, 100.0f, 1e-2f);
}

TEST_F(LerpUiTest, TweenPositionOnAnInterfaceElementMovesItsRectangle) {
    np::RectTransform& arrow = MakeRect("Arrow", canvas->rectTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    Utility::TweenPosition* tween = nullptr;
    {
        np::Engine::LifecycleSuspension hold(engine);
        tween = arrow.gameObject().AddComponent<Utility::TweenPosition>();
        // The tween's coordinates are measured from the canvas centre, the anchored position from
        // a point at (-270, -480) there. So `from` reads as anchored (0, 100) and `to` as (0,
        // 200), which gives the bounds checked below.
        tween->from = glm::vec3(-270, -380, 0);  // local to the canvas centre
        tween->to = glm::vec3(-270, -280, 0);
        tween->isUi = true;
        tween->isLoop = true;
        tween->duration = 0.5f;
    }
    engine.ActivateTree(arrow.gameObject());
    Frame();
    EXPECT_GE(arrow.position().y, 100.0f);  // put at `from` when it starts, then on its way
    EXPECT_LT(arrow.position().y, 120.0f);
    Frames(20);
    EXPECT_GT(arrow.position().y, 150.0f);
    EXPECT_LE(arrow.position().y, 200.0f);
    EXPECT_NEAR(arrow.anchoredPosition().y, arrow.position().y, 1e-3f) << "the layout keeps the moved position";
    // Stops the loop before the reset, so no running tween moves the arrow during the next frame.
    tweener.CancelAll();
    tween->ResetToBeginning();
    Frame();
    EXPECT_EQ(arrow.anchoredPosition(), glm::vec2(0, 100));
    arrow.SetAnchoredPosition({10, 20});
    tween->SetTo();
    // SetTo converts back from the anchored position: 10 - 270 = -260 and 20 - 480 = -460.
    EXPECT_EQ(tween->to, glm::vec3(-260, -460, 0));
}

}  // namespace
