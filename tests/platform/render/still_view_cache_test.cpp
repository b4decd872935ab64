// The main view's cached picture of what holds still: frames drawn from it look like frames
// drawn whole, and anything that changes (a colour, a picture, a pose, the camera, a lamp)
// is seen at once.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/gl/shadow_map.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/gl/still_view_cache.h"
#include "render_test_scene.h"

namespace {

using namespace render_test;

class StillViewCacheTest : public OffscreenRenderTest {
protected:
    // Enough frames for everything that holds still to count as still.
    void Settle() {
        for (int i = 0; i <= np::gl::ShadowMap::kSettleFrames + 2; ++i) Render();
    }

    // Largest per-channel difference between two pictures of the same size.
    static int MaxDifference(const np::Texture& a, const np::Texture& b, int* differing) {
        int worst = 0;
        *differing = 0;
        for (size_t i = 0; i < a.pixels().size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.pixels()[i + c] - b.pixels()[i + c]));
            worst = std::max(worst, d);
            *differing += d > 8 ? 1 : 0;
        }
        return worst;
    }

    // A coarser twin for the ball with half its triangles; returns the full mesh's count.
    std::int64_t GiveTheBallALighterTwin() {
        const auto fine = ball->GetComponent<np::MeshFilter>()->sharedMesh();
        std::shared_ptr<np::Mesh> twin = Sphere(0.6f);
        const auto triangles = static_cast<std::int64_t>(fine->triangles(0).size() / 3);
        twin->SetTriangles(std::vector<std::uint32_t>(
            twin->triangles(0).begin(), twin->triangles(0).begin() + static_cast<std::ptrdiff_t>(triangles / 2 * 3)));
        fine->SetCoarser(twin);
        return triangles;
    }

    np::Camera* camera = nullptr;
    np::GameObject* ball = nullptr;
    np::GameObject* floor = nullptr;
    np::Light* keyLight = nullptr;
    std::shared_ptr<np::Material> ballMaterial;

    void BuildRoom() {
        camera = &AddCamera({0, 1, -6}, {10, 0, 0}, {0.1f, 0.2f, 0.7f, 1});
        keyLight = &AddKeyLight({60, 30, 0}, true);
        floor = &AddMesh("Floor", Quad(6, 6), Matte({0.9f, 0.85f, 0.8f, 1}), {0, -1.2f, 0});
        floor->transform().SetEulerAngles({90, 0, 0});
        AddMesh("Back", Sphere(0.8f), Matte({0.3f, 0.8f, 0.4f, 1}), {-1.5f, 0, 1});
        ballMaterial = Matte({0.9f, 0.3f, 0.3f, 1});
        ball = &AddMesh("Ball", Sphere(0.6f), ballMaterial, {0.8f, -0.2f, -0.5f});
    }
};

