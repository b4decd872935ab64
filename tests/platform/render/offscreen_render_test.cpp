// The renderer drawing into an offscreen GL context (SDL's offscreen driver on Mesa): where
// surfaces land, lighting and shadows, texture uploads, the scaled 3D pass, viewports,
// render textures, transparency, paint layers, particles and the interface quads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/render/draw_list_2d.h"
#include "platform/render/particle_batch.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_texture.h"
#include "render_test_scene.h"

namespace {

using namespace render_test;

// Cameras here clear to this colour, so a pixel near it means that nothing was drawn there, while
// a pixel far from it means that some surface was.
const np::Color kBlue{0.1f, 0.2f, 0.7f, 1.0f};
const np::Color kRed{0.9f, 0.3f, 0.3f, 1.0f};

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels. Margins such
// as 20.0f or 3.0f in the tests below are therefore steps of 8-bit brightness.
float Luma(np::Rgba8 p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

// Adds the scene shared by the texture upload tests to the offscreen fixture. The card's texture
// is handed back so that a test can paint on it between two calls of Render() and look at what the
// next frame uploads.
class RendererTest : public OffscreenRenderTest {
protected:
    // A white 64x64 texture on a card that fills the window's height, seen flat from the front.
    std::shared_ptr<np::Texture> WhiteTexturedCard(np::Texture::Wrap wrap = np::Texture::Wrap::Repeat,
                                                   int gpuReduction = 1) {
        FlatLight();
        np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
        camera.orthographic = true;
        // Half the view's height is 1 and the card reaches 1 from its centre, so the card fills
        // the 960 rows at 480 pixels per unit. The 540 columns show only x from -0.5625 to 0.5625,
        // which cuts off the card's left and right edges.
        camera.orthographicSize = 1.0f;
        auto texture = std::make_shared<np::Texture>("Paint", 64, 64, np::Rgba8{255, 255, 255, 255});
        texture->wrap = wrap;
        texture->gpuReduction = gpuReduction;
        auto material = Matte(np::Color::White());
        material->mainTexture = texture;
        AddMesh("Card", Quad(1, 1), material);
        return texture;
    }
};

// Checks position, size and shading separately: the projected centre must be red, the points near
// the window's border must be background, and the count of non-background pixels must match the
// outline worked out by hand.
TEST_F(RendererTest, LitSphereAppearsWhereTheCameraProjectsIt) {
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    AddKeyLight({50, -30, 0}, true);
    AddMesh("Ball", Sphere(1.0f), Matte(kRed));
    const auto picture = Render();
    ASSERT_EQ(picture->width(), kWidth);
    ASSERT_EQ(picture->height(), kHeight);

    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    const np::Rgba8 middle = At(*picture, centre.x, centre.y);
    EXPECT_FALSE(Near(middle, kBlue)) << Describe(middle);
    EXPECT_GT(middle.r, middle.g + 40) << "the red ball " << Describe(middle);
    for (auto [x, y] : {std::pair{5.0f, 5.0f}, {534.0f, 954.0f}, {5.0f, 954.0f}, {270.0f, 20.0f}}) {
        EXPECT_TRUE(Near(At(*picture, x, y), kBlue)) << x << "," << y << " " << Describe(At(*picture, x, y));
    }
    // The silhouette of a sphere of radius 1 seen from 5 away: tan(asin(1/5)) of the focal length.
    const float focal = 480.0f / std::tan(glm::radians(30.0f));
    // The 60 degree view gives a focal length of about 831 pixels, and tan(asin(0.2)) is about
    // 0.204, so the radius is about 170 pixels and the area about 90,500. The 6% tolerance leaves
    // room for the mesh's flat facets and for edge pixels.
    const float radius = focal * std::tan(std::asin(0.2f));
    const float expected = static_cast<float>(M_PI) * radius * radius;
    EXPECT_NEAR(static_cast<float>(CountNotNear(*picture, kBlue)), expected, expected * 0.06f);
    // Lit from above: the top of the ball is brighter than its underside.
    EXPECT_GT(Luma(At(*picture, centre.x, centre.y + 120)), Luma(At(*picture, centre.x, centre.y - 120)) + 20.0f);
}

// Compares two points of the same floor, one under the ball and one beside it, in a single
// picture. With shadows off the two must match, which shows that the darkness comes from the
// shadow and not from the floor's own shading.
TEST_F(RendererTest, KeyLightCastsASoftShadowUnderTheSphere) {
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    np::Light& key = AddKeyLight({90, 0, 0}, true);  // straight down
    AddMesh("Ball", Sphere(1.0f), Matte(kRed));
    np::GameObject& floor = AddMesh("Floor", Quad(6, 6), Matte({0.9f, 0.85f, 0.8f, 1}), {0, -1.2f, 0});
    floor.transform().SetEulerAngles({90, 0, 0});
    // With the light straight down, the ball of radius 1 shades the floor within 1 of its axis.
    // This point lies 0.5 from the axis, and the line of sight to it passes about 1.07 from the
    // ball's centre, so the ball does not hide it. The other point lies about 1.58 from the axis,
    // in full light.
    const glm::vec3 under = camera.WorldToScreenPoint({0, -1.2f, 0.5f});
    const glm::vec3 aside = camera.WorldToScreenPoint({1.5f, -1.2f, 0.5f});
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows" : "no shadows");
        key.castsShadows = shadows;
        const auto picture = Render();
        const float dark = Luma(At(*picture, under.x, under.y));
        const float lit = Luma(At(*picture, aside.x, aside.y));
        if (shadows) {
            EXPECT_LT(dark, lit * 0.75f) << "under " << dark << " aside " << lit;
            EXPECT_TRUE(renderer().stats().shadowMapRendered);
            // Nothing moved: the next frame keeps the map.
            Render();
            EXPECT_FALSE(renderer().stats().shadowMapRendered);
        } else {
            EXPECT_NEAR(dark, lit, 3.0f);
        }
    }
}

// While the camera moves the lit surfaces take the single-lookup variants of moving surfaces,
// with a moving casters' map lit everywhere when nothing moves: the shadow still falls where
// it fell, and what is lit stays as bright as in the frames held still.
TEST_F(RendererTest, WhileTheCameraMovesTheShadowStaysAndTheLitFloorKeepsItsLight) {
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    AddKeyLight({90, 0, 0}, true);  // straight down
    np::GameObject& ball = AddMesh("Ball", Sphere(1.0f), Matte(kRed));
    np::GameObject& floor = AddMesh("Floor", Quad(6, 6), Matte({0.9f, 0.85f, 0.8f, 1}), {0, -1.2f, 0});
    floor.transform().SetEulerAngles({90, 0, 0});
    // Draws one frame and returns the brightness under the ball and beside it. The points are
    // projected again on each call, so they stay on the same spots of the floor while the camera
    // moves. The flag has to be read right after Render(), since it describes that frame.
    auto sample = [&](bool* moved) {
        const auto picture = Render();
        *moved = renderer().stats().motionScaled;
        const glm::vec3 under = camera.WorldToScreenPoint({0, -1.2f, 0.5f});
        const glm::vec3 aside = camera.WorldToScreenPoint({1.5f, -1.2f, 0.5f});
        return std::pair{Luma(At(*picture, under.x, under.y)), Luma(At(*picture, aside.x, aside.y))};
    };
    for (bool ballMoves : {false, true}) {
        SCOPED_TRACE(ballMoves ? "the ball moves too" : "only the camera moves");
        bool moved = true;
        // The still reference must not be taken while the renderer is still adapting to a change,
        // such as the reset of the positions at the end of the previous pass of this loop.
        for (int i = 0; i < 30; ++i) sample(&moved);  // held still until everything has settled
        const auto [stillDark, stillLit] = sample(&moved);
        EXPECT_FALSE(moved);
        for (int i = 1; i <= 4; ++i) {
            camera.transform().SetPosition({0.01f * static_cast<float>(i), 0, -5});
            // The ball moves along the light's own direction, by at most 0.004, so its shadow
            // keeps its outline on the floor and the still values remain a fair reference.
            if (ballMoves) ball.transform().SetPosition({0, 0.001f * static_cast<float>(i), 0});
            const auto [dark, lit] = sample(&moved);
            if (i == 1) continue;  // a single change is a cut, drawn as a still frame
            EXPECT_TRUE(moved);
            EXPECT_LT(dark, lit * 0.75f) << "under " << dark << " aside " << lit;
            EXPECT_NEAR(lit, stillLit, 6.0f);
            EXPECT_NEAR(dark, stillDark, 12.0f);
        }
        // Puts both objects back so that the second pass takes its still reference from the same
        // pose as the first.
        camera.transform().SetPosition({0, 0, -5});
        ball.transform().SetPosition({0, 0, 0});
    }
}

TEST_F(RendererTest, DirtyRectangleUploadsShowUpAndOnlyTheyAreSent) {
    const auto texture = WhiteTexturedCard();
    auto picture = Render();
    EXPECT_EQ(renderer().stats().textureUploads, 1);
    EXPECT_EQ(renderer().stats().texelsUploaded, 64 * 64);
    // At() counts y upwards from the bottom of the window, while texture rows count down from the
    // top. Pixel (100, 900) therefore falls on about column 20 of row 4, inside the quarter
    // painted next.
    EXPECT_TRUE(Near(At(*picture, 100, 900), Lit(np::Color::White()))) << Describe(At(*picture, 100, 900));

    // Paint the top-left quarter of the picture (rows count from the top).
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) texture->SetPixel(x, y, {0, 0, 255, 255});
    }
    picture = Render();
    // The writes touch columns and rows 0 to 31, so 1,024 texels go up instead of the full 4,096.
    // Drawing must also empty the dirty rectangle, or the same texels would be sent again with the
    // next frame.
    EXPECT_EQ(renderer().stats().texelsUploaded, 32 * 32) << "only the dirty rectangle goes up";
    EXPECT_TRUE(texture->dirtyRect().empty());
    EXPECT_TRUE(Near(At(*picture, 100, 900), Lit({0, 0, 1, 1}))) << "top left " << Describe(At(*picture, 100, 900));
    EXPECT_TRUE(Near(At(*picture, 440, 900), Lit(np::Color::White())))
        << "top right " << Describe(At(*picture, 440, 900));
    EXPECT_TRUE(Near(At(*picture, 100, 60), Lit(np::Color::White())))
        << "bottom left " << Describe(At(*picture, 100, 60));

    // The statistics cover the latest frame only, so this extra frame must report zero uploads
    // even though the two before it sent texels.
    Render();
    EXPECT_EQ(renderer().stats().textureUploads, 0) << "an unchanged texture is not sent again";
}

