// Blending a camera's projection matrix towards another one.
#include "camera/matrix_blender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace {

using CameraMovement::MatrixBlender;

// Every entry gets its own value, so a swapped row and column or a skipped entry can't go
// unnoticed: with start -3.1, column 1 row 2 is -3.1 + 6 * 0.37 = -0.88.
glm::mat4 Numbered(float start) {
    glm::mat4 m(0.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m[c][r] = start + static_cast<float>(c * 4 + r) * 0.37f;
    return m;
}

// A blend time and the share it must give. Times outside 0 to 1 are held at the nearer end: -1
// gives share 0 and 3 gives share 1.
struct LerpCase {
    float time;
    float expectedShare;  // of the way from `from` to `to`
};

TEST(MatrixLerp, InterpolatesEveryEntryAndEndsExactlyOnTheTarget) {
    const glm::mat4 from = Numbered(-3.1f), to = Numbered(7.9f);
    const std::vector<LerpCase> cases = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (const LerpCase& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        const glm::mat4 m = MatrixBlender::MatrixLerp(from, to, c.time);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                EXPECT_NEAR(m[col][row], from[col][row] + (to[col][row] - from[col][row]) * c.expectedShare, 1e-5f)
                    << col << "," << row;
            }
    }
    // The ends are compared without a tolerance, because rounding in from + (to - from) * 1 could
    // otherwise leave the result a hair off the target.
    EXPECT_EQ(MatrixBlender::MatrixLerp(from, to, 1.0f), to);
    EXPECT_EQ(MatrixBlender::MatrixLerp(from, to, 0.0f), from);
}

// A camera and its blender on one object, driven by a bare engine. The 540x960 viewport has the
// same aspect, 0.5625, that both matrices below are built for.
class ProjectionBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.viewport().SetSize({540, 960});
        np::GameObject& object = engine.CreateObject("Camera");
        camera = object.AddComponent<np::Camera>();
        blender = object.AddComponent<MatrixBlender>();
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame, so 0.25 s is 15 frames even if
    // the product comes out slightly below 15.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Frame(1.0 / 60.0);
    }
    // Share of the way from `a` to `b` that `m` has gone, measured on the entry that differs most.
    static float Share(const glm::mat4& a, const glm::mat4& b, const glm::mat4& m) {
        // Choosing the entry with the widest gap keeps the division away from entries that are
        // equal in both matrices. The two matrices must differ somewhere, or the divisor is zero.
        int bestC = 0, bestR = 0;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::abs(b[c][r] - a[c][r]) > std::abs(b[bestC][bestR] - a[bestC][bestR])) bestC = c, bestR = r;
        return (m[bestC][bestR] - a[bestC][bestR]) / (b[bestC][bestR] - a[bestC][bestR]);
    }

    np::Engine engine;
    np::Camera* camera = nullptr;
    MatrixBlender* blender = nullptr;
    const glm::mat4 perspective = np::Camera::Perspective(60.0f, 0.5625f, 0.3f, 1000.0f);
    const glm::mat4 ortho = np::Camera::Orthographic(-28.125f, 28.125f, -50.0f, 50.0f, 0.3f, 1000.0f);
};

// With power 8 the halfway share is about 0.0039 forwards and 0.9961 reversed, so the two
// directions can't be mistaken for each other or for a linear 0.5.
struct BlendCase {
    bool reverse;
    float expectedShareAtHalf;  // 0.5^8, or 1 - 0.5^8
};

TEST_F(ProjectionBlendTest, BlendFollowsItsPowerCurveAndEndsExactlyOnTheTarget) {
    for (const BlendCase& c : {BlendCase{false, std::pow(0.5f, 8.0f)}, BlendCase{true, 1.0f - std::pow(0.5f, 8.0f)}}) {
        SCOPED_TRACE(c.reverse ? "reversed" : "forwards");
        // The previous pass left the camera on the orthographic matrix, so each pass has to put
        // the starting projection back.
        camera->SetProjectionMatrix(perspective);
        blender->BlendToMatrix(ortho, 0.5f, 8.0f, c.reverse);
        EXPECT_EQ(camera->projectionMatrix(), perspective) << "starts from the current projection";
        Run(0.25);
        EXPECT_NEAR(Share(perspective, ortho, camera->projectionMatrix()), c.expectedShareAtHalf, 0.02f);
        EXPECT_TRUE(blender->isBlending());
        // Together with the 15 frames before, these 18 make 33, past the 30 frames that a blend of
        // 0.5 s lasts.
        Run(0.3);
        EXPECT_FALSE(blender->isBlending());
        EXPECT_EQ(camera->projectionMatrix(), ortho);
    }
}

TEST_F(ProjectionBlendTest, ANewBlendStopsTheOneRunningAndStartsWhereItLeftOff) {
    camera->SetProjectionMatrix(perspective);
    // Power 1 makes the blend linear, so half a second in the projection is well away from both
    // ends and a jump to either would show.
    blender->BlendToMatrix(ortho, 1.0f, 1.0f, false);
    Run(0.5);
    const glm::mat4 reached = camera->projectionMatrix();
    blender->BlendToMatrix(perspective, 0.3f, 1.0f, false);
    EXPECT_EQ(camera->projectionMatrix(), reached) << "no jump";
    Run(1.0);  // the first blend would have written the orthographic matrix at its end
    EXPECT_EQ(camera->projectionMatrix(), perspective);
}

}  // namespace
