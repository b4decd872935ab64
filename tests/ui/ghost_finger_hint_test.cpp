// The ghost finger: it shows the drag when a tool first comes in, goes at the player's touch,
// and comes back only after a while without progress.
#include "ui/ghost_finger_hint.h"
#include "ui/hud_fixture.h"

namespace {

class GhostFingerHintTest : public HudFixture {
protected:
    UI::GhostFingerHint* hint() { return hud() ? hud()->gameObject().GetComponent<UI::GhostFingerHint>() : nullptr; }
    bool Shows() { return hint() && hint()->showing() && Visible("GhostFinger"); }
};

TEST_F(GhostFingerHintTest, ShowsTheDragOnArrivalGoesAtATouchAndReturnsAfterFiveQuietSeconds) {
    SetRequests(1, {"NailPolishRemover", "NailPolish"});
    LoadScene();
    ASSERT_NE(hint(), nullptr);
    EXPECT_FALSE(Shows()) << "nothing before Play";
    PlayToTheHands();
    EXPECT_FALSE(Shows()) << "not while the tool is still flying in";
    Run(1.2);
    EXPECT_TRUE(Shows()) << "the first time the pad comes in";
    const glm::vec2 at = hint()->finger->anchoredPosition();
    Run(0.3);
    EXPECT_GT(glm::distance(at, hint()->finger->anchoredPosition()), 10.0f) << "it sweeps";

    // The player's touch sends it away.
    pointer->ReportPressed(true);
    Step();
    EXPECT_FALSE(Shows());
    pointer->ReportPressed(false);
    Step();

    // Progress keeps it away however long the treatment takes.
    for (int i = 1; i <= 12; ++i) {
        gm()->OnCurrentActivityProgress.Raise(0.05f * static_cast<float>(i));
        Run(0.5);
        ASSERT_FALSE(Shows()) << "after " << 0.5 * i << " s of progress";
    }
    // Five seconds with none (counted from the last change, half a second back): it shows the
    // drag again.
    Run(4.2);
    EXPECT_FALSE(Shows());
    Run(0.6);
    EXPECT_TRUE(Shows());
}

}  // namespace