// With a reduction of 2, each 2x2 block of the picture becomes one texel on the GPU. The test
// checks that partial uploads are rounded outwards to whole blocks and still land where the paint
// was put.
TEST_F(RendererTest, AReducedTextureGoesUpSmallerAndLooksTheSame) {
    const auto texture = WhiteTexturedCard(np::Texture::Wrap::Clamp, 2);
    auto picture = Render();
    EXPECT_EQ(renderer().stats().texelsUploaded, 32 * 32) << "a quarter of the texels";
    EXPECT_TRUE(Near(At(*picture, 100, 900), Lit(np::Color::White()))) << Describe(At(*picture, 100, 900));

    // Paint texels 5..36 of the top rows: blocks 2..18 go up, and the patch shows where it was painted.
    for (int y = 5; y < 37; ++y) {
        for (int x = 5; x < 37; ++x) texture->SetPixel(x, y, {0, 0, 255, 255});
    }
    picture = Render();
    // Column 5 lies in block 5 / 2 = 2 and column 36 in block 36 / 2 = 18. Blocks 2 to 18 are 17
    // in each direction, so 289 texels go up. The painted area starts and ends in the middle of a
    // block, which is why it is not simply 16 blocks wide.
    EXPECT_EQ(renderer().stats().texelsUploaded, 17 * 17) << "the dirty rectangle in whole blocks";
    EXPECT_TRUE(texture->dirtyRect().empty());
    // The window shows u from 0.22 to 0.78 of the card: texel (20, 20) and texel (45, 52).
    const glm::vec2 painted{90, 660}, clean{465, 180};
    EXPECT_TRUE(Near(At(*picture, painted.x, painted.y), Lit({0, 0, 1, 1})))
        << "painted " << Describe(At(*picture, painted.x, painted.y));
    EXPECT_TRUE(Near(At(*picture, clean.x, clean.y), Lit(np::Color::White())))
        << "clean " << Describe(At(*picture, clean.x, clean.y));
}

