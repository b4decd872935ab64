// The gameplay camera's view moves, zoom and tilt, on a rig driven frame by frame.
#include <cmath>
#include <vector>

#include "camera_rig_fixture.h"

namespace {

using camera_test::CameraRigTest;
using CameraMovement::CameraMovementManager;
using Enums::AbTestingManager;

TEST_F(CameraRigTest, PlayMovesTheCameraToTheHandsAndLevelCompleteBringsItBack) {
    const np::Transform& t = cameraObject->transform();
    EXPECT_LT(glm::distance(t.position(), kCustomerPosition), 1e-4f);

    ui->OnPlayLevelButtonPress.Raise();
    EXPECT_TRUE(movement->lookingAtHands());
    Run(0.6);
    const glm::vec3 halfway = t.position();
    EXPECT_GT(glm::distance(halfway, kCustomerPosition), 1.0f) << "on its way";
    EXPECT_GT(glm::distance(halfway, kHandsPosition), 1.0f) << "not there yet";
    Run(0.7);
    EXPECT_LT(glm::distance(t.position(), kHandsPosition), 1e-3f);
    EXPECT_LT(AngleBetween(t.rotation(), np::QuaternionFromEuler(kHandsEuler)), 0.05f);
    Run(1.0);
    EXPECT_LT(glm::distance(t.position(), kHandsPosition), 1e-3f) << "it stays on the hands";

    // Something switched the animator off meanwhile; level complete switches it back on.
    animator->SetEnabled(false);
    // The way back is played by the animator too, so with the animator left off the camera would
    // stay on the hands.
    ui->OnLevelComplete.Raise(1);
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(movement->lookingAtHands());
    Run(1.3);
    EXPECT_LT(glm::distance(t.position(), kCustomerPosition), 1e-3f);
    EXPECT_LT(AngleBetween(t.rotation(), np::QuaternionFromEuler(kCustomerEuler)), 0.05f);
}

// The checks at 1.1 and 1.3 seconds bracket the end of the move. The long wait after it would
// expose an arrival raised on every frame spent at the hands, and the second round shows that the
// announcement is armed again by the next move.
TEST_F(CameraRigTest, ArrivalAtTheHandsIsAnnouncedOnceAtTheEndOfEachMove) {
    ui->OnPlayLevelButtonPress.Raise();
    Run(1.1);
    EXPECT_EQ(arrivals->calls, 0) << "still moving";
    Run(0.2);
    EXPECT_EQ(arrivals->calls, 1);
    Run(3.0);
    EXPECT_EQ(arrivals->calls, 1) << "staying on the hands announces nothing more";

    ui->OnLevelComplete.Raise(1);
    Run(1.5);
    EXPECT_EQ(arrivals->calls, 1) << "the way back is not an arrival";
    ui->OnPlayLevelButtonPress.Raise();
    Run(1.3);
    EXPECT_EQ(arrivals->calls, 2) << "the next customer's move arrives again";
}

// With the A/B variable off the camera neither zooms nor tilts, and the views still follow.
TEST_F(CameraRigTest, WithoutCameraTiltThereIsNoZoomOrTiltButTheViewsStillMove) {
    // Set before any event is raised, so the focus, the activity start and the tilt call below all
    // meet the switched-off variable. With it on, a tilt of 0 would roll the rig by 0.75 degrees.
    AbTestingManager::ab_camera_tilt = 0;
    ui->OnPlayLevelButtonPress.Raise();
    ui->OnActivityStarted.Raise(nullptr, 1);
    ui->OnCameraFocus.Raise(true);
    movement->TiltCamera(0.0f);
    Run(1.3);
    EXPECT_EQ(camera->orthographicSize, CameraMovementManager::kUnfocusedSize);
    EXPECT_FALSE(movement->isZooming());
    EXPECT_LT(AngleBetween(rig->transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-4f);
    EXPECT_LT(glm::distance(cameraObject->transform().position(), kHandsPosition), 1e-3f);

    ui->OnLevelComplete.Raise(1);
    Run(1.3);
    EXPECT_LT(glm::distance(cameraObject->transform().position(), kCustomerPosition), 1e-3f);
}

// The curve is symmetric, so after 30 of 60 frames the size is midway between 6 and 5, at 5.5. The
// second run goes to frame 63, just past the end, where the size must be exactly 5 and not merely
// close to it.
TEST_F(CameraRigTest, FocusZoomsToFiveAndBackToSixAlongTheCurveInOneSecond) {
    AbTestingManager::ab_camera_tilt = 1;
    ui->OnCameraFocus.Raise(true);
    EXPECT_EQ(camera->orthographicSize, 6.0f) << "the zoom starts with the next frame";
    Run(0.5);
    EXPECT_NEAR(camera->orthographicSize, 5.5f, 0.05f) << "halfway along the ease-in-out curve";
    Run(0.55);
    EXPECT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_FALSE(movement->isZooming());

    ui->OnCameraFocus.Raise(false);
    Run(1.05);
    EXPECT_EQ(camera->orthographicSize, 6.0f);
}

TEST_F(CameraRigTest, FocusDuringAZoomRestartsFromTheCurrentSizeWithoutAJump) {
    AbTestingManager::ab_camera_tilt = 1;
    ui->OnCameraFocus.Raise(true);
    Run(0.5);
    const float reached = camera->orthographicSize;
    // These bounds make sure the first zoom really is under way; if it had finished or never
    // begun, the rest would prove nothing about an interruption.
    ASSERT_LT(reached, 5.9f);
    ASSERT_GT(reached, 5.1f);

    ui->OnCameraFocus.Raise(false);
    EXPECT_EQ(camera->orthographicSize, reached);
    // The first zoom would have reached 5 within these frames; only the new one may run, and
    // it climbs steadily from where the first one stopped.
    float last = reached;
    // 62 frames cover the one-second zoom with two to spare. From about 5.5 to 6 the climb
    // averages some 0.008 a frame, so a step of 0.05 would be a jump, and any drop would mean the
    // first zoom is still writing the size.
    for (int frame = 0; frame < 62; ++frame) {
        Step();
        EXPECT_GE(camera->orthographicSize, last) << "frame " << frame;
        EXPECT_LT(camera->orthographicSize - last, 0.05f) << "frame " << frame;
        last = camera->orthographicSize;
    }
    EXPECT_EQ(camera->orthographicSize, 6.0f);
}

// Pairs a sideways tool position with the roll expected in degrees. The roll is 0.75 - 1.5 *
// delta, with delta first limited to 0..1: 0.25 gives 0.375, while -1 and 2 give the same rolls as
// 0 and 1.
struct TiltCase {
    float delta;
    float roll;
};

TEST_F(CameraRigTest, TiltRollsTheRigWithTheToolsSidewaysPosition) {
    AbTestingManager::ab_camera_tilt = 1;
    ui->OnActivityStarted.Raise(nullptr, 1);
    const std::vector<TiltCase> cases = {{0.0f, 0.75f}, {0.5f, 0.0f}, {1.0f, -0.75f}, {0.25f, 0.375f},
                                         {-1.0f, 0.75f}, {2.0f, -0.75f}};
    for (const TiltCase& c : cases) {
        SCOPED_TRACE("delta " + std::to_string(c.delta));
        rig->transform().SetEulerAngles({4.0f, 10.0f, 0.0f});  // pitch and yaw are put back to 0
        movement->TiltCamera(c.delta);
        // Comparing the whole rotation proves that pitch and yaw are 0 again, which the signed
        // roll read on the next line depends on.
        EXPECT_LT(AngleBetween(rig->transform().rotation(), np::QuaternionFromEuler({0.0f, 0.0f, c.roll})), 1e-3f);
        EXPECT_NEAR(RigRoll(), c.roll, 1e-3f);
    }
}

// The rig starts at a roll of 0.75 degrees. Halfway through it must have left that value without
// having reached 0, which rules out both a snap and a late start.
TEST_F(CameraRigTest, ActivityEndEasesTheRigBackToLevelInAboutASecond) {
    AbTestingManager::ab_camera_tilt = 1;
    ui->OnActivityStarted.Raise(nullptr, 1);
    movement->TiltCamera(0.0f);
    ui->OnActivityCompleted.Raise(nullptr);
    EXPECT_FALSE(movement->tiltWithTool);
    Run(0.5);
    EXPECT_GT(RigRoll(), 0.1f);
    EXPECT_LT(RigRoll(), 0.65f);
    Run(0.55);
    EXPECT_FALSE(movement->isUntilting());
    // In glm's constructor w comes first, so this is the identity rotation. The comparison is
    // exact: the untilt must end on level itself, with no small remainder.
    EXPECT_EQ(rig->transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(CameraRigTest, TiltBetweenActivitiesIsIgnoredUntilTheNextOneStarts) {
    AbTestingManager::ab_camera_tilt = 1;
    ui->OnActivityStarted.Raise(nullptr, 1);
    movement->TiltCamera(1.0f);
    ui->OnActivityCompleted.Raise(nullptr);
    // Lets the untilt finish first, so that a tilt wrongly accepted on the next line could not be
    // hidden by it.
    Run(1.1);
    movement->TiltCamera(0.0f);
    Step();
    EXPECT_EQ(rig->transform().rotation(), glm::quat(1, 0, 0, 0));

    ui->OnActivityStarted.Raise(nullptr, 2);
    movement->TiltCamera(0.0f);
    EXPECT_NEAR(RigRoll(), 0.75f, 1e-3f);
}

// The next activity starts right after the last one completed; dragging its tool must not be
// undone by the untilt still running.
TEST_F(CameraRigTest, DraggingTheNextToolTakesOverFromARunningUntilt) {
    AbTestingManager::ab_camera_tilt = 1;
    ui->OnActivityStarted.Raise(nullptr, 1);
    movement->TiltCamera(0.0f);
    ui->OnActivityCompleted.Raise(nullptr);
    ui->OnActivityStarted.Raise(nullptr, 1);
    Run(0.3);
    ASSERT_TRUE(movement->isUntilting());
    // The untilt is 18 frames in and would need about 42 more. The 60 frames that follow outlast
    // it, so a roll still at -0.75 shows that the drag cancelled it instead of only overriding it
    // for a frame.
    movement->TiltCamera(1.0f);
    Run(1.0);
    EXPECT_NEAR(RigRoll(), -0.75f, 1e-3f);
}

// Switches tilting directly, without activity events. No frame passes between the disabling and
// the first check, so the roll is still -0.75 there; the untilt only moves the rig once frames
// run.
TEST_F(CameraRigTest, DisablingTiltWithToolUntiltsAndStopsFurtherTilts) {
    AbTestingManager::ab_camera_tilt = 1;
    movement->EnableTiltWithTool();
    movement->TiltCamera(1.0f);
    movement->DisableTiltWithTool();
    movement->TiltCamera(0.0f);
    EXPECT_NEAR(RigRoll(), -0.75f, 1e-3f) << "ignored: tilting is off";
    Run(1.05);
    EXPECT_EQ(rig->transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(CameraRigTest, DisabledManagerNoLongerFollowsTheHub) {
    // The variable is on so that the missing zoom and tilt can only come from the disabled
    // manager. The 1.3 seconds below would be enough for the view move and the zoom to finish.
    AbTestingManager::ab_camera_tilt = 1;
    movement->SetEnabled(false);
    ui->OnPlayLevelButtonPress.Raise();
    ui->OnCameraFocus.Raise(true);
    ui->OnActivityStarted.Raise(nullptr, 1);
    Run(1.3);
    EXPECT_FALSE(movement->tiltWithTool);
    EXPECT_EQ(camera->orthographicSize, 6.0f);
    EXPECT_LT(glm::distance(cameraObject->transform().position(), kCustomerPosition), 1e-3f);
}

}  // namespace
