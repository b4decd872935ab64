/*
 * Checks the step that turns a stroke in world space into changed texels, mostly by calling the
 * surface directly. A surface is built from a mesh for one texture size, then paints a stroke
 * through a placement matrix into a texture of that size. Results are compared with distances
 * measured to each texel's centre and with a slow, plain version of the brush. Other tests cover
 * the split of texels between triangles, tiles of a shared atlas, and input that must paint
 * nothing, such as broken meshes or infinite positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "paint_test_scene.h"
#include "platform/log/log.h"
#include "platform/paint/paint_atlas.h"
#include "platform/paint/paint_surface.h"
#include "platform/paint/uv_mask.h"
#include "platform/paint/uv_triangle.h"
#include "platform/scene/transform.h"

namespace {

using namespace np::testing;

constexpr int kSize = 64;

// Paints one stroke straight onto a surface (no components), as a receiver does.
np::PaintSurface::Result PaintOnce(np::PaintSurface& surface, np::PaintTexture& texture, const glm::mat4& placement,
                                   const np::PaintSegment& segment, const np::PaintBrush& brush) {
    // The previous piece is left unset, so the brush goes on at its full strength. The surface
    // must already be built for this texture's size, or nothing is painted.
    np::PaintStroke stroke;
    stroke.segment = segment;
    stroke.brush = brush;
    return surface.Paint(stroke, placement, texture);
}

struct Placement {
    const char* what;
    glm::vec3 position;
    glm::vec3 eulerDegrees;
    glm::vec3 scale;
};

TEST(PaintSurfaceTest, StrokeAcrossAPlacedQuadPaintsExactlyTheTexelsWithinTheRadius) {
    // The same stroke in the quad's own space, with the quad moved, turned and scaled in
    // several ways: every texel whose surface point is within the radius of the stroke gets
    // paint and no other does, and the dirty rectangle is the box of the painted texels.
    const Placement placements[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved", {3, -1, 7}, {0, 0, 0}, {1, 1, 1}},
        {"stood up and turned", {0, 2, 0}, {90, 30, 0}, {1, 1, 1}},
        {"scaled unevenly", {0, 0, 0}, {0, 45, 0}, {2, 1, 0.5f}},
    };
    // The radius is measured in world space. Under the uneven scale (2, 1, 0.5) it reaches 0.1
    // along the quad's own x and 0.4 along its z, so the brush's footprint there is an ellipse.
    const float radius = 0.2f;
    const glm::vec3 localFrom{-0.5f, 0.0f, 0.1f}, localTo{0.6f, 0.0f, -0.3f};
    for (const Placement& p : placements) {
        np::Engine engine;
        np::GameObject& holder = engine.CreateObject("Holder");
        holder.transform().SetPosition(p.position);
        holder.transform().SetEulerAngles(p.eulerDegrees);
        holder.transform().SetLocalScale(p.scale);
        // Read after position, rotation and scale are set, so it holds the finished placement.
        const glm::mat4 m = holder.transform().localToWorldMatrix();
        auto world = [&m](const glm::vec3& local) { return glm::vec3(m * glm::vec4(local, 1.0f)); };

        auto mesh = FlatQuad();
        auto texture = np::PaintTexture::Create("Paint", kSize, kSize);
        np::PaintSurface surface;
        surface.Build(*mesh, kSize, kSize);
        // Forgets whatever was marked before the stroke, so that the rectangle checked below comes
        // from the stroke alone.
        texture->texture()->ClearDirtyRect();
        const auto result = PaintOnce(surface, *texture, m, {world(localFrom), world(localTo)}, HardBrush(radius));

        int painted = 0;
        np::TexelRect box;
        for (int row = 0; row < kSize; ++row) {
            for (int col = 0; col < kSize; ++col) {
                const float d =
                    DistanceToSegment(world(QuadTexelCentre(col, row, kSize, kSize)), world(localFrom), world(localTo));
                const np::Rgba8 texel = texture->texture()->GetPixel(col, row);
                // Counted before the rim texels are skipped: either outcome is fine on the rim,
                // but the reported count and rectangle must agree with what was really painted.
                if (texel != np::Rgba8{}) {
                    ++painted;
                    box.Include({col, row, 1, 1});
                }
                if (std::abs(d - radius) < 1e-4f) continue;  // on the rim: either way
                if (d < radius) {
                    EXPECT_EQ(texel, (np::Rgba8{255, 0, 0, 255}))
                        << p.what << ": texel " << col << "," << row << " at " << d;
                } else {
                    EXPECT_EQ(texel, np::Rgba8{})
                        << p.what << ": texel " << col << "," << row << " at " << d << " painted";
                }
            }
        }
        EXPECT_GT(painted, 100) << p.what;
        EXPECT_EQ(result.texelsChanged, painted) << p.what;
        EXPECT_EQ(texture->texture()->dirtyRect(), box) << p.what << ": only the painted box is uploaded";
    }
}

// The brush written plainly, texel by texel, from the rules alone: strength by the falloff,
// the previous piece's strength taken off, the blend of the mode. The optimised surface
// (spans, four lanes at a time, skipped regions) must produce the same texels.
np::Rgba8 ReferenceTexel(const np::Rgba8& before, const glm::vec3& centre, const np::PaintStroke& stroke,
                         const np::Texture* pattern, int col, int row, int size) {
    // Expects b.radius to be above zero, as it divides by it below.
    const np::PaintBrush& b = stroke.brush;
    const float d = DistanceToSegment(centre, stroke.segment.from, stroke.segment.to);
    // The rim itself is outside, in line with the falloff being 0 at distance 1.
    if (d >= b.radius) return before;
    float paint[4] = {b.color.r, b.color.g, b.color.b, b.color.a};
    if (pattern) {
        // Takes the nearest pattern texel by integer scaling, with no filtering: for a 16-wide
        // pattern over 64 columns, column 37 reads 37 * 16 / 64 = 9.
        const np::Rgba8 t = pattern->GetPixel(col * pattern->width() / size, row * pattern->height() / size);
        paint[0] *= t.r / 255.0f, paint[1] *= t.g / 255.0f, paint[2] *= t.b / 255.0f, paint[3] *= t.a / 255.0f;
    }
    // For some modes the paint's alpha scales the strength; for the rest it is left out here and
    // the strength stays as falloff times opacity.
    const float alpha = np::PaintBlendUsesPaintAlpha(b.blend.mode) ? std::clamp(paint[3], 0.0f, 1.0f) : 1.0f;
    float w = np::BrushFalloff(d / b.radius, b.hardness) * b.opacity * alpha;
    if (stroke.previous) {
        const float dp = DistanceToSegment(centre, stroke.previous->from, stroke.previous->to);
        const float had = np::BrushFalloff(dp / b.radius, b.hardness) * b.opacity * alpha;
        // The previous piece already gave this texel as much or more. Going on would make the
        // weight zero or negative.
        if (w <= had) return before;
        // Finds the extra coat that brings the texel from what it had to what it should have. With
        // 0.4 already there and 0.7 wanted, the weight is 0.3 / 0.6 = 0.5, and 1 - 0.6 * 0.5 is
        // 0.7 again. Since had is below w, and w is at most 1 for an opacity up to 1, the divisor
        // stays above zero.
        w = (w - had) / (1.0f - had);
    }
    const std::uint8_t dst[4] = {before.r, before.g, before.b, before.a};
    std::uint8_t out[4];
    np::BlendTexel(b.blend.mode, b.blend.channels, dst, paint, w, out);
    return {out[0], out[1], out[2], out[3]};
}

TEST(PaintSurfaceTest, MatchesAPlainTexelByTexelReference) {
    using M = np::PaintBlendMode;
    // One stroke piece with its brush settings. The previous piece is optional, and need not end
    // where this one starts.
    struct Case {
        const char* what;
        M mode;
        float hardness, opacity;
        np::Color color;
        bool pattern;
        glm::vec3 from, to;
        std::optional<std::pair<glm::vec3, glm::vec3>> previous;
    };
    const glm::vec3 a{-0.6f, 0, -0.3f}, b{0.0f, 0, 0.05f}, c{0.5f, 0, 0.4f};
    // The directions matter as much as the modes: going straight on, turning and doubling back
    // each overlap the previous piece differently, and the overlap is where strength is taken off.
    const Case cases[] = {
        {"alpha blend, soft, continuing straight on",
         M::AlphaBlend,
         0.6f,
         0.7f,
         {0.9f, 0.3f, 0.4f, 1},
         false,
         b,
         b + (b - a),
         std::pair{a, b}},
        {"alpha blend, soft, turning",
         M::AlphaBlend,
         0.3f,
         0.8f,
         {0.2f, 0.8f, 0.4f, 0.9f},
         false,
         b,
         c,
         std::pair{a, b}},
        {"alpha blend, hard, turning sharply back",
         M::AlphaBlend,
         1.0f,
         0.5f,
         {0, 0, 1, 1},
         false,
         b,
         a + glm::vec3(0, 0, 0.2f),
         std::pair{a, b}},
        {"alpha blend, pattern, no previous", M::AlphaBlend, 0.8f, 1.0f, {1, 1, 1, 1}, true, a, c, std::nullopt},
        {"replace, hard", M::Replace, 1.0f, 1.0f, {0.1f, 0.2f, 0.3f, 0.4f}, false, a, b, std::nullopt},
        {"erase, soft, continuing", M::Erase, 0.5f, 0.9f, {1, 1, 1, 1}, false, b, c, std::pair{a, b}},
        {"additive, pattern, previous elsewhere",
         M::Additive,
         0.4f,
         0.6f,
         {0.5f, 0.2f, 0.1f, 1},
         true,
         a,
         c,
         std::pair{c, b}},
        {"colour only",
         M::ColorOnly,
         0.7f,
         0.8f,
         {0.3f, 0.3f, 0.9f, 1},
         false,
         c,
         a,
         std::pair{c + glm::vec3(0.3f, 0, 0), c}},
        {"alpha only, translucent", M::AlphaOnly, 0.2f, 1.0f, {1, 1, 1, 0.3f}, false, a, c, std::nullopt},
        {"multiply", M::Multiply, 0.9f, 0.9f, {0.5f, 0.9f, 0.2f, 1}, false, b, c, std::pair{a, b}},
        {"held still after a piece", M::AlphaBlend, 0.5f, 0.5f, {1, 0, 0, 1}, false, b, b, std::pair{a, b}},
    };
    for (const Case& tc : cases) {
        auto flat = FlatQuad();
        auto texture = np::PaintTexture::Create("Paint", kSize, kSize);
        // Gives neighbouring texels different colours and makes every third column clear, with
        // alpha from 255 down to 192 elsewhere. Blends then meet both clear and covered texels
        // within one group of lanes.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                texture->texture()->SetPixel(x, y,
                                             {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t((x * y) % 256),
                                              std::uint8_t(x % 3 == 0 ? 0 : 255 - y)});
        // A copy, not a reference: painting changes the texture in place, and the reference needs
        // the texels as they were.
        const np::Texture before = *texture->texture();
        auto pattern = std::make_shared<np::Texture>("Pattern", 16, 16);
        // Pattern alpha runs from 120 to 240, so strength varies across the stroke in modes that
        // use it.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pattern->SetPixel(x, y,
                                  {std::uint8_t(255 - x * 9), std::uint8_t(y * 15), 128, std::uint8_t(120 + x * 8)});

        np::PaintStroke stroke;
        stroke.segment = {tc.from, tc.to};
        if (tc.previous) stroke.previous = np::PaintSegment{tc.previous->first, tc.previous->second};
        stroke.brush.color = tc.color;
        stroke.brush.radius = 0.35f;
        stroke.brush.hardness = tc.hardness;
        stroke.brush.opacity = tc.opacity;
        stroke.brush.blend.mode = tc.mode;
        if (tc.pattern) stroke.brush.blend.SetTexture(pattern);
        np::PaintSurface surface;
        surface.Build(*flat, kSize, kSize);
        surface.Paint(stroke, glm::mat4(1.0f), *texture);

        int compared = 0, changedByReference = 0;
        for (int row = 0; row < kSize; ++row) {
            for (int col = 0; col < kSize; ++col) {
                const glm::vec3 centre = QuadTexelCentre(col, row, kSize, kSize);
                const float d = DistanceToSegment(centre, tc.from, tc.to);
                if (std::abs(d - stroke.brush.radius) < 1e-4f) continue;  // on the rim: either way
                const np::Rgba8 want = ReferenceTexel(before.GetPixel(col, row), centre, stroke,
                                                      tc.pattern ? pattern.get() : nullptr, col, row, kSize);
                const np::Rgba8 got = texture->texture()->GetPixel(col, row);
                ++compared;
                // The colour of a clear texel shows nowhere (and a hair of paint makes it the
                // paint's colour), so it is compared only where there is some alpha.
                const bool seen = want.a > 2 || got.a > 2;
                const int worst = std::max({seen ? std::abs(want.r - got.r) : 0, seen ? std::abs(want.g - got.g) : 0,
                                            seen ? std::abs(want.b - got.b) : 0, std::abs(want.a - got.a)});
                // One step is allowed per channel, for rounding in a different order of
                // operations.
                ASSERT_LE(worst, 1) << tc.what << ": texel " << col << "," << row;
                const np::Rgba8 was = before.GetPixel(col, row);
                // A difference of a single step in colour does not count as paint, so rounding
                // alone cannot make a case look as if it painted.
                const bool visible =
                    want.a != was.a || (want.a > 2 && std::max({std::abs(want.r - was.r), std::abs(want.g - was.g),
                                                                std::abs(want.b - was.b)}) > 1);
                changedByReference += visible ? 1 : 0;
            }
        }
        // Limits how many texels the rim rule may skip; otherwise a case could pass with hardly
        // anything compared.
        EXPECT_GT(compared, kSize * kSize - 200) << tc.what;
        if (tc.from != tc.to) {
            EXPECT_GT(changedByReference, 50) << tc.what << ": the case paints something";
        } else {
            // The held point is the end of the previous piece, so no texel is nearer to it than to
            // that piece. The wanted strength never exceeds what is there and nothing changes.
            EXPECT_EQ(changedByReference, 0) << tc.what;
        }
    }
}

TEST(PaintSurfaceTest, HardnessSetsTheFullStrengthCoreAndASoftFadeBeyondIt) {
    const float radius = 0.5f;
    for (const float hardness : {1.0f, 0.5f, 0.0f}) {
        auto mesh = FlatQuad();
        auto texture = np::PaintTexture::Create("Paint", kSize, kSize);
        np::PaintSurface surface;
        surface.Build(*mesh, kSize, kSize);
        np::PaintBrush brush = HardBrush(radius);
        brush.hardness = hardness;
        // A segment with equal ends is a single round dab, so alpha depends on the distance from
        // the centre alone.
        PaintOnce(surface, *texture, glm::mat4(1.0f), {{0, 0, 0}, {0, 0, 0}}, brush);
        // Above any byte value, so the first texel passes the comparison.
        int lastAlpha = 256;
        float lastDistance = -1.0f;
        // Walk outwards along the row through the centre: alpha never rises, is full inside
        // the hard core and matches the falloff beyond it.
        const int row = kSize / 2;
        for (int col = kSize / 2; col < kSize; ++col) {
            const float d = glm::length(QuadTexelCentre(col, row, kSize, kSize));
            const int alpha = texture->texture()->GetPixel(col, row).a;
            EXPECT_LE(alpha, lastAlpha) << "hardness " << hardness << " column " << col;
            const float expected = np::BrushFalloff(d / radius, hardness) * 255.0f;
            // On a clear texel an opaque colour leaves alpha equal to the brush's strength, so
            // alpha can be checked against the falloff directly.
            EXPECT_NEAR(alpha, expected, 1.0f) << "hardness " << hardness << " at " << d;
            if (d <= hardness * radius) {
                EXPECT_EQ(alpha, 255) << "hardness " << hardness << " at " << d;
            }
            lastAlpha = alpha;
            lastDistance = d;
        }
        // Makes sure the walk got past the rim, so the zero alpha below is from outside the brush.
        EXPECT_GT(lastDistance, radius);
        EXPECT_EQ(lastAlpha, 0);
    }
}

TEST(PaintSurfaceTest, BrushesAwayFromTheSurfacePaintNothing) {
    struct Case {
        const char* what;
        glm::vec3 from, to;
        float radius;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each needs its own care. The first stroke comes within 0.25 of the quad, just outside its
    // 0.2 radius. Comparisons with a NaN are false, so a test for being too far would let it
    // through. A negative radius looks valid once squared, and an infinite one is refused instead
    // of covering everything.
    const Case cases[] = {
        {"above the quad, beyond the radius", {0, 0.3f, 0}, {0.5f, 0.25f, 0}, 0.2f},
        {"beside the quad in its plane", {1.3f, 0, 0}, {1.3f, 0, 0.8f}, 0.2f},
        {"passing under the quad far off", {-5, -1, -5}, {5, -1, 5}, 0.5f},
        {"far away", {1e30f, 0, 0}, {1e30f, 0, 1}, 0.2f},
        {"infinite", {inf, 0, 0}, {0, 0, 0}, 0.2f},
        {"not a number", {nan, 0, 0}, {0, 0, 0}, 0.2f},
        {"no radius", {0, 0, 0}, {0.5f, 0, 0}, 0.0f},
        {"negative radius", {0, 0, 0}, {0.5f, 0, 0}, -1.0f},
        {"infinite radius", {0, 0, 0}, {0.5f, 0, 0}, inf},
    };
    for (const Case& c : cases) {
        auto mesh = FlatQuad();
        auto texture = np::PaintTexture::Create("Paint", kSize, kSize);
        np::PaintSurface surface;
        surface.Build(*mesh, kSize, kSize);
        texture->texture()->ClearDirtyRect();
        const auto result = PaintOnce(surface, *texture, glm::mat4(1.0f), {c.from, c.to}, HardBrush(c.radius));
        EXPECT_EQ(result.texelsChanged, 0) << c.what;
        EXPECT_EQ(CountAlphaAbove(*texture->texture(), 0), 0) << c.what;
        // A rectangle marked without any change would cause a needless upload.
        EXPECT_TRUE(texture->texture()->dirtyRect().empty()) << c.what;
    }
}

TEST(PaintSurfaceTest, EveryTexelOfASeamlessLayoutBelongsToExactlyOneTriangle) {
    // Triangles sharing edges and corners must not both take a texel on the seam, or an
    // additive brush would paint it twice in one step; and none may be dropped.
    for (unsigned seed = 0; seed <= 6; ++seed) {
        for (const int size : {17, 64, 100}) {
            auto mesh = JitteredGrid(seed == 0 ? 8 : 5, 2.0f, seed);
            // One counter per texel, row by row, so texel x,y is at y * size + x.
            std::vector<int> owners(static_cast<std::size_t>(size) * size, 0);
            const auto& uv = mesh->uv();
            const auto& tris = mesh->triangles();
            for (std::size_t i = 0; i < tris.size(); i += 3) {
                const auto t = np::UvTriangle::Make(uv[tris[i]], uv[tris[i + 1]], uv[tris[i + 2]], size, size);
                ASSERT_TRUE(t.has_value());
                // Every texel of the triangle's bounding box is tried. The box must stay within
                // the texture, as it indexes owners with no check of its own.
                for (int y = t->minY(); y <= t->maxY(); ++y) {
                    // The walk keeps its own position along the row, so it starts at minX and
                    // steps together with x. Letting the two drift apart would credit texels to
                    // the wrong column.
                    auto walk = t->WalkRow(t->minX(), y);
                    for (int x = t->minX(); x <= t->maxX(); ++x, walk.Step())
                        owners[y * size + x] += walk.Inside() ? 1 : 0;
                }
            }
            int wrong = 0;
            // Counts both gaps, with 0 owners, and overlaps, with 2 or more.
            for (int n : owners) wrong += n != 1 ? 1 : 0;
            EXPECT_EQ(wrong, 0) << "seed " << seed << " size " << size;
            // The mask has to cover the whole texture too, 289 texels at size 17.
            EXPECT_EQ(np::MaskTexelCount(np::MeshTexelMask(*mesh, size, size)), size * size);
        }
    }
}

TEST(PaintSurfaceTest, AdditiveBrushOverManySharedEdgesAddsOncePerTexel) {
    auto mesh = JitteredGrid(6, 2.0f, 3);
    auto texture = np::PaintTexture::Create("Paint", kSize, kSize, {0, 0, 0, 255});
    np::PaintSurface surface;
    surface.Build(*mesh, kSize, kSize);
    // The radius is far larger than the mesh, so every texel is in the hard core and gets the same
    // amount.
    np::PaintBrush brush = HardBrush(10.0f, {0.1f, 0.1f, 0.1f, 1.0f});
    brush.blend.mode = np::PaintBlendMode::Additive;
    const auto result = PaintOnce(surface, *texture, glm::mat4(1.0f), {{0, 0, 0}, {0, 0, 0}}, brush);
    EXPECT_EQ(result.texelsChanged, kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        // 0.1 * 255 is 25.5, stored as 26. A texel on a shared edge that was painted by both
        // triangles would come out near 52.
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(texture->texture()->GetPixel(x, y).r, 26) << x << "," << y;
    }
}

TEST(PaintSurfaceTest, PatternTextureIsPaintedAtTheTexelsOwnCoordinatesTintedByTheColour) {
    auto mesh = FlatQuad();
    auto texture = np::PaintTexture::Create("Paint", kSize, kSize);
    // A 2x2 checker pattern, stretched over the whole texture.
    auto pattern = std::make_shared<np::Texture>("Checker", 2, 2);
    pattern->SetPixel(0, 0, {255, 255, 255, 255});
    pattern->SetPixel(1, 0, {0, 0, 255, 255});
    pattern->SetPixel(0, 1, {0, 255, 0, 255});
    pattern->SetPixel(1, 1, {255, 0, 0, 255});
    np::PaintSurface surface;
    surface.Build(*mesh, kSize, kSize);
    // Green is halved so that the tint shows: white becomes 255,128,255 and green becomes 0,128,0,
    // while blue and red are unchanged.
    np::PaintBrush brush = HardBrush(5.0f, {1, 0.5f, 1, 1});
    brush.blend.SetTexture(pattern);
    PaintOnce(surface, *texture, glm::mat4(1.0f), {{0, 0, 0}, {0, 0, 0}}, brush);
    EXPECT_EQ(texture->texture()->GetPixel(3, 3), (np::Rgba8{255, 128, 255, 255}));
    // Column 61 reads pattern column 61 * 2 / 64 = 1, and column 3 reads column 0. The four
    // corners together show that neither axis is flipped.
    EXPECT_EQ(texture->texture()->GetPixel(kSize - 3, 3), (np::Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(texture->texture()->GetPixel(3, kSize - 3), (np::Rgba8{0, 128, 0, 255}));
    EXPECT_EQ(texture->texture()->GetPixel(kSize - 3, kSize - 3), (np::Rgba8{255, 0, 0, 255}));
}

TEST(PaintSurfaceTest, AtlasTilesKeepNailsSharingATextureApart) {
    np::Engine engine;
    auto shared = np::PaintTexture::Create("Layer.Paint", kSize, kSize);
    np::GameObject* nails[4];
    for (int i = 0; i < 4; ++i) {
        auto mesh = FlatQuad(1.0f);
        // Moves each nail's coordinates into its own quarter before the receiver is added, so that
        // paint follows the new layout.
        ASSERT_TRUE(np::PlaceUVsInAtlasTile(*mesh, i, 2, 2, 0.0f));
        nails[i] = &AddPaintable(engine, "Nail" + std::to_string(i), mesh, shared);
        // Nails stand 3 apart, which keeps a brush of radius 1 on one of them clear of the rest.
        nails[i]->transform().SetPosition({i * 3.0f, 0, 0});
    }
    np::PaintStroke stroke;
    stroke.segment = {{3.0f, 0, 0}, {3.0f, 0, 0}};
    stroke.brush = HardBrush(1.0f);  // covers all of nail 1 and nothing else
    // The same stroke goes to every receiver, so the other nails must turn it down by distance,
    // even though they write to the same texture.
    for (np::GameObject* nail : nails) nail->GetComponent<np::PaintReceiver>()->Paint(stroke);
    // Tile 1 is the top-right quarter of the texture.
    const int half = kSize / 2;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool inTile1 = x >= half && y < half;
            EXPECT_EQ(shared->texture()->GetPixel(x, y).a, inTile1 ? 255 : 0) << x << "," << y;
        }
    }
    np::LogCapture log;
    auto mesh = FlatQuad();
    // A 2x2 atlas has tiles 0 to 3, so 4 is the first bad index.
    EXPECT_FALSE(np::PlaceUVsInAtlasTile(*mesh, 4, 2, 2));
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "tile 4"));
    EXPECT_EQ(mesh->uv()[2], glm::vec2(1, 1)) << "a bad tile keeps the coordinates";
}

TEST(PaintSurfaceTest, BrokenMeshesAreReportedAndTakeNoPaint) {
    np::LogCapture log;
    auto noUv = std::make_shared<np::Mesh>("NoUV");
    noUv->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    noUv->SetTriangles({0, 1, 2});
    np::PaintSurface surface;
    surface.Build(*noUv, kSize, kSize);
    EXPECT_TRUE(surface.empty());
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "\"NoUV\""));

    auto badIndex = FlatQuad();
    // The quad has no vertex 99. Only the second triangle is dropped, and the first must still
    // take paint.
    badIndex->SetTriangles({0, 2, 1, 0, 3, 99});
    // Builds again on the surface that failed above, so a failed build must not stop a later one.
    surface.Build(*badIndex, kSize, kSize);
    EXPECT_EQ(surface.triangleCount(), 1);
    EXPECT_TRUE(log.Contains(np::LogLevel::Warning, "bad indices"));
    auto texture = np::PaintTexture::Create("Paint", kSize, kSize);
    // The brush reaches well past the quad, so the covered texels alone decide what is painted.
    PaintOnce(surface, *texture, glm::mat4(1.0f), {{0, 0, 0}, {0, 0, 0}}, HardBrush(5.0f));
    // The good triangle is the half of the texture where u >= v; the 64 centres on the
    // diagonal belong to it or to its missing neighbour.
    const int painted = CountAlphaAbove(*texture->texture(), 0);
    EXPECT_EQ(painted, surface.CountCoveredTexels());
    // With 64 diagonal centres out of 4096, the half without them is 2016 texels and the half with
    // them is 2080. Any count between would mean the diagonal was split.
    EXPECT_TRUE(painted == (kSize * kSize - kSize) / 2 || painted == (kSize * kSize + kSize) / 2) << painted;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Rows run down while v runs up, so u < v becomes x + y + 1 < 64. These texels lie
            // strictly in the missing half.
            if (x + y + 1 < kSize) {
                EXPECT_EQ(texture->texture()->GetPixel(x, y).a, 0) << x << "," << y;
            }
        }
    }

    // The surface was built for 64x64, and its texel positions would not fit a 32x32 texture.
    auto other = np::PaintTexture::Create("Other", 32, 32);
    EXPECT_EQ(PaintOnce(surface, *other, glm::mat4(1.0f), {{0, 0, 0}, {0, 0, 0}}, HardBrush(5.0f)).texelsChanged, 0)
        << "a texture of another size than built for is left alone";
}

}  // namespace
