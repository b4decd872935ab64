// Camera maths: projections, the view from the transform, and the conversions between world,
// screen (pixels, origin bottom left) and viewport points. No GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/render_texture.h"

namespace {

// Checks the camera's projection and coordinate conversions against values that can be worked out
// by hand on a screen of 540 by 960 pixels. The fixture sets that size before each test and builds
// cameras from a position, Euler angles and a projection kind. The early tests pin down single
// directions and sizes, and the round-trip test then sends points through screen, viewport and ray
// conversions for many poses. The rest cover viewport rectangles, matrix overrides, the choice of
// main camera and rendering when nothing can be drawn.
constexpr float kEps = 1e-3f;

// GoogleTest builds a new fixture for each test, so cameras made in one test do not carry over
// into the next.
class CameraTest : public ::testing::Test {
protected:
    // The expected pixel values rest on this size: the screen centre is (270, 480) and the aspect
    // is 0.5625.
    void SetUp() override { engine.viewport().SetSize({540, 960}); }

    // Angles are in degrees. Whatever is not set here stays at the camera's defaults, and several
    // tests count on those, such as a vertical field of view of 60 degrees and a viewport that
    // covers the whole screen.
    np::Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, bool orthographic) {
        np::GameObject& object = engine.CreateObject("Camera");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        auto* camera = object.AddComponent<np::Camera>();
        camera->orthographic = orthographic;
        return *camera;
    }

    np::Engine engine;
};

// Removes the part of the offset that runs along the ray and measures what is left. This needs a
// direction of unit length. It treats the ray as an endless line, so a point behind the origin can
// also give 0, and callers must check the side separately.
float DistanceToRay(const np::Ray& ray, const glm::vec3& p) {
    const glm::vec3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST_F(CameraTest, PerspectiveProjectsTheAxisToTheCentreAndKeepsLeftHandedSides) {
    np::Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.0f, kEps);
    EXPECT_NEAR(centre.y, 480.0f, kEps);
    EXPECT_NEAR(centre.z, 10.0f, kEps) << "z is the distance in front of the camera";
    // Vertical field of view 60 degrees: a point 1 up at distance 10 sits 1/10/tan(30) of the
    // half height above the centre.
    const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 10});
    EXPECT_NEAR(up.y, 480.0f + 480.0f * (0.1f / std::tan(glm::radians(30.0f))), 0.01f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, 270.0f) << "+x is to the right";
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f) << "behind the camera has negative depth";
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsForwardAxis) {
    // Yaw 90: forward is +x, right is -z in a left-handed world.
    np::Camera& camera = MakeCamera({0, 0, 0}, {0, 90, 0}, false);
    const glm::vec3 ahead = camera.WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 270.0f, kEps);
    EXPECT_NEAR(ahead.z, 10.0f, kEps);
    // With forward along +x, the point at z -1 lies to the right of the axis, so its x must pass
    // the centre of 270.
    EXPECT_GT(camera.WorldToScreenPoint({10, 0, -1}).x, 270.0f);
    // Pitch down 90: looking at the floor, the top of the screen is +z.
    np::Camera& down = MakeCamera({0, 10, 0}, {90, 0, 0}, false);
    EXPECT_NEAR(down.WorldToScreenPoint({0, 0, 0}).y, 480.0f, kEps);
    EXPECT_GT(down.WorldToScreenPoint({0, 0, 1}).y, 480.0f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    np::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    camera.orthographicSize = 5.0f;
    // Size 5 makes the view 10 units high, or 96 pixels per unit, so y 5 lands at 480 + 480 = 960,
    // the top edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 5, 0}).y, 960.0f, kEps);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, -5, 3}).y, 0.0f, kEps) << "depth does not move points";
    // The half width follows from the aspect: 5 * 540 / 960 = 2.8125 units reaches the right edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({5.0f * 540.0f / 960.0f, 0, 0}).x, 540.0f, kEps);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 0}).z, 10.0f, kEps);
    // Screen y grows upwards, so (0, 960) is the top left corner and the ray starts at world y 5.
    const np::Ray ray = camera.ScreenPointToRay({0.0f, 960.0f});
    EXPECT_NEAR(glm::dot(ray.direction, glm::vec3(0, 0, 1)), 1.0f, kEps) << "orthographic rays are parallel";
    EXPECT_NEAR(ray.origin.y, 5.0f, kEps);
    EXPECT_NEAR(ray.origin.z, -10.0f + camera.nearClipPlane, kEps) << "rays start on the near plane";
}