// The release is a request that takes effect after the next upload. Freeing the pixels at once
// would lose paint that has not reached the GPU yet.
TEST_F(RendererTest, APictureKeptOnlyForDrawingLetsItsPixelsGoOnceUploadedAndDrawsTheSame) {
    const auto texture = WhiteTexturedCard(np::Texture::Wrap::Clamp, 2);
    Render();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) texture->SetPixel(x, y, {0, 0, 255, 255});
    }
    texture->ReleasePixelsOnceDrawn();
    EXPECT_TRUE(texture->hasPixels()) << "the painted quarter has not gone up yet";
    auto picture = Render();
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_TRUE(Near(At(*picture, 100, 900), Lit({0, 0, 1, 1}))) << "top left " << Describe(At(*picture, 100, 900));
    EXPECT_TRUE(Near(At(*picture, 440, 900), Lit(np::Color::White())))
        << "top right " << Describe(At(*picture, 440, 900));

    // Later writes cannot reach the picture any more: it stays as it was drawn.
    texture->SetPixel(40, 5, {0, 255, 0, 255});
    // Marking a texture as changed normally asks for an upload, but here there are no pixels left
    // to send. The renderer must keep the copy it already has instead of replacing it with
    // nothing.
    texture->MarkChanged();
    picture = Render();
    EXPECT_EQ(renderer().stats().textureUploads, 0);
    EXPECT_TRUE(Near(At(*picture, 100, 900), Lit({0, 0, 1, 1}))) << "top left " << Describe(At(*picture, 100, 900));
    EXPECT_TRUE(Near(At(*picture, 440, 900), Lit(np::Color::White())))
        << "top right " << Describe(At(*picture, 440, 900));
}

