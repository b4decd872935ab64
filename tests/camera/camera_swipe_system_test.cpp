// Page turns between the main menu and the tool view.
#include <string>
#include <vector>

#include "camera_rig_fixture.h"

namespace {

using camera_test::CameraRigTest;

// Records both page events in the order they are raised, with the engine time of each, so tests
// can check order, page number and delay together.
class CameraPagesTest : public CameraRigTest {
protected:
    struct PageEvent {
        std::string event;
        int page;
        double time;
    };

    void SetUp() override {
        // Must run first: it creates the hub that the two listeners are added to.
        CameraRigTest::SetUp();
        ui->OnCurrentPageTurning.Add([this](int page) { events.push_back({"OnCurrentPageTurning", page, engine->time().time}); });
        ui->OnPageChanged.Add([this](int page) { events.push_back({"OnPageChanged", page, engine->time().time}); });
    }

    std::vector<PageEvent> events;
};

// The turning event carries the page being left, 1, and the changed event the page reached, 2.
// Both arrive inside the button press, before any frame runs. The 1.5 second wait is longer than a
// main menu move, so a move started by mistake would show.
TEST_F(CameraPagesTest, ToolViewTurnsAtOnceWithoutMovingTheRig) {
    const glm::vec3 before = rig->transform().position();
    ui->OnGotoToolStoreButtonPress.Raise();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "OnCurrentPageTurning");
    EXPECT_EQ(events[0].page, 1);
    EXPECT_EQ(events[1].event, "OnPageChanged");
    EXPECT_EQ(events[1].page, 2);
    EXPECT_EQ(pages->currentPageNo(), 2);
    Run(1.5);
    EXPECT_EQ(rig->transform().position(), before);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CameraPagesTest, BackToTheMainMenuTurnsAtOnceAndArrivesOneSecondLater) {
    ui->OnGotoToolStoreButtonPress.Raise();
    // Drops the two events of the tool view turn, so the indexes below count only the way back.
    events.clear();
    const double pressed = engine->time().time;
    ui->OnBackToMainMenuButtonPress.Raise();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "OnCurrentPageTurning");
    EXPECT_EQ(events[0].page, 2) << "the page being left";
    EXPECT_EQ(pages->currentPageNo(), 1);
    EXPECT_TRUE(pages->isMovingAutomatic());

    Run(0.5);
    EXPECT_EQ(events.size(), 1u) << "still moving";
    // The rig starts at x = 2 and heads for pageValues[1] = 3, so mid-move its x lies strictly
    // between them.
    const float halfway = rig->transform().position().x;
    EXPECT_GT(halfway, 2.0f);
    EXPECT_LT(halfway, 3.0f);
    Run(0.55);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, "OnPageChanged");
    EXPECT_EQ(events[1].page, 1);
    // Arrival falls on a whole frame, hence the tolerance of one and a half frames.
    EXPECT_NEAR(events[1].time - pressed, 1.0, 1.5 / 60.0);
    EXPECT_FALSE(pages->isMovingAutomatic());
    // Only x moves, to the main menu page's value.
    EXPECT_EQ(rig->transform().position(), glm::vec3(3.0f, kRig.y, kRig.z));
    Run(1.0);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CameraPagesTest, WithoutAMainMenuValueThePageStillChanges) {
    // The main menu reads index 1, which a single value does not have. Both events are then raised
    // at once and the rig stays put, with no move to wait for.
    pages->pageValues = {0.0f};
    ui->OnBackToMainMenuButtonPress.Raise();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, "OnPageChanged");
    EXPECT_EQ(events[1].page, 1);
    EXPECT_FALSE(pages->isMovingAutomatic());
    EXPECT_EQ(rig->transform().position(), kRig);
}

// Starts from page 2 so that the return to page 1 is visible. Play goes there without an automatic
// move and sets the stop flag; collecting the reward clears the flag and leaves the page alone.
TEST_F(CameraPagesTest, PlaySwitchesTheCameraAnimationOnAndTheRewardLetsGo) {
    ui->OnGotoToolStoreButtonPress.Raise();
    animator->SetEnabled(false);
    ui->OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(pages->shouldStop());
    EXPECT_EQ(pages->currentPageNo(), 1);
    EXPECT_FALSE(pages->isMovingAutomatic());

    ui->OnCollectRewardButtonPress.Raise();
    EXPECT_FALSE(pages->shouldStop());
    EXPECT_EQ(pages->currentPageNo(), 1);
}

}  // namespace
