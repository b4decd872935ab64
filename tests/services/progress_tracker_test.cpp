// The level-time flag: on with Play, off when the reward is collected, and only while the
// tracker is enabled.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "services/progress_tracker.h"
#include "game_core/hubs/ui_manager.h"

namespace {

using Analytics::ProgressTracker;

// No test creates the hub itself; they take whatever the static Instance() gives. Each call to
// Tracker() makes a new object, so a test keeps the reference instead of calling it again.
class ProgressTrackerTest : public ::testing::Test {
protected:
    void TearDown() override { engine.Shutdown(); }
    UI::UiManager& Hub() { return *UI::UiManager::Instance(); }
    ProgressTracker& Tracker() { return *engine.CreateObject("Hands").AddComponent<ProgressTracker>(); }

    np::Engine engine;
};

TEST_F(ProgressTrackerTest, TracksFromPlayUntilTheRewardIsCollected) {
    ProgressTracker& tracker = Tracker();
    EXPECT_FALSE(tracker.isTrackingProgress) << "a customer walking in is not being treated yet";
    Hub().OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(tracker.isTrackingProgress);
    // Pressing Play twice must leave the flag on: it is set, not toggled.
    Hub().OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(tracker.isTrackingProgress);
    Hub().OnCollectRewardButtonPress.Raise();
    EXPECT_FALSE(tracker.isTrackingProgress);
    Hub().OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(tracker.isTrackingProgress) << "the next customer's Play starts it again";
}

TEST_F(ProgressTrackerTest, ListensOnlyWhileEnabled) {
    ProgressTracker& tracker = Tracker();
    tracker.SetEnabled(false);
    Hub().OnPlayLevelButtonPress.Raise();
    EXPECT_FALSE(tracker.isTrackingProgress);
    tracker.SetEnabled(true);
    Hub().OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(tracker.isTrackingProgress);
    // The flag is on at this point, so its staying on shows two things: the hidden tracker misses
    // the event, and hiding does not itself clear the flag.
    tracker.gameObject().SetActive(false);
    Hub().OnCollectRewardButtonPress.Raise();
    EXPECT_TRUE(tracker.isTrackingProgress) << "a hidden tracker hears nothing";
    tracker.gameObject().SetActive(true);
    Hub().OnCollectRewardButtonPress.Raise();
    EXPECT_FALSE(tracker.isTrackingProgress);
}

TEST_F(ProgressTrackerTest, DestroyedTrackerLeavesTheHubAndAHubGoneFirstIsHarmless) {
    ProgressTracker& first = Tracker();
    engine.Destroy(&first.gameObject());
    // Checked without running a frame, so the tracker must unsubscribe during Destroy and not when
    // its memory goes.
    EXPECT_TRUE(Hub().OnPlayLevelButtonPress.empty());
    EXPECT_TRUE(Hub().OnCollectRewardButtonPress.empty());

    ProgressTracker& second = Tracker();
    UI::UiManager* hub = &Hub();
    EXPECT_FALSE(hub->OnPlayLevelButtonPress.empty());
    engine.Destroy(&hub->gameObject());
    engine.Frame(1.0 / 60.0);  // the hub's memory goes at the end of the frame
    // Disabling is when a tracker stops listening, so this would touch the hub if the tracker
    // still relied on its old pointer.
    second.SetEnabled(false);  // must not reach into the freed hub
    EXPECT_FALSE(second.isTrackingProgress);
}

TEST_F(ProgressTrackerTest, PlayAndCollectAreReachableByName) {
    ProgressTracker& tracker = Tracker();
    // Calls the operations directly, without any hub event; the result is asserted first, as the
    // flag says nothing about a name that was not found.
    ASSERT_TRUE(tracker.CallOperation("StartTrackingProgress"));
    EXPECT_TRUE(tracker.isTrackingProgress);
    ASSERT_TRUE(tracker.CallOperation("StopTrackingProgress"));
    EXPECT_FALSE(tracker.isTrackingProgress);
}

}  // namespace
