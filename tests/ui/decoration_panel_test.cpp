// The decoration offer after a polish level, pressed as a player would: its buttons come after
// 1 s and 3 s, declining closes it 1 s later with no decoration, taking it by the sponsored
// break puts the decoration on a nail 0.5 s after the reward and ends the treatments 1 s after
// it, and a reward arriving while the offer is closed does nothing to it.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "ui/decoration_panel.h"
#include "ui/hud_fixture.h"
#include "ui/sponsored_break_panel.h"

namespace {

// Every test begins with FinishThePolish, so the waits that follow count from a panel that has
// been open for about 0.05 s.
class DecorationPanelTest : public HudFixture {
protected:
    // A polish customer past the threshold whose last treatment has just ended.
    void FinishThePolish() {
        // Set before the scene loads, and low enough that customer 1 already qualifies for the
        // offer.
        Enums::AbTestingManager::ab_decoration_items_min_level = 1;
        SetRequests(1, {"NailPolish"});
        LoadScene();
        PlayToTheHands();
        gm()->OnActivityFinish.Raise();
        ASSERT_EQ(Count("OnDecorationUIShow"), 1);
        Run(1.05);  // ShowDecorationUI, 1 s later
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(Panel()->gameObject().activeInHierarchy());
        offeredAt = engine->time().time;
    }
    UI::DecorationPanel* Panel() { return hud() ? hud()->decorationPanel.get() : nullptr; }
    UI::SponsoredBreakPanel* Break() { return engine->FindObjectOfType<UI::SponsoredBreakPanel>(); }
    // An event that was never raised gives -1, so a missing event fails the time comparisons below
    // instead of dereferencing null.
    double TimeOf(const std::string& event) const {
        const Raised* r = Last(event);
        return r ? r->time : -1.0;
    }
    double offeredAt = 0.0;
};

TEST_F(DecorationPanelTest, TheButtonsComeAfterOneAndThreeSeconds) {
    FinishThePolish();
    // With the 0.05 s already spent, the checks fall at about 0.85, 1.25 and 3.25 s: before the
    // first button, between the two, and after the second.
    Run(0.8);
    EXPECT_FALSE(Visible("DecorationGetButton"));
    EXPECT_FALSE(Visible("DecorationLoseButton"));
    Run(0.4);
    EXPECT_TRUE(Visible("DecorationGetButton"));
    EXPECT_FALSE(Visible("DecorationLoseButton"));
    Run(2.0);
    EXPECT_TRUE(Visible("DecorationLoseButton"));
    ASSERT_NE(Panel()->itemImg.get(), nullptr);
    EXPECT_NE(Panel()->itemImg->sprite, nullptr) << "the decoration's own picture";
}

TEST_F(DecorationPanelTest, DecliningClosesOneSecondLaterAndEndsTheLevelWithoutADecoration) {
    FinishThePolish();
    Run(3.1);
    ASSERT_TRUE(Click("DecorationLoseButton")) << lastClickError;
    const double declinedAt = engine->time().time;
    // The press has landed by now, but the panel holds its closing for a second, so no hide event
    // may exist yet.
    EXPECT_EQ(Count("OnDecorationUIHide"), 0);
    Run(1.2);
    EXPECT_EQ(Count("OnDecorationUIHide"), 1);
    EXPECT_EQ(Count("OnAllActivitiesFinished"), 1);
    EXPECT_EQ(Count("OnGameFinish"), 1);
    // Click steps three frames before the time is read, so the measured gap comes out slightly
    // short of a second; the tolerance absorbs that.
    EXPECT_NEAR(TimeOf("OnGameFinish") - declinedAt, 1.0, 0.1);
    EXPECT_FALSE(gm()->nailDecorationSpawned) << "declined: nothing on the nails";
    EXPECT_FALSE(Panel()->gameObject().activeInHierarchy());
    Run(gm()->levelCompleteUIDelay + 0.2);
    EXPECT_EQ(Count("OnLevelComplete"), 1) << "the level goes on to its reward";
}

TEST_F(DecorationPanelTest, TakingItPutsItOnANailAfterTheBreakAndThenEndsTheLevel) {
    FinishThePolish();
    Run(1.1);
    ASSERT_TRUE(Click("DecorationGetButton")) << lastClickError;
    ASSERT_TRUE(Visible("SponsoredBreak"));
    EXPECT_EQ(Count("OnDecorationClaimed"), 0);
    Run(Break()->countdownSeconds + 0.05);
    ASSERT_EQ(Count("OnDecorationClaimed"), 1);
    const double rewardAt = TimeOf("OnDecorationClaimed");
    EXPECT_FALSE(Visible("DecorationGetButton"));
    // The next three waits add up to about 0.4, 0.6 and 1.15 s after the reward, either side of
    // the 0.5 s spawn and past the 1 s end.
    Run(0.4);
    EXPECT_FALSE(gm()->nailDecorationSpawned) << "not before the banner has slid out";
    Run(0.2);
    ASSERT_TRUE(gm()->nailDecorationSpawned) << "on its way to the nail once the banner is out";
    Run(0.55);
    GameLoop::NailDecorationData* offered = hud()->offeredDecoration;
    EXPECT_EQ(Count("OnDecorationUIHide"), 1);
    EXPECT_NEAR(TimeOf("OnGameFinish") - rewardAt, 1.0, 0.1);
    EXPECT_EQ(offered, nullptr) << "the offer is over";
    const glm::vec3 at = gm()->nailDecorationSpawned->transform().position();
    bool onANail = false;
    // The test does not fix which nail is used, so landing on the position of any decoration in
    // the database counts.
    for (const auto& d : content->database.nailDecorationDatabase.nailDecorations) onANail |= glm::distance(at, d->nailPos) < 1e-3f;
    EXPECT_TRUE(onANail) << "it lands where its nail is";
}

TEST_F(DecorationPanelTest, ARewardWhileTheOfferIsClosedDoesNothingToIt) {
    FinishThePolish();
    Run(3.1);
    ASSERT_TRUE(Click("DecorationLoseButton")) << lastClickError;
    Run(1.2);
    ASSERT_FALSE(Panel()->gameObject().activeInHierarchy());
    // Declining has already ended the game once, so the late reward is compared with this count
    // and not with zero.
    const int finished = Count("OnGameFinish");
    ui()->OnDecorationClaimed.Raise();
    // Longer than both the 0.5 s spawn and the 1 s ending, so a delayed reaction to the reward
    // would show up here.
    Run(1.5);
    EXPECT_FALSE(gm()->nailDecorationSpawned);
    EXPECT_EQ(Count("OnGameFinish"), finished);
    EXPECT_EQ(Count("OnDecorationUIHide"), 1);
}

}  // namespace
