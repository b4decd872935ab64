/*
 * Drives the HUD through whole levels and checks its Next/Done button and its progress bar. A test
 * sets the customer's requests, loads the scene and plays to the hands, in that order, then raises
 * the game manager's events by hand in place of real tool work. The results are read from the
 * widgets and from the fixture's record of raised events, which also gives counts, order and
 * arguments. Raising OnActivityFinishButWait makes the button appear, and pressing it is what
 * finishes the activity or confirms a nail-art stage. One table test needs no scene, as it calls
 * the fill calculation directly.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/game_progress_bar_activity.h"
#include "ui/hud_fixture.h"
#include "ui/hud_pictures.h"

namespace {

class HudDoneButtonTest : public HudFixture {};

TEST_F(HudDoneButtonTest, AppearsOnlyWhenAnActivityWaitsAndShowsDoneOnlyForTheLastStep) {
    // The first and last requests are the same tool, so the Done label can only come from the
    // position in the list, not from the tool.
    SetRequests(1, {"NailPolish", "NailPolishRemover", "NailPolish"});
    LoadScene();
    PlayToTheHands();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const bool last = step == 2;
        Run(0.5);
        EXPECT_FALSE(Visible("DoneButton")) << "shown before the activity waited for the player";
        // The activity is over but waits for the player's confirmation; the button is looked for
        // one frame later.
        gm()->OnActivityFinishButWait.Raise();
        Step();
        ASSERT_TRUE(Visible("DoneButton"));
        EXPECT_EQ(hud()->activityDoneImg->sprite, last ? hud()->doneSpr : hud()->nextSpr);
        EXPECT_EQ(hud()->activityDoneLabel->text, last ? "Done" : "Next");
        ASSERT_TRUE(Click("DoneButton")) << lastClickError;
        EXPECT_FALSE(Visible("DoneButton"));
        // After the last press the index is 3, one past the final activity.
        EXPECT_EQ(gm()->GetCurrentActivityIndex(), step + 1);
    }
    EXPECT_EQ(Count("ActivityDonePressed"), 3);
    EXPECT_EQ(Count("OnActivityFinish"), 3);
    EXPECT_EQ(Count("OnGameFinish"), 1);
}

TEST_F(HudDoneButtonTest, APressConfirmsTheDonePressBeforeFinishingTheActivity) {
    SetRequests(1, {"NailPolish", "NailPolishRemover"});
    LoadScene();
    PlayToTheHands();
    gm()->OnActivityFinishButWait.Raise();
    Step();
    // Drops what loading and playing recorded, so the searches below find only events from this
    // press.
    raised.clear();
    ASSERT_TRUE(Click("DoneButton")) << lastClickError;
    const std::vector<std::string> names = EventNames();
    const auto done = std::find(names.begin(), names.end(), "ActivityDonePressed");
    const auto finish = std::find(names.begin(), names.end(), "OnActivityFinish");
    // Both events must exist before their order is compared: a missing one would give the end
    // iterator, which compares later than any real entry.
    ASSERT_NE(done, names.end());
    ASSERT_NE(finish, names.end());
    EXPECT_LT(done, finish);
}

TEST_F(HudDoneButtonTest, ASecondPressDoesNotSkipTheNextActivity) {
    SetRequests(1, {"NailPolish", "CuticlePusher", "NailPolishRemover"});
    LoadScene();
    PlayToTheHands();
    // Pressing with nothing to confirm does nothing.
    hud()->ActivityCompleteButtonPress();
    EXPECT_EQ(Count("OnActivityFinish"), 0);

    gm()->OnActivityFinishButWait.Raise();
    Step();
    // Called directly and twice with no frame between, as a double tap would be; the first call
    // must use up the waiting state itself, since no update runs to hide the button in between.
    hud()->ActivityCompleteButtonPress();
    hud()->ActivityCompleteButtonPress();
    EXPECT_FALSE(Click("DoneButton")) << "the button must be gone after the first press";
    EXPECT_EQ(Count("OnActivityFinish"), 1);
    EXPECT_EQ(Count("ActivityDonePressed"), 1);
    // A second finish would have moved the index to 2 and started the remover, skipping the
    // cuticle step.
    EXPECT_EQ(gm()->GetCurrentActivityIndex(), 1);
    ASSERT_NE(Last("OnActivityStarted"), nullptr);
    EXPECT_EQ(Last("OnActivityStarted")->args[0], "CuticlePusher");
}

TEST_F(HudDoneButtonTest, AnActivityEndedAnotherWayTakesItsWaitingButtonAlong) {
    SetRequests(1, {"NailPolish", "NailPolish"});
    LoadScene();
    PlayToTheHands();
    gm()->OnActivityFinishButWait.Raise();
    Step();
    ASSERT_TRUE(Visible("DoneButton"));
    // Ends the activity without the button while its confirmation is still pending.
    gm()->OnActivityFinish.Raise();
    Step();
    EXPECT_FALSE(Visible("DoneButton"));
    hud()->ActivityCompleteButtonPress();
    // The single finish is the one raised above; the late press must not add another to the
    // activity that is now running.
    EXPECT_EQ(Count("OnActivityFinish"), 1);
}

// With two stencils the presses go: base coat (finishes the activity), stencil 1 (the
// palette comes back), stencil 2 (finishes 2.5 s later).
TEST_F(HudDoneButtonTest, NailArtPressesConfirmBaseCoatThenEachStencil) {
    const int number = FirstCustomerWhere(
        [](const GameLoop::CustomerData& c) {
            return c.levelType == Enums::LevelType::NailArt &&
                   c.CustomerToolRequests.front()->currentActivityType == Enums::ActivityType::NailArtBasePaint;
        },
        "a nail-art customer who starts with the base coat");
    // The design is replaced before the scene loads, so the level is built with exactly two
    // stencils whatever the customer data holds.
    StartAt(number);
    Customer(number).stencilDesign = content->database.FindStencilDesign("StarryNight");
    ASSERT_NE(Customer(number).stencilDesign, nullptr);
    ASSERT_EQ(Customer(number).stencilDesign->stencilsCompleteDesign.size(), 2u);
    LoadScene();
    ASSERT_EQ(gm()->customerData->levelType, Enums::LevelType::NailArt);
    PlayToTheHands();
    // One base coat plus two stencils: the HUD counts confirmations here, though the level has
    // only two activities to finish.
    EXPECT_EQ(hud()->activitiesCount, 3);

    struct Press {
        int basePaintCompleted;
        int stencilCompleted;
        int activityFinish;
        bool last;
    };
    // The numbers are running totals after each press. Press 1 completes the base coat and its
    // activity, press 2 adds a stencil without finishing anything, and press 3 adds the second
    // stencil while the finish count stays at 1, because that finish is delayed.
    const Press presses[] = {{1, 0, 1, false}, {1, 1, 1, false}, {1, 2, 1, true}};
    for (size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        gm()->OnActivityFinishButWait.Raise();
        Step();
        EXPECT_EQ(hud()->activityDoneImg->sprite, presses[i].last ? hud()->doneSpr : hud()->nextSpr);
        ASSERT_TRUE(Click("DoneButton")) << lastClickError;
        EXPECT_EQ(Count("OnBasePaintCompleted"), presses[i].basePaintCompleted);
        EXPECT_EQ(Count("OnStencilCompleted"), presses[i].stencilCompleted);
        EXPECT_EQ(Count("OnActivityFinish"), presses[i].activityFinish);
        if (presses[i].stencilCompleted > 0) {
            // The argument is one more than the number of stencils completed so far: 2 after the
            // first stencil and 3 after the second.
            EXPECT_EQ(Last("OnStencilCompleted")->args[0], static_cast<int>(i) + 1);
        }
    }
    // Just past the 2.5 s delay, when the second activity finishes and the level ends with it.
    Run(2.6);
    EXPECT_EQ(Count("OnActivityFinish"), 2);
    EXPECT_EQ(Count("OnGameFinish"), 1);
}

class HudProgressBarTest : public HudFixture {};

TEST_F(HudProgressBarTest, ShowsOneIconPerRequestedActivityInOrder) {
    const std::vector<std::vector<std::string>> requestLists = {
        {"NailPolish"},
        {"NailPolishRemover", "NailPolish"},
        {"NailPolishRemover", "NailCutter", "CuticlePusher", "NailPolish"},
    };
    for (const auto& requests : requestLists) {
        SCOPED_TRACE(std::to_string(requests.size()) + " activities");
        // Each list needs a fresh scene within one test. Tearing down first closes the scene the
        // framework set up, and the last one is left for the framework's own TearDown, so the
        // calls stay paired.
        TearDown();
        SetUp();
        SetRequests(1, requests);
        LoadScene();
        ASSERT_NE(bar(), nullptr);
        EXPECT_EQ(bar()->shownIconCount(), static_cast<int>(requests.size()));
        for (size_t i = 0; i < requests.size(); ++i) {
            const UI::GameProgressBarActivity* icon = bar()->activities[i].get();
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->gameObject().activeSelf());
            // No activity has started before Play, so every icon still shows its tool's grey
            // picture, without colour or tick.
            EXPECT_EQ(icon->activity->sprite, UI::HudPictures::Icon(Tool(requests[i])->greyScaleThumbnail));
            EXPECT_FALSE(icon->isColored());
            EXPECT_FALSE(icon->isTicked());
            // Every icon but the last links to the next one.
            EXPECT_EQ(icon->dot->activeSelf(), i + 1 < requests.size());
        }
    }
}

TEST_F(HudProgressBarTest, IconsFollowTheActivitiesAndCloseWhenTheLevelEnds) {
    SetRequests(1, {"NailPolishRemover", "CuticlePusher", "NailPolishRemover"});
    LoadScene();
    EXPECT_FALSE(HudShown()) << "the HUD waits for Play";
    PlayToTheHands();
    EXPECT_TRUE(HudShown());
    // Looks the icon up afresh on each call, so it is also correct after the bar changes.
    auto icon = [&](int i) { return bar()->activities[static_cast<size_t>(i)].get(); };
    for (int running = 0; running < 3; ++running) {
        SCOPED_TRACE("activity " + std::to_string(running));
        for (int i = 0; i < 3; ++i) {
            // Finished icons are ticked and coloured, the running one is only coloured, and later
            // ones are neither. With running at 1, icon 0 has both, icon 1 has colour alone and
            // icon 2 has nothing.
            EXPECT_EQ(icon(i)->isTicked(), i < running) << "icon " << i;
            EXPECT_EQ(icon(i)->isColored(), i <= running) << "icon " << i;
        }
        EXPECT_EQ(bar()->currentActivity, running);
        gm()->OnActivityFinish.Raise();
        Step();
    }
    // The last tick is checked before time moves on, because the icons are cleared a second after
    // the end.
    EXPECT_TRUE(icon(2)->isTicked());
    Run(1.1);
    EXPECT_EQ(bar()->shownIconCount(), 0) << "the icons leave a second after the level's end";
    EXPECT_FALSE(Visible("ProgressBar.Panel")) << "and their strip with them";
    // Together with the 1.1 s already run, this passes the delay before the level counts as
    // complete.
    Run(gm()->levelCompleteUIDelay);
    EXPECT_EQ(Count("OnLevelComplete"), 1);
    EXPECT_FALSE(HudShown()) << "the HUD hides when the level is complete";
    ASSERT_TRUE(Click("ContinueButton")) << lastClickError;
    // Continue resets the bar to the first activity before the next customer's requests arrive.
    EXPECT_EQ(bar()->currentActivity, 0);
    // The next customer's requests bring the strip back.
    Run(3.0);
    ASSERT_EQ(Count("OnGameStarted"), 2);
    // The next customer comes from the game data and not from SetRequests, so the expected number
    // of icons is read from that customer.
    EXPECT_EQ(bar()->shownIconCount(), static_cast<int>(gm()->customerData->CustomerToolRequests.size()));
    ASSERT_TRUE(Click("PlayButton")) << lastClickError;
    Run(0.6);
    EXPECT_TRUE(Visible("ProgressBar.Panel"));
    EXPECT_TRUE(bar()->activities[0]->isColored());
    EXPECT_FALSE(bar()->activities[0]->isTicked());
}

TEST_F(HudProgressBarTest, FillFollowsTheReportedProgressClampedForDisplay) {
    SetRequests(1, {"NailPolish"});
    LoadScene();
    PlayToTheHands();
    struct Case {
        float reported;
        float shown;
    };
    // Values outside 0 to 1 are reported on purpose: 1.7 must show as a full bar and -0.3 as an
    // empty one, on both the main bar and the icon's ring. No frame is stepped, so the fill has to
    // change within the call.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.4f, 0.4f}, Case{0.95f, 0.95f}, Case{1.7f, 1.0f}, Case{-0.3f, 0.0f}}) {
        SCOPED_TRACE("reported " + std::to_string(c.reported));
        gm()->SetCurrentActivityProgress(c.reported);
        EXPECT_FLOAT_EQ(bar()->progressBar->fillAmount(), c.shown);
        EXPECT_FLOAT_EQ(bar()->activities[0]->progress->fillAmount(), c.shown);
    }
    gm()->OnActivityFinish.Raise();
    EXPECT_FLOAT_EQ(bar()->activities[0]->progress->fillAmount(), 0.0f) << "a finished icon shows its tick, not a ring";
}

TEST(HudProgressBarFill, TheNailArtBrushFillsOneSliceOfTheBarPerStencil) {
    struct Case {
        const char* tool;
        float progress;
        int stencilNo;
        int stencils;
        float fill;
    };
    const Case cases[] = {
        {"NailPolish", 0.5f, 2, 3, 0.5f},     // other tools ignore the stencils
        {"NailPolish", 1.4f, 1, 0, 1.0f},
        {"NailArtBrush", 0.5f, 1, 2, 0.25f},  // first stencil, half done
        {"NailArtBrush", 1.0f, 1, 2, 0.5f},
        {"NailArtBrush", 3.0f, 1, 2, 0.5f},   // a stencil never spills into the next slice
        {"NailArtBrush", 0.5f, 2, 2, 0.75f},
        {"NailArtBrush", 1.0f, 2, 2, 1.0f},
        {"NailArtBrush", 0.6f, 3, 3, 2.0f / 3.0f + 0.2f},
        {"NailArtBrush", 0.3f, 1, 0, 0.3f},   // no design: the share itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + std::to_string(c.progress) + " stencil " + std::to_string(c.stencilNo) +
                     "/" + std::to_string(c.stencils));
        EXPECT_NEAR(UI::GamePlayProgressBar::DisplayedFill(c.tool, c.progress, c.stencilNo, c.stencils), c.fill, 1e-5f);
    }
}

TEST_F(HudProgressBarTest, ChoosingANailShapeBringsTheBarBackThatTheShapeChoiceHid) {
    SetRequests(1, {"NailCutter", "NailPolish"});
    LoadScene();
    PlayToTheHands();
    EXPECT_FALSE(bar()->progressBarParent->gameObject().activeSelf()) << "hidden until a shape is chosen";
    // The level's own target serves as a valid shape to choose; the check is about the bar
    // returning, not about which shape was picked.
    NailArt::NailArtData* shape = gm()->randomTargetNail;
    ASSERT_NE(shape, nullptr);
    gm()->OnNailShapeChanged.Raise(shape);
    EXPECT_TRUE(bar()->progressBarParent->gameObject().activeSelf());
    // This flag is static and outlives the scene, so HudFixture clears it in SetUp to keep one
    // test's choice from reaching the next.
    EXPECT_TRUE(UI::GamePlayUiPanel::IsNailShapeSelected);
}

}  // namespace