// Renders the same stripes at full and at half resolution, with a two-pixel bar on top. The
// stripes must blur at half scale while the bar keeps its exact edges, which shows that only the
// 3D pass is scaled.
TEST_F(RendererTest, RenderScaleDrawsTheSceneSmallerAndTheInterfaceSharp) {
    FlatLight();
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    camera.orthographic = true;
    camera.orthographicSize = kHeight / 2.0f;  // one world unit per window pixel
    // Columns one texel wide, one texel per window pixel: crisp only at full resolution.
    auto stripes = std::make_shared<np::Texture>("Stripes", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t v = (x % 2) ? 255 : 0;
            stripes->SetPixel(x, y, {v, v, v, 255});
        }
    }
    auto material = Matte(np::Color::White());
    material->mainTexture = stripes;
    AddMesh("Stripes", Quad(kWidth / 2.0f, kHeight / 2.0f), material);
    np::DrawList2D overlay;
    np::Quad2D bar;
    bar.corners[0] = {100, 100};
    bar.corners[1] = {100, 300};
    bar.corners[2] = {102, 300};
    bar.corners[3] = {102, 100};
    bar.color = {1, 0, 0, 1};
    overlay.Add(bar);
    // Registered once and drawn by both frames of the loop below. The list is local to this test,
    // so it is removed again before it goes out of scope.
    renderer().AddOverlay(overlay);

    struct Case {
        float scale;
        bool crisp;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.scale);
        renderer().settings().renderScale = c.scale;
        const auto picture = Render();
        int crispColumns = 0;
        for (int x = 200; x < 260; ++x) {
            const std::uint8_t v = At(*picture, static_cast<float>(x), 600).r;
            // Lit white comes out at about 0.75 * 255 = 191 and black at 0. At half scale a black
            // and a white column merge to about 96, which lies between the two limits and so does
            // not count as crisp.
            crispColumns += (v < 30 || v > 160) ? 1 : 0;  // black or lit white, not grey
        }
        if (c.crisp) {
            EXPECT_EQ(crispColumns, 60);
        } else {
            EXPECT_EQ(crispColumns, 0) << "half-resolution stripes blur to grey";
        }
        // The interface bar is exactly two window pixels wide at either scale.
        EXPECT_TRUE(Near(At(*picture, 100, 200), {1, 0, 0, 1})) << Describe(At(*picture, 100, 200));
        EXPECT_TRUE(Near(At(*picture, 101, 200), {1, 0, 0, 1})) << Describe(At(*picture, 101, 200));
        // The bar spans x from 100 to 102, which covers pixels 100 and 101. Pixels 99 and 102 are
        // its outer neighbours and would pick up red if the bar were scaled with the scene.
        EXPECT_FALSE(Near(At(*picture, 102, 200), {1, 0, 0, 1}, 40)) << Describe(At(*picture, 102, 200));
        EXPECT_FALSE(Near(At(*picture, 99, 200), {1, 0, 0, 1}, 40)) << Describe(At(*picture, 99, 200));
    }
    renderer().RemoveOverlay(overlay);
}

