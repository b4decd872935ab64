// The offline sponsored break as a player meets it: a locked bottle opens it, the game's clocks
// stand still while it counts down, closing it early earns nothing, and watching it to the end
// unlocks the colour and chooses it at once. Nothing underneath takes a press meanwhile.
#include <gtest/gtest.h>

#include "nail_model/color_data_manager.h"
#include "platform/ui/button.h"
#include "services/mediation_plugin_manager.h"
#include "services/sound_manager.h"
#include "ui/hud_fixture.h"
#include "ui/sponsored_break_panel.h"

namespace {

using Enums::ColorID;

class SponsoredBreakTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        SetRequests(1, {"NailPolish", "NailPolishRemover"});
        LoadScene();
        PlayToTheHands();
        Run(1.0);  // the bottles have rolled in
    }
    NailArt::NailColorsData* Catalogue(ColorID id) { return content->colors->GetSpecificColor(id); }
    UI::UiPaintChangeButton* Bottle(ColorID id) {
        for (UI::UiPaintChangeButton* b : hud()->paletteButtons()) {
            if (b->colorId == id) return b;
        }
        return nullptr;
    }
    UI::SponsoredBreakPanel* Break() { return engine->FindObjectOfType<UI::SponsoredBreakPanel>(); }
    int Watched() { return engine->prefs().GetInt("watch_rewarded", 0); }
};

TEST_F(SponsoredBreakTest, ALockedColourIsUnlockedAndChosenOnlyWhenTheCountdownEnds) {
    NailArt::NailColorsData* orange = Catalogue(ColorID::Gloss_Orange);
    ASSERT_FALSE(orange->IsUnlocked());
    ASSERT_NE(Break(), nullptr);

    // Closed early: the game goes on, the colour stays locked, nothing is counted.
    ASSERT_TRUE(Click("ColorButton.Gloss_Orange")) << lastClickError;
    ASSERT_TRUE(Visible("SponsoredBreak"));
    Run(2.0);
    ASSERT_TRUE(Click("SponsoredBreakClose")) << lastClickError;
    EXPECT_FALSE(Visible("SponsoredBreak"));
    EXPECT_EQ(engine->time().timeScale, 1.0);
    EXPECT_FALSE(orange->IsUnlocked());
    EXPECT_EQ(Count("OnColorUnlockedRewardedAd"), 0);
    EXPECT_EQ(Count("OnPaintColorChanged"), 0);
    EXPECT_EQ(Watched(), 0);

    // Watched to the end: unlocked, saved and chosen without a further press.
    ASSERT_TRUE(Click("ColorButton.Gloss_Orange")) << lastClickError;
    ASSERT_TRUE(Visible("SponsoredBreak"));
    Run(Break()->countdownSeconds - 0.5);
    EXPECT_EQ(Count("OnColorUnlockedRewardedAd"), 0) << "not a moment before the countdown ends";
    Run(0.6);
    EXPECT_EQ(Count("OnColorUnlockedRewardedAd"), 1);
    EXPECT_TRUE(orange->IsUnlocked());
    EXPECT_NE(engine->prefs().GetString("Gloss_Orange", "").find("\"isUnlocked\":true"), std::string::npos);
    ASSERT_EQ(Count("OnPaintColorChanged"), 1);
    EXPECT_EQ(Last("OnPaintColorChanged")->args[2], "Gloss_Orange");
    EXPECT_EQ(gm()->selectedColorId, ColorID::Gloss_Orange);
    ASSERT_NE(Bottle(ColorID::Gloss_Orange), nullptr);
    EXPECT_TRUE(Bottle(ColorID::Gloss_Orange)->isSelected);
    EXPECT_FALSE(Bottle(ColorID::Gloss_Orange)->lockedGroupUi->activeSelf());
    EXPECT_EQ(Watched(), 1);
    Run(1.0);
    EXPECT_FALSE(Visible("SponsoredBreak")) << "the break closes by itself after paying out";
}

TEST_F(SponsoredBreakTest, TheGamesClocksAndSoundsStandStillWhileTheBreakShows) {
    ASSERT_TRUE(Click("ColorButton.Gloss_Cyan")) << lastClickError;
    ASSERT_TRUE(Visible("SponsoredBreak"));
    const double gameTime = engine->time().time;
    np::GameObject* tool = gm()->customerToolRequest.get();
    ASSERT_NE(tool, nullptr);
    const glm::vec3 toolAt = tool->transform().position();
    EXPECT_EQ(engine->time().timeScale, 0.0);
    EXPECT_TRUE(Sounds::SoundManager::Instance()->MusicAudioSource.paused());
    const float before = Break()->secondsLeft();
    Run(2.0);
    EXPECT_EQ(engine->time().time, gameTime) << "no game time passes";
    EXPECT_EQ(tool->transform().position(), toolAt);
    EXPECT_NEAR(Break()->secondsLeft(), before - 2.0f, 0.05f) << "the countdown runs on real time";
    Run(Break()->secondsLeft() + 0.1);
    EXPECT_EQ(engine->time().timeScale, 1.0);
    EXPECT_FALSE(Sounds::SoundManager::Instance()->MusicAudioSource.paused());
    Run(0.5);
    EXPECT_GT(engine->time().time, gameTime);
}

TEST_F(SponsoredBreakTest, PressesDuringTheBreakReachNothingUnderneath) {
    ASSERT_TRUE(Click("ColorButton.Gloss_Cyan")) << lastClickError;
    ASSERT_TRUE(Visible("SponsoredBreak"));
    // A bottle, the same lock again, a second lock: all under the break's veil.
    for (const char* name : {"ColorButton.Gloss_Red", "ColorButton.Gloss_Cyan", "ColorButton.Gloss_Teal"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Click(name)) << "covered by the break";
        const glm::vec2 at = CentreOf(name);
        pointer->ReportPosition(at);
        pointer->ReportPressed(true);
        Step(2);
        pointer->ReportPressed(false);
        Step(2);
    }
    EXPECT_EQ(Count("OnPaintColorChanged"), 0);
    Run(Break()->countdownSeconds + 1.0);
    EXPECT_EQ(Count("OnColorUnlockedRewardedAd"), 1) << "one break, one reward";
    EXPECT_TRUE(Catalogue(ColorID::Gloss_Cyan)->IsUnlocked());
    EXPECT_FALSE(Catalogue(ColorID::Gloss_Teal)->IsUnlocked());
    EXPECT_EQ(Last("OnPaintColorChanged")->args[2], "Gloss_Cyan");
}

}  // namespace
