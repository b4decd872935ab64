/*
 * Checks how a rotator treats its object's world rotation when enabled, while spinning, when
 * switched off and when reset. Each test builds a spinner under a tilted parent, advances the
 * engine by chosen frame lengths and measures the angle between the actual and expected
 * quaternions. The tilted parent matters because it makes world and local rotation differ.
 */
#include "utilities/rotator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

// Gives the angle in degrees of the turn from one rotation to the other. The dot product of unit
// quaternions is the cosine of half that angle, hence the doubling: a quarter turn gives 0.7071,
// acos 45, result 90. The absolute value treats q and -q as the same rotation, and the cap at 1
// keeps rounding from pushing acos into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

class RotatorTest : public ::testing::Test {
protected:
    // A spinner on a turned stand, itself turned, with its fields set before it is enabled.
    Utility::Rotator& Make(bool enableRotation, const glm::vec3& speed) {
        Utility::Rotator* rotator = nullptr;
        np::GameObject* spinner = nullptr;
        {
            np::Engine::LifecycleSuspension hold(engine);
            np::GameObject& stand = engine.CreateObject("Stand");
            stand.transform().SetEulerAngles({20, 40, 0});
            spinner = &engine.CreateObject("Spinner");
            spinner->transform().SetParent(&stand.transform(), false);
            spinner->transform().SetLocalEulerAngles({0, 0, 70});
            rotator = spinner->AddComponent<Utility::Rotator>();
            rotator->enableRotation = enableRotation;
            rotator->rotateSpeed = speed;
        }
        engine.ActivateTree(*spinner);
        return *rotator;
    }

    np::Engine engine;
};

TEST_F(RotatorTest, EnablingSquaresTheObjectWithTheWorld) {
    Utility::Rotator& rotator = Make(false, {0, 90, 0});
    // The world rotation must be identity. Clearing only the local rotation would leave the
    // stand's 20 and 40 degree tilt.
    EXPECT_LT(AngleBetween(rotator.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    for (int i = 0; i < 4; ++i) engine.Frame(0.25);
    EXPECT_LT(AngleBetween(rotator.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);  // switched off
}

TEST_F(RotatorTest, SpinsInItsOwnSpaceAtItsSpeedWhateverTheFrameLengths) {
    Utility::Rotator& rotator = Make(true, {0, 90, 0});
    // Pre-tilt it: the turn must be about its own up axis, not the world's.
    rotator.transform().SetRotation(np::QuaternionFromEuler({30, 0, 0}));
    const glm::quat start = rotator.transform().rotation();
    for (double seconds : {0.25, 0.1, 0.25, 0.25, 0.1}) engine.Frame(seconds);  // 0.95 s
    // Multiplying on the right applies the turn in the object's own space; the other order would
    // turn it about the world's axis. The angle is 90 degrees per second times 0.95 s, or 85.5.
    const glm::quat expected = start * np::QuaternionFromEuler({0, 85.5f, 0});
    EXPECT_LT(AngleBetween(rotator.transform().rotation(), expected), 0.05f);
}

TEST_F(RotatorTest, StopsWhenRotationIsSwitchedOffAndResetsOnRequest) {
    Utility::Rotator& rotator = Make(true, {0, 0, 40});
    engine.Frame(0.25);
    rotator.EnableRotation(false);
    const glm::quat held = rotator.transform().rotation();
    for (int i = 0; i < 4; ++i) engine.Frame(0.25);
    EXPECT_LT(AngleBetween(rotator.transform().rotation(), held), 1e-3f);
    // One 0.25 s frame at 40 degrees per second turns it 10 degrees, which proves it was spinning
    // before the switch-off and gives the reset something to undo.
    EXPECT_GT(AngleBetween(held, glm::quat(1, 0, 0, 0)), 9.0f);
    EXPECT_TRUE(rotator.CallOperation("ResetRotation"));
    EXPECT_LT(AngleBetween(rotator.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

}  // namespace