// Four cameras share the window, and their depth values, not the order of creation, decide which
// is drawn over which. Two of them look away from the ball, so that their viewports show nothing
// but their background handling.
TEST_F(RendererTest, CamerasCompositeInDepthOrderWithinTheirViewports) {
    const np::Color green{0.1f, 0.8f, 0.2f, 1}, yellow{0.9f, 0.9f, 0.1f, 1};
    np::Camera& main = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    AddMesh("Ball", Sphere(1.0f), Matte(kRed));
    np::Camera& closeUp = AddCamera({0, 0, -5}, {0, 180, 0}, green);  // looks away from the ball
    closeUp.depth = 1;
    closeUp.viewportRect = {0.6f, 0.7f, 0.35f, 0.25f};
    np::Camera& under = AddCamera({0, 0, -5}, {0, 0, 0}, yellow);
    under.depth = -1;  // drawn first, then covered by the main view
    np::Camera& overlayCamera = AddCamera({0, 0, -5}, {0, 180, 0}, yellow);
    overlayCamera.depth = 2;
    // Its background is yellow, so a clear done by mistake would show up both at the sampled point
    // and in the yellow count below.
    overlayCamera.clearColor = false;  // keeps what is below it
    overlayCamera.viewportRect = {0.0f, 0.0f, 0.3f, 0.2f};

    const auto picture = Render();
    // The viewport is given as left, bottom, width and height in fractions of the window. Its
    // centre is 0.6 + 0.35 / 2 = 0.775 across and 0.7 + 0.25 / 2 = 0.825 up, while 0.59 lies just
    // outside its left edge.
    EXPECT_TRUE(Near(At(*picture, 540 * 0.775f, 960 * 0.825f), green)) << "the close-up's viewport";
    EXPECT_TRUE(Near(At(*picture, 540 * 0.59f, 960 * 0.825f), kBlue)) << "just left of it";
    EXPECT_TRUE(Near(At(*picture, 540 * 0.1f, 960 * 0.1f), kBlue)) << "a camera that does not clear keeps the view";
    const glm::vec3 centre = main.WorldToScreenPoint({0, 0, 0});
    const np::Rgba8 ball = At(*picture, centre.x, centre.y);
    EXPECT_GT(ball.r, ball.b + 30) << "the main view's ball " << Describe(ball);
    EXPECT_EQ(CountNotNear(*picture, yellow, 20), kWidth * kHeight) << "the covered camera leaves no trace";
    EXPECT_EQ(renderer().stats().cameras, 4);
}

TEST_F(RendererTest, RenderTextureReadsBackWhatItsCameraSees) {
    AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    AddKeyLight({50, -30, 0}, true);
    AddMesh("Ball", Sphere(1.0f), Matte(kRed));
    const np::Color grey{0.5f, 0.5f, 0.5f, 1};
    np::Camera& selfie = AddCamera({0, 0, -5}, {0, 0, 0}, grey);
    // Being disabled keeps the camera out of the frame's own pass, yet an explicit Render() on it
    // must still work. That is why the count is exactly 1 after the call below.
    selfie.SetEnabled(false);  // rendered on demand only
    selfie.targetTexture = std::make_shared<np::RenderTexture>(64, 32);
    ASSERT_TRUE(selfie.Render());
    const np::RenderTexture& target = *selfie.targetTexture;
    ASSERT_EQ(target.rgbPixels().size(), 64u * 32u * 3u);
    EXPECT_EQ(target.renderCount(), 1u);
    const auto picture = target.ToTexture("Selfie");
    const np::Rgba8 middle = picture->GetPixel(32, 16);
    EXPECT_GT(middle.r, middle.g + 40) << Describe(middle);
    // The ball's radius in this 32-row target is only about 6 pixels, so points near the corners
    // must show the background.
    EXPECT_TRUE(Near(picture->GetPixel(1, 1), grey)) << Describe(picture->GetPixel(1, 1));
    EXPECT_TRUE(Near(picture->GetPixel(62, 30), grey));

    // An enabled camera with a target renders into it every frame, not onto the screen.
    selfie.SetEnabled(true);
    const auto screen = Render();
    EXPECT_EQ(target.renderCount(), 2u);
    // The count covers every pixel of the window, so not one may show the grey of the camera that
    // draws into the texture.
    EXPECT_EQ(CountNotNear(*screen, grey, 10), kWidth * kHeight);
}