TEST_F(StillViewCacheTest, FramesFromTheCacheLookLikeFramesDrawnWhole) {
    BuildRoom();
    const glm::vec3 light = glm::normalize(keyLight->transform().forward());
    auto onFloor = [&](glm::vec3 p) { return p + light * ((-1.2f - p.y) / light.y); };
    const glm::vec3 green(-1.5f, 0.0f, 1.0f);
    struct Case {
        const char* what;
        glm::vec3 ball;  // where the swaying ball is
        float litFloor;  // how far along x from its shadow the floor is lit
        bool inView;     // the ball itself is in the picture
    };
    const Case cases[] = {
        {"its shadow on the lit floor", {0.8f, -0.2f, -0.5f}, -1.6f, true},
        // Up towards the light from the still green ball (out of the picture): both shadows
        // fall on the same floor, which a second shadow must not darken again.
        {"its shadow inside the green ball's", green - light * 2.0f, 1.6f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        renderer().settings().cacheStillView = true;
        // The ball sways, so it stays a moving object drawn over the cached room, and its
        // shadow is laid over the still floor.
        int frame = 0;
        auto sway = [&] { ball->transform().SetPosition(k.ball + glm::vec3(0.05f * static_cast<float>(frame++ % 2), 0, 0)); };
        for (int i = 0; i <= np::gl::ShadowMap::kSettleFrames + 2; ++i) {
            sway();
            Render();
        }
        // The moving casters' map is drawn at the end of each frame for the next; one more
        // frame in the last pose lets it catch up.
        Render();
        const auto cached = Render();
        ASSERT_TRUE(renderer().stats().fromStillCache);
        renderer().settings().cacheStillView = false;
        const auto whole = Render();  // the same pose
        EXPECT_FALSE(renderer().stats().fromStillCache);
        int differing = 0;
        const int worst = MaxDifference(*cached, *whole, &differing);
        // The moving shadow is laid over the cached room from what each pixel recorded of
        // its own light: the same shade as the lit surface gives itself, to a few levels.
        EXPECT_LT(worst, 12);
        EXPECT_LT(differing, kWidth * kHeight / 2000) << "worst channel difference " << worst;
        const glm::vec3 at = camera->WorldToScreenPoint(ball->transform().position());
        if (k.inView) {
            EXPECT_GT(At(*cached, at.x, at.y).r, 150) << "the moving ball is drawn over the room";
        }
        // Its shadow is on the cached floor: the middle of it, where the light through the
        // ball's centre meets the floor, against the lit floor beside it. Laying the shadow
        // over only part of the picture must not cut it off.
        const glm::vec3 shade = camera->WorldToScreenPoint(onFloor(ball->transform().position()));
        const glm::vec3 lit = camera->WorldToScreenPoint(onFloor(k.ball) + glm::vec3(k.litFloor, 0.0f, 0.0f));
        EXPECT_LT(At(*cached, shade.x, shade.y).g + 40, At(*cached, lit.x, lit.y).g) << "the ball's shadow on the floor";
        EXPECT_NEAR(At(*cached, shade.x, shade.y).g, At(*whole, shade.x, shade.y).g, 6);
    }
}

TEST_F(StillViewCacheTest, AnyChangeToTheStillRoomShowsAtOnce) {
    BuildRoom();
    Settle();
    ASSERT_TRUE(renderer().stats().fromStillCache);
    const glm::vec3 ballAt = camera->WorldToScreenPoint({0.8f, -0.2f, -0.5f});
    const glm::vec3 backAt = camera->WorldToScreenPoint({-1.5f, 0, 1});
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void(const np::Texture&)> check;
    };
    const std::vector<Case> cases = {
        {"a still object's colour", [&] { ballMaterial->color = {0.2f, 0.3f, 0.9f, 1}; },
         [&](const np::Texture& p) {
             const np::Rgba8 px = At(p, ballAt.x, ballAt.y);
             EXPECT_GT(px.b, px.r) << Describe(px);
         }},
        {"a still object's pose", [&] { ball->transform().SetPosition({0.8f, 3.0f, -0.5f}); },
         [&](const np::Texture& p) {
             const np::Rgba8 px = At(p, ballAt.x, ballAt.y);
             EXPECT_LT(px.b, px.r + 60) << "the ball has gone from there " << Describe(px);
         }},
        {"the camera", [&] { camera->transform().SetPosition({-0.5f, 1, -6}); },
         [&](const np::Texture& p) {
             const glm::vec3 now = camera->WorldToScreenPoint({-1.5f, 0, 1});
             EXPECT_GT(At(p, now.x, now.y).g, 120) << "the green ball where the moved camera sees it";
             EXPECT_NE(static_cast<int>(now.x), static_cast<int>(backAt.x));
         }},
        {"an object switched off", [&] { floor->SetActive(false); },
         [&](const np::Texture& p) {
             const glm::vec3 f = camera->WorldToScreenPoint({0.5f, -1.2f, 2.0f});
             EXPECT_TRUE(Near(At(p, f.x, f.y), {0.1f, 0.2f, 0.7f, 1}))
                 << "background where the floor was " << Describe(At(p, f.x, f.y)) << " at " << f.x << "," << f.y;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        k.check(*Render());
        Settle();  // back in the cache before the next change
        EXPECT_TRUE(renderer().stats().fromStillCache);
        k.check(*Render());
    }
}

TEST_F(StillViewCacheTest, ALookChangedInPlaceIsDrawnOverTheCachedRoomAndTakenInOnceAtRest) {
    BuildRoom();
    Settle();
    ASSERT_TRUE(renderer().stats().fromStillCache);
    const int drawsFromCache = renderer().stats().drawCalls;
    // Paint landing on a still object: the cached room is kept and the ball drawn over its old
    // self, looking exactly as a frame drawn whole.
    ballMaterial->color = {0.2f, 0.3f, 0.9f, 1};
    const auto cached = Render();
    EXPECT_TRUE(renderer().stats().fromStillCache) << "a new look alone keeps the cached room";
    EXPECT_GT(renderer().stats().drawCalls, drawsFromCache) << "the ball is drawn over the room";
    renderer().settings().cacheStillView = false;
    const auto whole = Render();
    renderer().settings().cacheStillView = true;
    int differing = 0;
    EXPECT_LT(MaxDifference(*cached, *whole, &differing), 24);
    EXPECT_LT(differing, kWidth * kHeight / 200);
    const glm::vec3 ballAt = camera->WorldToScreenPoint({0.8f, -0.2f, -0.5f});
    EXPECT_GT(At(*cached, ballAt.x, ballAt.y).b, At(*cached, ballAt.x, ballAt.y).r);
    // Once it has rested a while it goes back into the cached room.
    for (int i = 0; i < np::gl::ScenePass::kStillFrames + np::gl::StillViewCache::kTakeInAfterFrames + 2; ++i) {
        Render();
    }
    EXPECT_TRUE(renderer().stats().fromStillCache);
    EXPECT_EQ(renderer().stats().drawCalls, drawsFromCache);
    EXPECT_GT(At(*Render(), ballAt.x, ballAt.y).b, 150);
}

TEST_F(StillViewCacheTest, AMovingCameraIsDrawnSmallerAndTheRoomIsCachedAgainAsSoonAsItStops) {
    BuildRoom();
    // The ball has a lighter twin, drawn here only while the camera moves.
    const std::int64_t fineTriangles = GiveTheBallALighterTwin();
    renderer().settings().renderScale = 0.67f;
    Settle();
    ASSERT_TRUE(renderer().stats().fromStillCache);
    renderer().settings().cacheStillView = false;
    Render();
    const std::int64_t wholeTriangles = renderer().stats().triangles;
    renderer().settings().cacheStillView = true;
    Settle();
    struct Step {
        float x;      // where the camera is this frame
        bool scaled;  // drawn smaller
        bool cached;
    };
    const Step steps[] = {
        {-0.2f, false, true},   // one change is a cut: full size, and cached at once
        {-0.4f, true, false},   // on the move
        {-0.6f, true, false},
        {-0.6f, false, true},   // it stops: full size, and the room cached at once
        {-0.6f, false, true},
        {-1.0f, false, true},   // another cut
        {-1.0f, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        camera->transform().SetPosition({step.x, 1, -6});
        const auto picture = Render();
        EXPECT_EQ(renderer().stats().motionScaled, step.scaled);
        EXPECT_EQ(renderer().stats().fromStillCache, step.cached);
        // (Frames that also redraw the shadow map count its triangles too.)
        if (step.scaled && !renderer().stats().shadowMapRendered) {
            EXPECT_EQ(renderer().stats().triangles, wholeTriangles - (fineTriangles - fineTriangles / 2));
        }
        // Smaller or not, the picture fills the window: the ball is where the camera sees it.
        const glm::vec3 ballAt = camera->WorldToScreenPoint({0.8f, -0.2f, -0.5f});
        EXPECT_GT(At(*picture, ballAt.x, ballAt.y).r, 150) << Describe(At(*picture, ballAt.x, ballAt.y));
        const glm::vec3 corner(kWidth - 2.0f, kHeight - 2.0f, 0.0f);
        EXPECT_TRUE(Near(At(*picture, corner.x, corner.y), {0.1f, 0.2f, 0.7f, 1}, 40))
            << "the top-right corner shows the background, not a stale edge " << Describe(At(*picture, corner.x, corner.y));
    }
}

// A short shadow reach makes the shadow map's window follow the camera. While the camera
// glides, the window is kept as long as it covers what the camera sees, so the map is drawn
// again only now and then, and the ball's shadow stays on the floor all the way.
TEST_F(StillViewCacheTest, AGlidingCameraRedrawsTheShadowMapOnlyNowAndThen) {
    BuildRoom();
    renderer().settings().renderScale = 0.67f;
    renderer().settings().shadowDistance = 8.0f;
    Settle();
    const glm::vec3 light = glm::normalize(keyLight->transform().forward());
    const glm::vec3 ballCentre(0.8f, -0.2f, -0.5f);
    const glm::vec3 onFloor = ballCentre + light * ((-1.2f - ballCentre.y) / light.y);
    auto expectShadow = [&](const np::Texture& picture) {
        const glm::vec3 shade = camera->WorldToScreenPoint(onFloor);
        const glm::vec3 lit = camera->WorldToScreenPoint(onFloor + glm::vec3(-1.6f, 0.0f, 0.0f));
        EXPECT_LT(At(picture, shade.x, shade.y).g + 40, At(picture, lit.x, lit.y).g) << "the ball's shadow on the floor";
    };
    int moving = 0, redraws = 0;
    for (int i = 1; i <= 40; ++i) {
        SCOPED_TRACE(i);
        camera->transform().SetPosition({-0.02f * static_cast<float>(i), 1.0f, -6.0f - 0.04f * static_cast<float>(i)});
        const auto picture = Render();
        if (!renderer().stats().motionScaled) continue;
        ++moving;
        redraws += renderer().stats().shadowMapRendered ? 1 : 0;
        expectShadow(*picture);
    }
    EXPECT_EQ(moving, 39) << "every frame after the first is on the move";
    EXPECT_LE(redraws, 2) << "fitted afresh, it would be drawn five times";
    // At rest the window fits the view again, and then holds.
    Render();
    const auto still = Render();
    EXPECT_FALSE(renderer().stats().shadowMapRendered);
    expectShadow(*still);
}

// Far enough away that its triangles would come out a pixel or two each, the ball is drawn
// with its lighter twin; close up, with its full mesh.
TEST_F(StillViewCacheTest, AFarObjectIsDrawnWithItsLighterTwin) {
    BuildRoom();
    const std::int64_t fineTriangles = GiveTheBallALighterTwin();
    renderer().settings().cacheStillView = false;  // every frame drawn whole
    auto trianglesFrom = [&](glm::vec3 at) {
        camera->transform().SetPosition(at);
        Render();
        Render();  // the view held: no shadow map drawn into the count
        EXPECT_FALSE(renderer().stats().shadowMapRendered);
        return renderer().stats().triangles;
    };
    const std::int64_t near = trianglesFrom({0, 1, -6});
    const std::int64_t far = trianglesFrom({0, 1, -90});
    EXPECT_EQ(far, near - (fineTriangles - fineTriangles / 2));
    EXPECT_EQ(trianglesFrom({0, 1, -6}), near);
}

}  // namespace