TEST_F(CameraTest, PointsRoundTripThroughScreenViewportAndRays) {
    struct Pose {
        const char* name;
        glm::vec3 position;
        glm::vec3 euler;
        bool orthographic;
        // Left, bottom, width and height as fractions of the screen.
        glm::vec4 viewport;
    };
    // The poses mix pitch, yaw and roll with both projections and with partial viewports, so a
    // conversion that leaves out the viewport's offset or confuses two axes shows up in at least
    // one of them.
    const std::vector<Pose> poses = {
        {"perspective front", {0, 0, -10}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {"perspective tilted", {1.3f, 14.0f, -22.0f}, {12, 0, 0}, false, {0, 0, 1, 1}},
        {"perspective rolled", {-3, 2, 5}, {-20, 140, 10}, false, {0, 0, 1, 1}},
        {"orthographic hands", {1.3f, 24.0f, -12.5f}, {75, 0, 0}, true, {0, 0, 1, 1}},
        {"perspective close-up viewport", {0, 1, -4}, {5, -10, 0}, false, {0.55f, 0.62f, 0.4f, 0.3f}},
        {"orthographic viewport", {2, 3, -6}, {10, 20, 0}, true, {0.1f, 0.2f, 0.5f, 0.5f}},
    };
    // Not all of these fall on the screen. At depth 5 a full-screen 60 degree view is about 1.62
    // units wide on each side, so {2, 2, 5} projects to x of about 602, past 540. The conversions
    // must carry such points through without clamping.
    const std::vector<glm::vec3> offsets = {{0, 0, 8}, {1.5f, -2, 12}, {-3, 1, 20}, {0.2f, 4, 30}, {2, 2, 5}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        np::Camera& camera = MakeCamera(pose.position, pose.euler, pose.orthographic);
        camera.viewportRect = pose.viewport;
        for (const glm::vec3& offset : offsets) {
            // Points placed in the camera's own frame, so all are in front of it.
            const glm::vec3 world = camera.transform().TransformPoint(offset);
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            // The camera's object is not scaled, so the local z of the offset is also its depth in
            // world units.
            EXPECT_NEAR(screen.z, offset.z, 1e-2f);
            const np::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            // The tolerance grows with depth, since a small error in the ray's angle moves it
            // further from the point the farther away that point is.
            EXPECT_LT(DistanceToRay(ray, world), 2e-3f * offset.z) << "the ray through the pixel meets the point";
            // DistanceToRay cannot tell front from back, so this makes sure the ray points towards
            // the point.
            EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0.0f);
            const glm::vec3 viewport = camera.WorldToViewportPoint(world);
            // The viewport point keeps the depth in z, and without it the way back would fix only
            // a ray, not a point.
            const glm::vec3 back = camera.ViewportToWorldPoint(viewport);
            EXPECT_LT(glm::length(back - world), 2e-3f * offset.z);
            const glm::vec3 fromScreen = camera.ScreenToViewportPoint(screen);
            EXPECT_NEAR(fromScreen.x, viewport.x, 1e-4f);
            EXPECT_NEAR(fromScreen.y, viewport.y, 1e-4f);
            EXPECT_NEAR(fromScreen.z, screen.z, 1e-4f);
        }
    }
}

TEST_F(CameraTest, ViewportRectPlacesTheCameraOnTheScreen) {
    np::Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    camera.viewportRect = {0.5f, 0.25f, 0.5f, 0.5f};
    const glm::vec4 rect = camera.pixelRect();
    // x and width scale by 540, y and height by 960: 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(rect, glm::vec4(270, 240, 270, 480));
    EXPECT_FLOAT_EQ(camera.aspect(), 270.0f / 480.0f);
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
    // The view axis goes to the middle of the rectangle, 270 + 135 = 405, not to the middle of the
    // screen.
    EXPECT_NEAR(centre.x, 405.0f, kEps);
    EXPECT_NEAR(centre.y, 480.0f, kEps);
    // (270, 240) is the rectangle's lower left corner, hence viewport (0, 0); the depth of 7
    // passes through unchanged.
    EXPECT_EQ(camera.ScreenToViewportPoint({270, 240, 7}), glm::vec3(0, 0, 7));
    // A rectangle hanging over the edge is cut at the edge.
    camera.viewportRect = {0.75f, -0.5f, 0.5f, 1.0f};
    // Uncut, the rectangle would span x 405 to 675 and y -480 to 480. Cutting it to the screen
    // leaves a width of 135 and a height of 480, with y starting at 0.
    EXPECT_EQ(camera.pixelRect(), glm::vec4(405, 0, 135, 480));
    // A camera with a target measures against the target, not the screen.
    camera.viewportRect = {0, 0, 1, 1};
    camera.targetTexture = std::make_shared<np::RenderTexture>(64, 32);
    EXPECT_EQ(camera.pixelRect(), glm::vec4(0, 0, 64, 32));
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
}