TEST_F(RendererTest, ShapeWeightsMoveTheSurfaceAndReuploadOnlyOnChange) {
    FlatLight();
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    camera.orthographic = true;
    camera.orthographicSize = 2.0f;
    auto mesh = Quad(0.3f, 0.3f);
    // All four corners move by 0.8, so the card slides without changing shape. A weight of 100
    // applies the full offset and 50 applies half of it, 0.4.
    mesh->AddBlendShape({"Slide", std::vector<glm::vec3>(4, glm::vec3(0.8f, 0, 0)), {}});
    np::GameObject& card = AddMesh("Card", mesh, Matte(kRed));
    // This local hides the fixture's renderer() method, which is why the statistics below are read
    // through this->renderer().
    auto* renderer = card.GetComponent<np::MeshRenderer>();
    const glm::vec3 home = camera.WorldToScreenPoint({0, 0, 0});
    const glm::vec3 moved = camera.WorldToScreenPoint({0.8f, 0, 0});

    auto picture = Render();
    EXPECT_TRUE(Near(At(*picture, home.x, home.y), Lit(kRed)));
    EXPECT_TRUE(Near(At(*picture, moved.x, moved.y), kBlue));
    renderer->SetBlendShapeWeight(0, 100);
    picture = Render();
    EXPECT_EQ(this->renderer().stats().meshUploads, 1);
    EXPECT_TRUE(Near(At(*picture, home.x, home.y), kBlue));
    EXPECT_TRUE(Near(At(*picture, moved.x, moved.y), Lit(kRed)));
    Render();
    EXPECT_EQ(this->renderer().stats().meshUploads, 0) << "unchanged weights blend nothing";
    renderer->SetBlendShapeWeight(0, 50);
    picture = Render();
    const glm::vec3 half = camera.WorldToScreenPoint({0.4f, 0, 0});
    EXPECT_TRUE(Near(At(*picture, half.x, half.y), Lit(kRed)));
    // At 240 pixels per unit the card reaches 72 pixels to each side. At rest it covers x from 198
    // to 342, and at half weight from 294 to 438. Pixel 210 was therefore covered at rest and has
    // to be background now.
    EXPECT_TRUE(Near(At(*picture, home.x - 60, home.y), kBlue));
    EXPECT_EQ(mesh->vertices()[0], glm::vec3(-0.3f, -0.3f, 0)) << "the shared mesh is left as it was";
}

TEST_F(RendererTest, TransparentSurfacesBlendBackToFrontAfterOpaqueOnes) {
    FlatLight();
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, np::Color::White());
    camera.orthographic = true;
    camera.orthographicSize = 2.0f;
    // Created nearest first, so only sorting gets the order right.
    AddMesh("Near red", Quad(0.5f, 0.5f), Matte({1, 0, 0, 0.5f}), {0, 0.8f, 0});
    AddMesh("Far green", Quad(0.5f, 0.5f), Matte({0, 1, 0, 0.5f}), {0, 0.8f, 1});
    AddMesh("Red over blue", Quad(0.5f, 0.5f), Matte({1, 0, 0, 0.5f}), {0, -0.8f, 0});
    AddMesh("Blue card", Quad(0.5f, 0.5f), Matte({0, 0, 1, 1}), {0, -0.8f, 1});
    // Lit colours come out at 0.75 here. Green over white gives (0.5, 0.875, 0.5), and red over
    // that gives (0.625, 0.4375, 0.25). Blending in order of creation would give (0.4375, 0.625,
    // 0.25) instead, so the first check tells the two orders apart.
    const auto picture = Render();
    const glm::vec3 a = camera.WorldToScreenPoint({0, 0.8f, 0});
    // Lit green half over the white background, then lit red half over that.
    EXPECT_TRUE(Near(At(*picture, a.x, a.y), {0.625f, 0.4375f, 0.25f, 1}, 4)) << Describe(At(*picture, a.x, a.y));
    const glm::vec3 b = camera.WorldToScreenPoint({0, -0.8f, 0});
    // The opaque blue card is created last but has to be drawn first: half of lit red 0.75 over
    // blue 0.75 leaves 0.375 in both channels.
    EXPECT_TRUE(Near(At(*picture, b.x, b.y), {0.375f, 0, 0.375f, 1}, 4)) << Describe(At(*picture, b.x, b.y));
}

