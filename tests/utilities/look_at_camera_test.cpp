/*
 * Places a marker on a turned stand, moves a tagged camera around it and measures how far the
 * marker's forward direction is from the direction to the camera. One component must turn once at
 * its start, the other on each frame and with chosen axes locked. Each test changes the scene,
 * runs a frame and then reads the transforms, as the turning happens inside the frame. The last
 * test is separate and checks the projection of world points to pixels.
 */
#include "utilities/look_at_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "utilities/dav_ezevu.h"
#include "utilities/look_ui_at_camera.h"

namespace {

// The angle between two directions, in degrees.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Neither input may have zero length.
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// A main camera up, to the right of and behind a marker on a turned stand.
class LookAtCameraTest : public ::testing::Test {
protected:
    LookAtCameraTest() {
        cameraObject = &engine.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<np::Camera>();
        cameraObject->transform().SetPosition({3, 4, -5});
        stand = &engine.CreateObject("Stand");
        stand->transform().SetPosition({0, 1, 0});
        // The turn makes the marker's local and world rotations differ, so code that mixes them up
        // fails the locked axis test.
        stand->transform().SetEulerAngles({0, 30, 0});
        marker = &engine.CreateObject("Marker");
        marker->transform().SetParent(&stand->transform(), false);
    }
    // Worked out afresh on each call, so it follows camera moves. At the start it is (3, 4, -5) -
    // (0, 1, 0) = (3, 3, -5).
    glm::vec3 ToCamera() const { return cameraObject->transform().position() - marker->transform().position(); }

    np::Engine engine;
    np::GameObject* cameraObject = nullptr;
    np::Camera* camera = nullptr;
    np::GameObject* stand = nullptr;
    np::GameObject* marker = nullptr;
};

TEST_F(LookAtCameraTest, LookAtCameraFacesTheCameraOnceWhenItStarts) {
    marker->AddComponent<Utility::LookAtCamera>();
    engine.Frame(0.02);
    EXPECT_LT(AngleBetween(marker->transform().forward(), ToCamera()), 0.05f);
    // The direction becomes (-6, -1, 2), about 138 degrees from the old one, so a marker that has
    // not turned again is far beyond the limit of 30.
    cameraObject->transform().SetPosition({-6, 0, 2});
    engine.Frame(0.02);
    EXPECT_GT(AngleBetween(marker->transform().forward(), ToCamera()), 30.0f) << "it turned only once";
}

TEST_F(LookAtCameraTest, LookUiAtCameraFollowsTheCameraEveryFrame) {
    auto* look = marker->AddComponent<Utility::LookUiAtCamera>();
    engine.Frame(0.02);
    EXPECT_EQ(look->cameraTransform(), &cameraObject->transform());
    EXPECT_LT(AngleBetween(marker->transform().forward(), ToCamera()), 0.05f);
    cameraObject->transform().SetPosition({-6, 0, 2});
    engine.Frame(0.02);
    EXPECT_LT(AngleBetween(marker->transform().forward(), ToCamera()), 0.05f);
}

TEST_F(LookAtCameraTest, LockedAxesStayAtZeroWhileTheOthersStillTurnTowardsTheCamera) {
    struct Case {
        bool lockX, lockY, lockZ;
    };
    // No case locks z, yet z is expected to be 0 in all three: facing the camera needs no roll.
    // With x and y both locked, no turn is left at all.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, false}}) {
        // Back to no rotation (glm takes w first), so one case's result cannot pass for the next
        // one's.
        marker->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        auto* look = marker->AddComponent<Utility::LookUiAtCamera>();
        look->lockX = c.lockX;
        look->lockY = c.lockY;
        look->lockZ = c.lockZ;
        engine.Frame(0.02);
        const glm::vec3 euler = marker->transform().localEulerAngles();
        const std::string which = std::string(c.lockX ? "x" : "") + (c.lockY ? "y" : "") + (c.lockZ ? "z" : "");
        // The camera as the stand sees it: the tilt it needs is the elevation there.
        const glm::vec3 local = glm::inverse(stand->transform().rotation()) * ToCamera();
        // For the offset (3, 3, -5) the elevation is atan2(3, 5.83), about 27.2 degrees. The
        // heading is about 149 degrees in the world and 119 after taking off the stand's 30.
        const float elevation = glm::degrees(std::atan2(local.y, std::hypot(local.x, local.z)));
        const float heading = glm::degrees(std::atan2(local.x, local.z));
        // Angles that differ by whole turns count as equal: 332.8 against -27.2 differs by 360,
        // which leaves 0.
        auto near = [](float degrees, float expected) { return std::abs(std::remainder(degrees - expected, 360.0f)); };
        if (c.lockX) {
            EXPECT_LT(near(euler.x, 0.0f), 0.01f) << which;
        } else {
            // A positive turn about x tips forward downwards, so looking up is negative.
            EXPECT_LT(near(euler.x, -elevation), 0.05f) << which << ": tilted up towards the camera";
        }
        if (c.lockY) {
            EXPECT_LT(near(euler.y, 0.0f), 0.01f) << which << ": no yaw";
        } else {
            EXPECT_LT(near(euler.y, heading), 0.05f) << which << ": turned sideways towards the camera";
        }
        EXPECT_LT(near(euler.z, 0.0f), 0.01f) << which;
        // Removed before the next case, or two components with different locks would turn the same
        // marker.
        engine.Destroy(look);
    }
}

TEST_F(LookAtCameraTest, NoMainCameraLeavesTheObjectAsItWas) {
    cameraObject->SetActive(false);
    // A rotation other than zero, so that a reset to none would be noticed. The comparison below
    // is exact because nothing should write to it.
    marker->transform().SetLocalEulerAngles({10, 20, 0});
    const glm::quat before = marker->transform().rotation();
    marker->AddComponent<Utility::LookAtCamera>();
    auto* look = marker->AddComponent<Utility::LookUiAtCamera>();
    engine.Frame(0.02);
    EXPECT_EQ(marker->transform().rotation(), before);
    EXPECT_EQ(look->cameraTransform(), nullptr);
    // A camera that turns up later is followed from then on.
    cameraObject->SetActive(true);
    engine.Frame(0.02);
    EXPECT_LT(AngleBetween(marker->transform().forward(), ToCamera()), 0.05f);
}

TEST_F(LookAtCameraTest, WorldToScreenGivesPixelsAndDepth) {
    cameraObject->transform().SetPosition({0, 0, 0});
    const glm::vec4 pixels = camera->pixelRect();
    // A point straight ahead lands in the middle of the rectangle, whose z and w are width and
    // height. The third value is the distance in world units, not a depth from 0 to 1.
    const glm::vec3 ahead = Utility::DavEzevu::GetWorldToScreenPositon(*camera, {0, 0, 10});
    EXPECT_NEAR(ahead.x, pixels.x + pixels.z * 0.5f, 1e-3f);
    EXPECT_NEAR(ahead.y, pixels.y + pixels.w * 0.5f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // On the top edge of the view (half the vertical field of view up): the top pixel row.
    const float up = 4.0f * std::tan(glm::radians(camera->fieldOfView * 0.5f));
    const glm::vec3 top = Utility::DavEzevu::GetWorldToScreenPositon(*camera, {0, up, 4});
    EXPECT_NEAR(top.y, pixels.y + pixels.w, 1e-2f);
    EXPECT_NEAR(top.z, 4.0f, 1e-4f);
}

}  // namespace