TEST_F(CameraTest, BuildersMatchTheTextbookMatricesAndASetMatrixWins) {
    // The arguments are left, right, bottom, top, near and far. GLM indexes by column first, so
    // [3][0] is the x translation, here -(4 - 2) / 6.
    const glm::mat4 ortho = np::Camera::Orthographic(-2, 4, -1, 3, 0.5f, 10);
    EXPECT_FLOAT_EQ(ortho[0][0], 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(ortho[1][1], 2.0f / 4.0f);
    EXPECT_FLOAT_EQ(ortho[3][0], -(4.0f + -2.0f) / 6.0f);
    // A zero here keeps w free of depth, which is why distance does not shrink things. The
    // perspective matrix has -1 in the same place, making w the distance in front of a camera that
    // looks down -z.
    EXPECT_FLOAT_EQ(ortho[2][3], 0.0f);
    const glm::mat4 persp = np::Camera::Perspective(60, 0.5f, 0.3f, 1000);
    EXPECT_NEAR(persp[1][1], 1.0f / std::tan(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(persp[0][0], persp[1][1] / 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(persp[2][3], -1.0f);

    np::Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    const glm::mat4 standard = camera.projectionMatrix();
    EXPECT_NEAR(standard[1][1], persp[1][1], 1e-5f);
    camera.SetProjectionMatrix(ortho);
    EXPECT_EQ(camera.projectionMatrix(), ortho);
    // Changed while the set matrix is in force, so it has no effect yet. After the reset the
    // projection is built from the current field of view: half of 20 degrees gives 1 / tan(10),
    // about 5.67.
    camera.fieldOfView = 20.0f;
    EXPECT_EQ(camera.projectionMatrix(), ortho) << "the set matrix holds until reset";
    camera.ResetProjectionMatrix();
    EXPECT_NEAR(camera.projectionMatrix()[1][1], 1.0f / std::tan(glm::radians(10.0f)), 1e-5f);
}

TEST_F(CameraTest, ViewMatrixIgnoresScaleAndFlipsForwardToMinusZ) {
    np::Camera& camera = MakeCamera({1, 2, 3}, {0, 0, 0}, false);
    camera.transform().SetLocalScale({3, 3, 3});
    const glm::vec4 v = camera.worldToCameraMatrix() * glm::vec4(1, 2, 8, 1);
    // The point is 5 units ahead of the camera, at z 8 against 3. If the scale of 3 entered the
    // view matrix, the result would be about -1.67.
    EXPECT_NEAR(v.z, -5.0f, kEps);
    EXPECT_NEAR(v.x, 0.0f, kEps);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(np::Camera::main(), nullptr);
    np::Camera& other = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_EQ(np::Camera::main(), nullptr) << "untagged cameras do not count";
    np::Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    main.gameObject().SetTag("MainCamera");
    EXPECT_EQ(np::Camera::main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(np::Camera::main(), nullptr);
    // Enabled again so that the inactive object alone explains the null result below; either
    // condition is enough to rule a camera out.
    main.SetEnabled(true);
    main.gameObject().SetActive(false);
    EXPECT_EQ(np::Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, RenderWithoutARendererLeavesTheTargetAlone) {
    // The renderer is one per process; in a run of every test in one process the offscreen
    // renderer of an earlier suite may still be alive.
    if (np::Renderer::Current()) GTEST_SKIP() << "a renderer of another test is still running in this process";
    np::Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_FALSE(camera.Render()) << "no target";
    // Supplying a target removes the first reason to fail, so the next call tests the missing
    // renderer by itself.
    camera.targetTexture = std::make_shared<np::RenderTexture>(8, 8);
    EXPECT_FALSE(camera.Render()) << "no renderer running";
    // A failed render must leave no trace: the target's count stays at 0 and it holds no pixels.
    EXPECT_EQ(camera.targetTexture->renderCount(), 0u);
    EXPECT_TRUE(camera.targetTexture->rgbPixels().empty());
}

}  // namespace