TEST_F(RendererTest, PaintLayerCompositesOverTheMainTextureByItsAlpha) {
    FlatLight();
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    camera.orthographic = true;
    camera.orthographicSize = 1.0f;
    auto material = Matte(np::Color::White());
    material->mainTexture = std::make_shared<np::Texture>("Nail", 8, 8, np::Rgba8{255, 255, 255, 255});
    material->paintLayer = std::make_shared<np::Texture>("Polish", 8, 8, np::Rgba8{0, 0, 0, 0});
    material->paintGloss = 0.0f;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) material->paintLayer->SetPixel(x, y, {255, 0, 0, 255});
        for (int x = 4; x < 8; ++x) material->paintLayer->SetPixel(x, y, {0, 0, 255, 128});
    }
    AddMesh("Nail", Quad(1, 1), material);
    const auto picture = Render();
    // Pixel 135 falls on column 2 of the 8 columns, in the opaque red half, and pixel 405 on
    // column 5, in the half-transparent blue one.
    EXPECT_TRUE(Near(At(*picture, 135, 480), Lit({1, 0, 0, 1}))) << Describe(At(*picture, 135, 480));
    // An alpha of 128 / 255 is 0.502, so 0.498 of the white below remains in red and green, while
    // blue is full in both layers. Lighting is applied to the mixed colour.
    EXPECT_TRUE(Near(At(*picture, 405, 480), Lit({0.498f, 0.498f, 1, 1}))) << Describe(At(*picture, 405, 480));
}

TEST_F(RendererTest, ParticlesDrawAsCameraFacingDotsOnLayersTheCameraSees) {
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    np::GameObject& sparkles = engine.CreateObject("Sparkles");
    auto* batch = sparkles.AddComponent<np::ParticleBatch>();
    batch->particles.push_back({{0, 0, 0}, 1.0f, {0, 1, 0, 1}, 0});
    batch->particles.push_back({{1.5f, 0, 0}, 1.0f, {1, 1, 0, 1}, 0});
    auto picture = Render();
    EXPECT_EQ(renderer().stats().particles, 2);
    const glm::vec3 a = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(Near(At(*picture, a.x, a.y), {0, 1, 0, 1}, 10)) << Describe(At(*picture, a.x, a.y));
    // The dot is 1 across, so its radius is 0.5. This point is 0.69 from the centre, outside the
    // circle but still inside the square that would enclose it.
    const glm::vec3 edge = camera.WorldToScreenPoint({0.49f, 0.49f, 0});
    EXPECT_TRUE(Near(At(*picture, edge.x, edge.y), kBlue, 10)) << "a round dot, not a square";
    const glm::vec3 b = camera.WorldToScreenPoint({1.5f, 0, 0});
    EXPECT_TRUE(Near(At(*picture, b.x, b.y), {1, 1, 0, 1}, 10));

    sparkles.SetLayer(5);
    camera.cullingMask = ~(1 << 5);
    picture = Render();
    EXPECT_TRUE(Near(At(*picture, a.x, a.y), kBlue)) << "layer 5 is not in the mask";
}

