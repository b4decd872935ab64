/*
 * Checks how a panel appears and disappears in its two modes. A child-based panel switches its
 * first child and fades that child's canvas group in, while the other kind switches its own object
 * without a fade. The tests call Show and Hide, advance frames and read the active flags, the
 * alpha and the number of running tweens.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_test_scene.h"
#include "ui/ui_screen.h"

namespace {

// The panels of the game call these from their own handlers; the test does the same.
class TestPanel : public UI::UiScreen {
public:
    using UI::UiScreen::Hide;
    using UI::UiScreen::Show;
};

class UiScreenTest : public np::testing::UiTest {
protected:
    void SetUp() override {
        np::Canvas& canvas = MakeCanvas();
        // Anchors from (0, 0) to (1, 1) without offsets stretch the panel over the whole canvas.
        np::RectTransform& root = MakeRect("SettingsPanel", canvas.rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                                           {0, 0}, {0, 0});
        panel = &Add<TestPanel>(root);
        content = &MakeBox("Content", root, {0, 0}, {400, 500});
        Add<np::Image>(*content);
        group = &Add<np::CanvasGroup>(*content);
    }

    TestPanel* panel = nullptr;
    np::RectTransform* content = nullptr;
    np::CanvasGroup* group = nullptr;
};

TEST_F(UiScreenTest, HideThenShowFadesTheContentInAgainOverHalfASecond) {
    panel->isChildBasedHierarchy = true;
    panel->Hide();
    EXPECT_FALSE(content->gameObject().activeSelf());
    EXPECT_EQ(group->alpha, 1.0f) << "hidden content is left fully opaque for the next show";
    EXPECT_TRUE(panel->gameObject().activeSelf()) << "the panel itself stays on";

    panel->Show();
    EXPECT_TRUE(content->gameObject().activeSelf());
    // Alpha drops to 0 inside Show, before any frame, so the content never flashes up opaque.
    EXPECT_EQ(group->alpha, 0.0f);
    float last = 0.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        SCOPED_TRACE(frame);
        EXPECT_GE(group->alpha, last) << "the fade only rises";
        // Thirty frames make the half second, so full opacity may come with the last one and not
        // sooner.
        if (frame < 30) {
            EXPECT_LT(group->alpha, 1.0f);
        }
        last = group->alpha;
    }
    EXPECT_EQ(group->alpha, 1.0f);

    // Again, and hidden half way: the next show starts from 0 once more.
    panel->Hide();
    panel->Show();
    Frames(15);
    EXPECT_GT(group->alpha, 0.0f);
    panel->Hide();
    EXPECT_EQ(group->alpha, 1.0f);
    // A fade that was still running would pull alpha below 1 within these frames.
    Frames(5);
    EXPECT_EQ(group->alpha, 1.0f) << "the earlier fade no longer writes";
    panel->Show(1.0f);
    Frames(30);
    // Half of the requested second has passed; the default half-second fade would be complete by
    // now.
    EXPECT_LT(group->alpha, 1.0f);
    Frames(30);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(UiScreenTest, PanelsThatAreNotChildBasedSwitchThemselves) {
    panel->isChildBasedHierarchy = false;
    panel->Hide();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(content->gameObject().activeSelf());
    panel->Show();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(group->alpha, 1.0f) << "no fade";
    EXPECT_EQ(tweener.ActiveCount(), 0);
}

TEST_F(UiScreenTest, ContentWithoutAGroupJustAppears) {
    panel->isChildBasedHierarchy = true;
    // Removes only the group component; the content object stays and can still be switched on.
    engine.Destroy(group);
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(content->gameObject().activeSelf());
    EXPECT_EQ(tweener.ActiveCount(), 0);
}

TEST_F(UiScreenTest, AChildBasedPanelWithoutChildrenSaysSo) {
    panel->isChildBasedHierarchy = true;
    engine.Destroy(&content->gameObject());
    // Capturing starts before Show, because the error is logged during that call.
    np::LogCapture log;
    panel->Show();
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "panel \"SettingsPanel\" shows its first child"));
}

}  // namespace
