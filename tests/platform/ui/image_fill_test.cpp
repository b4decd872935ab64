/*
 * Checks the quads that image geometry produces for partial fills, nine-slice panels and aspect
 * fitting, first as plain meshes and then through images drawn on a canvas. The mesh tests append
 * a shape to an empty mesh, clip it where needed, and compare corners, areas and texture
 * coordinates with values worked out by hand. Helpers treat a quad whose last two corners coincide
 * as a triangle, which is how slanted radial edges are stored. The drawing tests add what a bare
 * mesh cannot show: screen position, group alpha and the pixels of generated sprites.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_test_scene.h"

namespace {

using np::FillMethod;
using np::FillOrigin;
using np::UiMesh;
using np::UiQuad;
using np::UiRect;
namespace Geometry = np::ImageGeometry;

// The texture coordinates the renderer gives a corner of a quad.
glm::vec2 UvOfCorner(const UiQuad& q, int k) {
    // Corners run bottom left, top left, top right, bottom right. A quad stores just two
    // coordinate pairs, so corners 1 and 3 mix the x of one with the y of the other.
    switch (k) {
        case 0: return q.uvMin;
        case 1: return {q.uvMin.x, q.uvMax.y};
        case 2: return q.uvMax;
        default: return {q.uvMax.x, q.uvMin.y};
    }
}

// A triangle is a quad with its third corner repeated, so both kinds fit in the same list.
bool IsTriangle(const UiQuad& q) { return q.corners[2] == q.corners[3]; }

// Splits the quad along the diagonal from corner 0 to corner 2 and adds the two halves. Absolute
// values make the winding irrelevant, and for a triangle the second half is zero because corners 2
// and 3 coincide. The sum holds for convex quads.
float Area(const UiQuad& q) {
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    const glm::vec2* c = q.corners;
    const float first = std::abs(cross(c[1] - c[0], c[2] - c[0])) * 0.5f;
    const float second = std::abs(cross(c[2] - c[0], c[3] - c[0])) * 0.5f;
    return first + second;
}

float TotalArea(const UiMesh& mesh) {
    float sum = 0.0f;
    for (const UiQuad& q : mesh.quads) sum += Area(q);
    return sum;
}

// With no sprite, texture coordinates are the fractions of the rectangle: every drawn corner
// must carry the coordinates of the point it sits on, or the picture would be stretched.
void ExpectUvsFollowPositions(const UiMesh& mesh, const UiRect& rect) {
    for (size_t i = 0; i < mesh.quads.size(); ++i) {
        const UiQuad& q = mesh.quads[i];
        // Corner 3 of a triangle sits on corner 2 but would be given uvMin.y instead of uvMax.y,
        // so comparing it would fail for a correct triangle.
        const int corners = IsTriangle(q) ? 3 : 4;
        for (int k = 0; k < corners; ++k) {
            SCOPED_TRACE("quad " + std::to_string(i) + " corner " + std::to_string(k));
            const glm::vec2 expected = (q.corners[k] - rect.min) / rect.size;
            EXPECT_NEAR(UvOfCorner(q, k).x, expected.x, 1e-5f);
            EXPECT_NEAR(UvOfCorner(q, k).y, expected.y, 1e-5f);
        }
    }
}

TEST(ImageFillTest, LinearFillsKeepThePartFromTheirOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        glm::vec2 lo, hi;  // expected fractions of the rectangle
    };
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {0, 0}, {0.25f, 1}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {0.75f, 0}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.6f, {0, 0}, {1, 0.6f}},
        {FillMethod::Vertical, FillOrigin::Top, 0.6f, {0, 0.4f}, {1, 1}},
        {FillMethod::Horizontal, FillOrigin::Left, 1.5f, {0, 0}, {1, 1}},  // clamped
    };
    const UiRect rect{{-100, -20}, {200, 40}};
    for (const Case& c : cases) {
        // Packs both enum values into one number, so a failure shows its method and origin.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + static_cast<int>(c.origin));
        UiMesh mesh;
        Geometry::AppendSimple(mesh, rect, nullptr, np::Color::White());
        // The quad starts as the full rectangle and is cut down to the kept part. For a right-hand
        // fill of 0.25 the left edge moves to -100 + 200 * 0.75 = 50; for a top fill of 0.6 the
        // bottom edge moves to -20 + 40 * 0.4 = -4.
        Geometry::ClipAxisAligned(mesh, 0, Geometry::LinearFillRect(rect, c.method, c.origin, c.amount));
        ASSERT_EQ(mesh.size(), 1u);
        const UiQuad& q = mesh.quads[0];
        EXPECT_NEAR(q.corners[0].x, rect.min.x + rect.size.x * c.lo.x, 1e-4f);
        EXPECT_NEAR(q.corners[0].y, rect.min.y + rect.size.y * c.lo.y, 1e-4f);
        EXPECT_NEAR(q.corners[2].x, rect.min.x + rect.size.x * c.hi.x, 1e-4f);
        EXPECT_NEAR(q.corners[2].y, rect.min.y + rect.size.y * c.hi.y, 1e-4f);
        ExpectUvsFollowPositions(mesh, rect);
    }
}

TEST(ImageFillTest, RadialFillCoversTheSweptAngleWithoutStretchingThePicture) {
    struct Case {
        float amount;
        float area;  // of a unit square centred on the origin
    };
    // The centre is 0.5 above the bottom edge, so a sweep of 30 degrees meets that edge 0.5 * tan
    // 30 = 0.289 along. The triangle's area is half of 0.5 * 0.289, about 0.072, which the table
    // writes as 0.25 * 0.5 * t30.
    const float t30 = std::tan(3.14159265f / 6.0f);
    // Up to 45 degrees the swept part is one triangle; past that it can be easier to subtract what
    // is left of the quarter or the square. At 0.9 the gap is 36 degrees, still under 45, so one
    // triangle of 0.125 * tan 36 = 0.091 is missing and the area is about 0.909.
    const std::vector<Case> cases = {
        {0.0f, 0.0f},
        {1.0f / 12.0f, 0.25f * 0.5f * t30},  // 30 degrees: a triangle in the first quarter
        {0.125f, 0.125f},                    // 45 degrees reaches the corner
        {1.0f / 6.0f, 0.25f - 0.25f * 0.5f * t30},  // 60 degrees: triangle plus a strip
        {0.25f, 0.25f},
        {0.375f, 0.375f},
        {0.9f, 1.0f - 0.25f * 0.5f * std::tan(0.1f * 2.0f * 3.14159265f)},
        {1.0f, 1.0f},
    };
    const UiRect rect{{-0.5f, -0.5f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        UiMesh mesh;
        Geometry::AppendRadial360(mesh, rect, nullptr, np::Color::White(), c.amount, FillOrigin::Bottom, true);
        EXPECT_NEAR(TotalArea(mesh), c.area, 1e-4f);
        ExpectUvsFollowPositions(mesh, rect);
        // Everything drawn lies within the swept angle (measured clockwise from straight down).
        for (const UiQuad& q : mesh.quads) {
            // The centroid stands for the whole piece, since a corner at the centre of the square
            // has no angle of its own.
            const int n = IsTriangle(q) ? 3 : 4;
            glm::vec2 centroid(0.0f);
            for (int k = 0; k < n; ++k) centroid += q.corners[k];
            centroid /= static_cast<float>(n);
            // Straight down gives atan2(0, 1) = 0 and straight left gives atan2(1, 0), a quarter
            // turn. The right half comes out negative, so a full turn is added to bring it between
            // 180 and 360 degrees.
            float angle = std::atan2(-centroid.x, -centroid.y);  // clockwise from down, y up
            if (angle < 0.0f) angle += 2.0f * 3.14159265f;
            EXPECT_LE(angle / (2.0f * 3.14159265f), c.amount + 1e-4f);
        }
    }
}

TEST(ImageFillTest, RadialFillStartsAtItsOriginAndTurnsItsWay) {
    struct Case {
        FillOrigin origin;
        bool clockwise;
        glm::vec2 lo, hi;  // bounds of a quarter turn
    };
    // A clockwise turn goes bottom, left, top, right. Starting at the left it sweeps up to the top
    // and covers the upper-left quarter; turning the other way from the right also ends at the top
    // and covers the upper-right one.
    const std::vector<Case> cases = {
        {FillOrigin::Bottom, true, {0, 0}, {0.5f, 0.5f}},   // down, then round to the left
        {FillOrigin::Bottom, false, {0.5f, 0}, {1, 0.5f}},
        {FillOrigin::Top, true, {0.5f, 0.5f}, {1, 1}},
        {FillOrigin::Left, true, {0, 0.5f}, {0.5f, 1}},
        {FillOrigin::Right, false, {0.5f, 0.5f}, {1, 1}},
    };
    const UiRect rect{{0, 0}, {40, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.origin) * 2 + (c.clockwise ? 1 : 0));
        UiMesh mesh;
        Geometry::AppendRadial360(mesh, rect, nullptr, np::Color::White(), 0.25f, c.origin, c.clockwise);
        // A quarter turn fills one quarter of the rectangle exactly, so a single plain quad is
        // enough. With sides of 40 and 20 the halves are exact in floating point, hence the exact
        // comparisons.
        ASSERT_EQ(mesh.size(), 1u);
        EXPECT_EQ(mesh.quads[0].corners[0], rect.min + rect.size * c.lo);
        EXPECT_EQ(mesh.quads[0].corners[2], rect.min + rect.size * c.hi);
    }
}

TEST(ImageFillTest, NineSliceKeepsCornersAndShrinksBordersThatDoNotFit) {
    auto texture = std::make_shared<np::Texture>("panel", 40, 40);
    auto sprite = np::Sprite::FromTexture(texture, 2.0f);  // 20 x 20 units
    sprite->border = glm::vec4(10.0f);                      // 5 units on each side
    UiMesh mesh;
    Geometry::AppendSliced(mesh, UiRect{{0, 0}, {100, 60}}, *sprite, np::Color::White());
    // Three columns by three rows, with index 0 at the bottom left and index 4 in the middle.
    ASSERT_EQ(mesh.size(), 9u);
    // Bottom-left corner piece: 5 x 5 units showing the first 10 x 10 texels.
    EXPECT_EQ(mesh.quads[0].corners[2], glm::vec2(5, 5));
    EXPECT_EQ(mesh.quads[0].uvMin, glm::vec2(0, 0));
    // Ten texels of border out of 40 make 0.25; this share follows from the sprite, not from the
    // size of the panel.
    EXPECT_EQ(mesh.quads[0].uvMax, glm::vec2(0.25f, 0.25f));
    // The middle stretches.
    EXPECT_EQ(mesh.quads[4].corners[0], glm::vec2(5, 5));
    EXPECT_EQ(mesh.quads[4].corners[2], glm::vec2(95, 55));

    mesh.Clear();
    Geometry::AppendSliced(mesh, UiRect{{0, 0}, {100, 60}}, *sprite, np::Color::White(), false);
    EXPECT_EQ(mesh.size(), 8u) << "no middle piece for shadows behind opaque panels";

    mesh.Clear();
    // Two columns of three rows remain, because pieces of zero width are dropped rather than added
    // as empty quads.
    Geometry::AppendSliced(mesh, UiRect{{0, 0}, {6, 60}}, *sprite, np::Color::White());
    // 10 units of border across 6: each side gets 3, the middle column vanishes.
    EXPECT_EQ(mesh.size(), 6u);
    EXPECT_NEAR(mesh.quads[0].corners[2].x, 3.0f, 1e-5f);
}

TEST(ImageFillTest, SpriteSubRectanglesMapToTheirTexels) {
    auto texture = std::make_shared<np::Texture>("sheet", 100, 50);
    np::Sprite sprite;
    sprite.texture = texture;
    // Horizontally u runs from 20 / 100 to 50 / 100. The sprite's bottom edge is 30 rows down, so
    // v is 1 - 0.6 = 0.4 there and 1 - 0.2 = 0.8 at its top edge.
    sprite.pixelRect = {{20, 10}, {30, 20}};  // texels from the top-left corner
    // Rows run from the top, v from the bottom: the sprite spans rows 10..30 from the top.
    EXPECT_EQ(sprite.UvAt({0, 0}), glm::vec2(0.2f, 1.0f - 30.0f / 50.0f));
    EXPECT_EQ(sprite.UvAt({1, 1}), glm::vec2(0.5f, 1.0f - 10.0f / 50.0f));
}

TEST(ImageFillTest, PreserveAspectFitsTheSpriteInTheMiddle) {
    struct Case {
        glm::vec2 sprite;
        UiRect expected;
    };
    // The smaller of the two side ratios wins and the spare room is split evenly: 50 x 50 grows by
    // 2 to 100 x 100 with 50 spare on the left and right, and 400 x 100 shrinks by half to 200 x
    // 50 with 25 above and below. A zero width gives back the rectangle as it was.
    const UiRect rect{{0, 0}, {200, 100}};
    const std::vector<Case> cases = {
        {{50, 50}, {{50, 0}, {100, 100}}},
        {{400, 100}, {{0, 25}, {200, 50}}},
        {{0, 10}, rect},  // no proportions to keep
    };
    for (const Case& c : cases) EXPECT_EQ(Geometry::PreserveAspect(rect, c.sprite), c.expected);
}

class ImageDrawTest : public np::testing::UiTest {};

TEST_F(ImageDrawTest, FilledImagesDrawOnTheScreenWithGroupAlpha) {
    np::Canvas& canvas = MakeCanvas();
    np::RectTransform& bar = MakeBox("Bar", canvas.rectTransform(), {0, 0}, {200, 20});
    auto& image = Add<np::Image>(bar);
    image.color = {1, 0.5f, 0.5f, 0.8f};
    image.fillMethod = FillMethod::Horizontal;
    image.SetFillAmount(0.5f);
    // Group alpha multiplies the image's own, 0.8 * 0.5 = 0.4, and leaves the colour channels
    // alone. The box spans x 170 to 370, so half a fill ends at 270.
    Add<np::CanvasGroup>(bar).alpha = 0.5f;
    const np::DrawList2D list = Draw();
    ASSERT_EQ(list.quads().size(), 1u);
    const np::Quad2D& q = list.quads()[0];
    EXPECT_EQ(q.corners[0], glm::vec2(170, 470));
    EXPECT_EQ(q.corners[2], glm::vec2(270, 490));
    EXPECT_FLOAT_EQ(q.color.a, 0.4f);
    EXPECT_FLOAT_EQ(q.color.g, 0.5f);

    // An empty fill must draw nothing at all, not a quad of zero width. Amounts below zero are
    // clamped when they are set.
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().empty());
    image.SetFillAmount(-3.0f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ImageDrawTest, SlicedBarsCanKeepTheirRoundEndWhileFilling) {
    np::Canvas& canvas = MakeCanvas();
    np::RectTransform& bar = MakeBox("Bar", canvas.rectTransform(), {0, 0}, {200, 20});  // x 170..370
    auto& image = Add<np::Image>(bar);
    image.sprite = np::UiSprites::RoundedRect(10.0f);
    image.sliced = true;
    image.fillMethod = FillMethod::Horizontal;
    image.SetFillAmount(0.5f);
    // Each call draws again, so it sees the image's settings at that moment. Starting from 0 works
    // because the bar lies at positive x.
    auto rightmost = [&] {
        float x = 0.0f;
        const np::DrawList2D list = Draw();
        for (const np::Quad2D& q : list.quads()) x = std::max(x, q.corners[2].x);
        return x;
    };
    // The largest u reaches 1 where the sprite's right edge is drawn. Both fill modes end at x
    // 270, so this is what tells them apart.
    auto rightEndUvMax = [&] {
        float u = 0.0f;
        const np::DrawList2D list = Draw();
        for (const np::Quad2D& q : list.quads()) u = std::max(u, q.uvMax.x);
        return u;
    };
    EXPECT_FLOAT_EQ(rightmost(), 270.0f);
    EXPECT_LT(rightEndUvMax(), 0.9f) << "cut off: the round end is not drawn";
    image.fillShrinksSlices = true;
    EXPECT_FLOAT_EQ(rightmost(), 270.0f);
    EXPECT_FLOAT_EQ(rightEndUvMax(), 1.0f) << "shrunk: the round end moves with the fill";
}

TEST_F(ImageDrawTest, NativeSizeAndProceduralSprites) {
    np::Canvas& canvas = MakeCanvas();
    // Starts stretched over the canvas, so that the native size has anchors to bring together;
    // otherwise the size would still depend on the parent.
    np::RectTransform& icon = MakeRect("Icon", canvas.rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& image = Add<np::Image>(icon);
    image.sprite = np::UiSprites::Circle(64.0f);
    image.SetNativeSize();
    EXPECT_EQ(icon.anchorMin(), icon.anchorMax());
    EXPECT_EQ(icon.rect().size, image.sprite->size());

    // A rounded panel: opaque inside, clear outside its corner curve.
    const auto panel = np::UiSprites::RoundedRect(12.0f);
    ASSERT_TRUE(panel->texture);
    const np::Texture& t = *panel->texture;
    EXPECT_EQ(t.GetPixel(t.width() / 2, t.height() / 2).a, 255);
    EXPECT_EQ(t.GetPixel(0, 0).a, 0);
    EXPECT_EQ(panel->border.x, panel->border.w);
    // Shared pointers compare equal when they hold the same object, so asking again for the same
    // radius must not build a second sprite.
    EXPECT_EQ(np::UiSprites::RoundedRect(12.0f), panel) << "made once and shared";
    // A shadow fades from its middle to nothing at its edge.
    const auto shadow = np::UiSprites::SoftShadow(12.0f, 8.0f);
    const np::Texture& s = *shadow->texture;
    // Samples lie on the middle row, so alpha varies with the distance from the left edge alone:
    // near 0 at x 0, higher at 16 than at 4, and nearly full at the centre.
    const int mid = s.height() / 2;
    EXPECT_GT(s.GetPixel(s.width() / 2, mid).a, 240);
    EXPECT_LT(s.GetPixel(0, mid).a, 10);
    EXPECT_GT(s.GetPixel(16, mid).a, s.GetPixel(4, mid).a);
}

}  // namespace