TEST_F(RendererTest, CullingMaskAndInactiveObjectsHideMeshes) {
    np::Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    np::GameObject& ball = AddMesh("Ball", Sphere(1.0f), Matte(kRed));
    const glm::vec3 c = camera.WorldToScreenPoint({0, 0, 0});
    struct Case {
        const char* what;
        std::function<void()> apply;
        bool visible;
    };
    // The cases build on one another, and each starts from the state the previous one left. Their
    // order matters: the mask, the renderer and the object are switched back on before the next
    // reason for hiding is tried.
    const std::vector<Case> cases = {
        {"drawn", [] {}, true},
        {"layer left out of the mask", [&] { ball.SetLayer(3); camera.cullingMask = ~(1 << 3); }, false},
        {"layer back in", [&] { camera.cullingMask = ~0; }, true},
        {"renderer disabled", [&] { ball.GetComponent<np::MeshRenderer>()->SetEnabled(false); }, false},
        {"renderer enabled", [&] { ball.GetComponent<np::MeshRenderer>()->SetEnabled(true); }, true},
        {"object inactive", [&] { ball.SetActive(false); }, false},
        {"behind the camera", [&] { ball.SetActive(true); ball.transform().SetPosition({0, 0, -10}); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.apply();
        const auto picture = Render();
        EXPECT_EQ(!Near(At(*picture, c.x, c.y), kBlue), k.visible) << Describe(At(*picture, c.x, c.y));
    }
    EXPECT_EQ(renderer().stats().culled, 1) << "the ball behind the camera is culled, not drawn";
}

TEST_F(RendererTest, InterfaceQuadsDrawInOrderWithPicturesGlyphsAndClips) {
    AddCamera({0, 0, -5}, {0, 0, 0}, kBlue);
    auto picture2d = std::make_shared<np::Texture>("Icon", 2, 1);
    picture2d->SetPixel(0, 0, {255, 255, 0, 255});
    picture2d->SetPixel(1, 0, {0, 255, 255, 255});
    // The samples lie 10 pixels from the picture's left and right edges, outside the texel
    // centres. With linear filtering, a repeating texture would mix in the colour from the
    // opposite edge there, while clamping keeps the outer texels pure.
    picture2d->wrap = np::Texture::Wrap::Clamp;
    // Alpha is 0 on purpose in the data: if the renderer took coverage from alpha instead of red,
    // the glyph would not appear at all. Red 128 covers about half, so black text halves the blue
    // behind it.
    auto glyph = std::make_shared<np::Texture>("Glyph", 1, 1, np::Rgba8{128, 0, 0, 0});
    auto box = [](float x0, float y0, float x1, float y1) {
        np::Quad2D q;
        q.corners[0] = {x0, y0};
        q.corners[1] = {x0, y1};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x1, y0};
        return q;
    };
    np::DrawList2D list;
    np::Quad2D panel = box(0, 0, 200, 200);
    panel.color = {1, 1, 1, 1};
    list.Add(panel);
    np::Quad2D half = box(0, 0, 100, 100);
    half.color = {0, 0, 0, 0.5f};
    list.Add(half);
    np::Quad2D icon = box(300, 0, 500, 100);
    icon.texture = picture2d;
    list.Add(icon);
    np::Quad2D text = box(0, 300, 100, 400);
    text.texture = glyph;
    text.alphaTexture = true;
    text.color = {0, 0, 0, 1};
    list.Add(text);
    np::Quad2D clipped = box(300, 300, 500, 500);
    clipped.color = {0, 1, 0, 1};
    // The clip is x, y, width and height, so only 300 to 350 is drawn in each direction. The
    // sample at (400, 400) is inside the quad but outside this area. A partly clipped quad still
    // counts in overlayQuads.
    clipped.clip = {300, 300, 50, 50};
    list.Add(clipped);
    renderer().AddOverlay(list);
    const auto shot = Render();
    renderer().RemoveOverlay(list);

    EXPECT_TRUE(Near(At(*shot, 150, 150), np::Color::White()));
    EXPECT_TRUE(Near(At(*shot, 50, 50), {0.5f, 0.5f, 0.5f, 1}, 3)) << "later quads blend over earlier ones";
    EXPECT_TRUE(Near(At(*shot, 310, 50), {1, 1, 0, 1})) << "left texel of the picture";
    EXPECT_TRUE(Near(At(*shot, 490, 50), {0, 1, 1, 1})) << "right texel of the picture";
    EXPECT_TRUE(Near(At(*shot, 50, 350), {kBlue.r * 0.5f, kBlue.g * 0.5f, kBlue.b * 0.5f, 1}, 3))
        << "a glyph's red channel is its coverage " << Describe(At(*shot, 50, 350));
    EXPECT_TRUE(Near(At(*shot, 320, 320), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(At(*shot, 400, 400), kBlue)) << "outside the clip";
    EXPECT_EQ(renderer().stats().overlayQuads, 5);
}

TEST(PngFile, WritesAndReadsBackTheSamePixelsAndNamesAFileItCannotWrite) {
    np::Texture picture("Shot", 5, 3);
    for (int y = 0; y < 3; ++y) {
        // Width and height differ, and the red, green and blue values follow different patterns,
        // so swapped axes, flipped rows or exchanged channels would all break the comparison. The
        // largest values, 4 * 50 and 2 * 100, fit in a byte.
        for (int x = 0; x < 5; ++x) {
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7, 255});
        }
    }
    // The process id keeps test runs that go on at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("np-png-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(np::WritePng(path.string(), picture, &error)) << error;
    const auto back = np::ReadPng(path.string(), &error);
    // Removed before the assertion, because a failed ASSERT leaves the test at once and would
    // leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels(), picture.pixels());

    const std::string bad = "/nonexistent-folder/shot.png";
    EXPECT_FALSE(np::WritePng(bad, picture, &error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
}

}  // namespace
