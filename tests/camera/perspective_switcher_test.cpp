// Switching a camera between perspective and orthographic through its matrix blender.
#include "camera/perspective_switcher.h"

#include <gtest/gtest.h>

#include "camera/matrix_blender.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace {

using CameraMovement::MatrixBlender;
using CameraMovement::PerspectiveSwitcher;

// The shared camera has a blender but no switcher; each test adds its own, so it controls when the
// switcher's first frame runs.
class PerspectiveSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.viewport().SetSize({540, 960});
        np::GameObject& object = engine.CreateObject("Camera");
        camera = object.AddComponent<np::Camera>();
        object.AddComponent<MatrixBlender>();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Frame(1.0 / 60.0);
    }

    np::Engine engine;
    np::Camera* camera = nullptr;
};

TEST_F(PerspectiveSwitcherTest, SwitcherStartsInPerspectiveAndSwitchesBothWays) {
    auto* switcher = camera->gameObject().AddComponent<PerspectiveSwitcher>();
    Run(1.0 / 60.0);  // Start
    // The aspect comes from the viewport set up above: 540 / 960 = 0.5625.
    EXPECT_NEAR(switcher->aspect, 540.0f / 960.0f, 1e-6f);
    EXPECT_EQ(camera->projectionMatrix(), switcher->perspective);
    EXPECT_FALSE(switcher->orthoOn);
    // Its matrices are the engine's own for cameras with the same settings.
    np::Camera* probe = engine.CreateObject("Probe").AddComponent<np::Camera>();
    // The probe never has a matrix set on it, so it works out its projection from these fields,
    // first as perspective and then as orthographic.
    probe->nearClipPlane = 0.3f;
    probe->farClipPlane = 1000.0f;
    probe->fieldOfView = 60.0f;
    EXPECT_EQ(probe->projectionMatrix(), switcher->perspective);
    probe->orthographic = true;
    probe->orthographicSize = 50.0f;
    EXPECT_EQ(probe->projectionMatrix(), switcher->ortho);

    camera->orthographic = false;
    switcher->SwitchToOrthographic();
    EXPECT_TRUE(switcher->orthoOn);
    // 15 frames fall between the end of the blend at 12 frames (0.2 s) and the marking at 18 (0.3
    // s). This shows the flag changes only after the matrix has arrived; the next 6 frames pass
    // the 18.
    Run(0.25);
    EXPECT_EQ(camera->projectionMatrix(), switcher->ortho) << "blended in 0.2 s";
    EXPECT_FALSE(camera->orthographic);
    Run(0.1);
    EXPECT_TRUE(camera->orthographic) << "marked orthographic 0.3 s after the switch";

    switcher->SwitchToPerspective();
    EXPECT_FALSE(switcher->orthoOn);
    // 21 frames lie between the blend's end at 18 (0.3 s) and the marking at 24 (0.4 s); the 6
    // frames after them reach 27.
    Run(0.35);
    EXPECT_EQ(camera->projectionMatrix(), switcher->perspective) << "blended in 0.3 s";
    EXPECT_TRUE(camera->orthographic);
    Run(0.1);
    EXPECT_FALSE(camera->orthographic) << "marked perspective 0.4 s after the switch";
}

TEST_F(PerspectiveSwitcherTest, WithoutABlenderTheSwitchesStillMarkTheCamera) {
    // This camera gets its own object because the fixture's one already carries a blender.
    np::Camera* bare = engine.CreateObject("Bare").AddComponent<np::Camera>();
    auto* switcher = bare->gameObject().AddComponent<PerspectiveSwitcher>();
    Run(1.0 / 60.0);
    switcher->SwitchToOrthographic();
    Run(0.35);
    EXPECT_TRUE(bare->orthographic);
    // The switcher's explicit matrix stays in force even though the flag now says orthographic:
    // the flag alone does not change a projection that has been set.
    EXPECT_EQ(bare->projectionMatrix(), switcher->perspective) << "nothing blends it";
}

}  // namespace
