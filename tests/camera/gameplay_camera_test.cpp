// The camera of the real "Gameplay" scene: its rig, its views and the arrival at the hands.
#include <glm/gtc/quaternion.hpp>

#include "camera/camera_movement_manager.h"
#include "camera/camera_swipe_system.h"
#include "game_flow/game_manager/gameplay_fixture.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"

namespace {

using CameraMovement::CameraMovementManager;
using CameraMovement::CameraSwipeSystem;

// Runs on the loaded scene and compares the camera with the view positions and angles stored in
// its movement manager, so retuning a view in the scene does not break these tests.
class GameplayCameraTest : public GameplayFixture {
protected:
    // Call this first in each test: it fills camera and views, which At and the tests dereference.
    // The camera is looked up by its tag, so the scene object has to keep it.
    void Load() {
        LoadScene();
        np::GameObject* object = engine->FindWithTag("MainCamera");
        ASSERT_NE(object, nullptr);
        camera = object->GetComponent<np::Camera>();
        views = object->GetComponent<CameraMovementManager>();
        ASSERT_TRUE(camera && views);
    }
    bool At(const glm::vec3& position, const glm::vec3& euler) const {
        const np::Transform& t = camera->transform();
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped. The dot is the cosine of half the angle between them, so the limit used below
        // allows about 0.16 degrees.
        const float turn = std::abs(glm::dot(t.rotation(), np::QuaternionFromEuler(euler)));
        return glm::distance(t.position(), position) < 1e-3f && turn > 1.0f - 1e-6f;
    }

    np::Camera* camera = nullptr;
    CameraMovementManager* views = nullptr;
};

TEST_F(GameplayCameraTest, MainCameraHangsUnderALevelRigThatTurnsThePages) {
    Load();
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->orthographicSize, CameraMovementManager::kUnfocusedSize);
    EXPECT_EQ(np::Camera::main(), camera);
    np::Transform* rig = camera->transform().parent();
    ASSERT_NE(rig, nullptr);
    // The manager's camParent has to be the camera's actual parent; tilting some other object
    // would leave the view unchanged.
    EXPECT_EQ(views->camParent.get(), &rig->gameObject());
    EXPECT_EQ(rig->rotation(), glm::quat(1, 0, 0, 0));
    auto* pages = rig->gameObject().GetComponent<CameraSwipeSystem>();
    ASSERT_NE(pages, nullptr);
    // Index 1 is read next, so a shorter list has to stop the test here.
    ASSERT_GE(pages->pageValues.size(), 2u);
    EXPECT_EQ(pages->pageValues[1], rig->position().x) << "the rig starts on the main menu page";
    // The page turner and the movement manager must share one animator, since both switch it on
    // for the view moves.
    EXPECT_EQ(pages->animator.get(), views->cameraAnimator());
    EXPECT_TRUE(At(views->customerViewPosition, views->customerViewEuler));
}

TEST_F(GameplayCameraTest, FocusOnTheHandsArrivesOnceWhenTheMoveEnds) {
    Load();
    ui()->OnPlayLevelButtonPress.Raise();
    const double pressed = engine->time().time;
    Run(1.0);
    EXPECT_EQ(Count("OnCameraFocusedOnHand"), 0);
    EXPECT_FALSE(At(views->handsViewPosition, views->handsViewEuler));
    Run(0.5);
    ASSERT_EQ(Count("OnCameraFocusedOnHand"), 1);
    // The move lasts 1.2 seconds, so the checks at 1.0 and 1.5 seconds lie on either side of its
    // end. The tolerance is two and a half frames, about 0.04 seconds.
    EXPECT_NEAR(Last("OnCameraFocusedOnHand")->time - pressed, 1.2, 2.5 / 60.0);
    EXPECT_TRUE(gm()->isCameraFocused());
    EXPECT_TRUE(At(views->handsViewPosition, views->handsViewEuler));
    Run(3.0);
    EXPECT_EQ(Count("OnCameraFocusedOnHand"), 1);
    EXPECT_TRUE(At(views->handsViewPosition, views->handsViewEuler));
}

TEST_F(GameplayCameraTest, LevelCompleteTurnsTheCameraBackToTheCustomer) {
    Load();
    ui()->OnPlayLevelButtonPress.Raise();
    // Longer than the 1.2 second move, so the camera is at the hands before the level completes.
    // The count of 1 at the end shows that the way back raises no second arrival.
    Run(1.5);
    ui()->OnLevelComplete.Raise(1);
    Run(1.5);
    EXPECT_TRUE(At(views->customerViewPosition, views->customerViewEuler));
    EXPECT_EQ(Count("OnCameraFocusedOnHand"), 1);
}

}  // namespace
