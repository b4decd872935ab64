// The shape list's pictures are drawn from the nails' own outlines: a stiletto is longer and
// pointier than a square nail, the natural nail the shortest, and the painted picture wears
// the polish.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/render/texture.h"
#include "platform/ui/sprite.h"
#include "ui/nail_shape_pictures.h"

namespace {

using UI::NailShapePictures::Painted;
using UI::NailShapePictures::Thumbnail;

struct Outline {
    int top = -1;         // first texture row (from the top) with nail on it
    int widthNearTip = 0;  // nail texels across, a few rows below that
    int area = 0;
};

// Nail texels: opaque and bluish-white or pink, unlike the warm skin around them.
Outline Measure(const np::Texture& t, bool (*isNail)(const np::Rgba8&)) {
    Outline o;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            if (!isNail(t.GetPixel(x, y))) continue;
            ++o.area;
            if (o.top < 0) o.top = y;
        }
    }
    const int row = o.top + 10;
    for (int x = 0; x < t.width() && o.top >= 0; ++x) o.widthNearTip += isNail(t.GetPixel(x, row));
    return o;
}

bool BareNail(const np::Rgba8& p) { return p.a > 200 && p.b >= 190; }
bool RedPolish(const np::Rgba8& p) { return p.a > 200 && p.r > 150 && p.g < 90 && p.b < 110; }

TEST(NailShapePictures, EachShapeIsDrawnWithItsOwnOutline) {
    std::map<std::string, Outline> outlines;
    for (const char* shape : {"Simple", "Square", "Squoval", "Stiletto"}) {
        const auto sprite = Thumbnail(shape);
        ASSERT_NE(sprite, nullptr) << shape;
        outlines[shape] = Measure(*sprite->texture, BareNail);
        ASSERT_GT(outlines[shape].area, 300) << shape << ": a nail that fills its picture";
    }
    // Longer free edges reach higher up the picture.
    EXPECT_LT(outlines["Stiletto"].top, outlines["Squoval"].top);
    EXPECT_LT(outlines["Squoval"].top, outlines["Square"].top);
    EXPECT_LT(outlines["Square"].top, outlines["Simple"].top);
    // Just below its tip a stiletto is a point, a square nail nearly its full width.
    EXPECT_LT(outlines["Stiletto"].widthNearTip * 2, outlines["Square"].widthNearTip);
    EXPECT_LT(outlines["Squoval"].widthNearTip, outlines["Square"].widthNearTip);
}

TEST(NailShapePictures, PaintedPictureWearsThePolishAndUnknownNamesGiveNone) {
    const auto bare = Thumbnail("Squoval");
    const auto red = Painted("Squoval", {0.86f, 0.1f, 0.2f, 1.0f});
    ASSERT_NE(red, nullptr);
    EXPECT_NE(red, bare);
    EXPECT_EQ(Measure(*bare->texture, RedPolish).area, 0);
    EXPECT_GT(Measure(*red->texture, RedPolish).area, Measure(*bare->texture, BareNail).area / 2);
    EXPECT_EQ(Painted("Squoval", {0.86f, 0.1f, 0.2f, 1.0f}), red) << "drawn once per shape and colour";
    for (const char* name : {"", "Almond", "simple"}) EXPECT_EQ(Thumbnail(name), nullptr) << name;
}

}  // namespace
