/*
 * Paints the reward artwork from simple shapes, layer over layer, and keeps each finished sprite
 * for later calls. A public function hands Cached a key and a recipe; the recipe runs when the key
 * is first asked for, and later calls get the same sprite back. Each recipe sets up a
 * PicturePainter, paints from the back to the front and turns the result into a sprite. The
 * decorations share one canvas size and are picked from a table by name.
 */
#include "ui/reward_pictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/ui/sprite.h"
#include "ui/hud_look.h"
#include "ui/hud_picture_painter.h"

namespace UI::RewardPictures {

namespace {

using glm::vec2;
using HudLook::Rgb;
namespace S = Shape;

constexpr float kPi = 3.14159265f;

// The cache is never emptied, so a sprite stays alive as long as the program runs. The key alone
// identifies a picture: two recipes under one key would both give whichever was painted first. A
// null result is stored too and is not tried again.
std::shared_ptr<const np::Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<np::Sprite>()>& make) {
    static std::map<std::string, std::shared_ptr<const np::Sprite>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const np::Sprite> sprite = make();
    cache[key] = sprite;
    return sprite;
}

// A star of `points` points between the two radii (signed distance, approximate).
float StarShape(vec2 q, vec2 centre, float outer, float inner, int points, float turnDegrees = 90.0f) {
    const vec2 d = q - centre;
    const float r = glm::length(d);
    float a = std::atan2(d.y, d.x) - turnDegrees * kPi / 180.0f;
    const float sector = 2.0f * kPi / static_cast<float>(points);
    // Folds the angle into one sector. The second fmod is needed because fmod keeps the sign of
    // its input: with five points the sector is 72 degrees, and -10 becomes -10 + 72 = 62.
    a = std::fmod(std::fmod(a, sector) + sector, sector);
    const float t = std::abs(a / sector - 0.5f) * 2.0f;  // 1 at a point, 0 between points
    // Squaring t pulls the sides inwards and sharpens the points. With radii 40 and 17, halfway
    // between notch and point (t = 0.5) the edge lies at 17 + 23 * 0.25 = 22.75, where a linear
    // blend would give 28.5.
    return r - (inner + (outer - inner) * t * t);
}

// The outline is where the value is zero: `size` units out along each axis, but only a quarter of
// that in both x and y on the diagonals. For size 16 that is (16, 0) and (4, 4). Away from the
// outline the value is no distance in units, because it is built from square roots.
float Twinkle(vec2 q, vec2 c, float size) {
    const vec2 d = glm::abs(q - c);
    // Four thin points: a diamond pinched towards its axes.
    const float pinch = std::sqrt(d.x) + std::sqrt(d.y);
    return pinch - std::sqrt(size);
}

constexpr vec2 kPreview{96.0f, 96.0f};
constexpr np::Color kGoldLight = Rgb(255, 226, 140);
constexpr np::Color kPearl = Rgb(250, 244, 236);
constexpr np::Color kPearlShade = Rgb(224, 212, 204);
constexpr np::Color kGem = Rgb(150, 214, 255);
constexpr np::Color kGemDeep = Rgb(82, 150, 222);
constexpr np::Color kShine = Rgb(255, 255, 255, 0.85f);
constexpr np::Color kSoftShadow = Rgb(120, 60, 80, 0.22f);

// A flat ellipse near the lower edge, 0.22 times as high as it is wide. It is called first in each
// drawing so that the object covers it.
void DrawShadow(PicturePainter& p, float radius) {
    p.Paint([radius](vec2 q) { return S::Ellipse(q, {48, 14}, {radius, radius * 0.22f}); }, kSoftShadow, 5.0f);
}

// The facet star has eight points, 45 degrees apart. Its turn of 22.5 degrees is half a sector, so
// the axes run between the points and not through them.
void DrawRhinestone(PicturePainter& p) {
    DrawShadow(p, 30);
    p.Paint([](vec2 q) { return S::Circle(q, {48, 50}, 34); }, Rgb(200, 206, 216));
    p.Paint([](vec2 q) { return S::Circle(q, {48, 50}, 30); }, kGemDeep);
    // Facets: a star of light over the stone.
    p.Paint([](vec2 q) { return StarShape(q, {48, 50}, 28, 14, 8, 22.5f); }, kGem);
    p.Paint([](vec2 q) { return S::Circle(q, {48, 50}, 11); }, Rgb(206, 236, 255));
    p.Paint([](vec2 q) { return Twinkle(q, {36, 64}, 9); }, kShine);
}

void DrawPearl(PicturePainter& p) {
    DrawShadow(p, 28);
    p.Paint([](vec2 q) { return S::Circle(q, {48, 48}, 32); }, kPearlShade);
    // The light disc is smaller and shifted up and to the left, so the darker disc beneath shows
    // as a crescent, widest at the lower right.
    p.Paint([](vec2 q) { return S::Circle(q, {45, 51}, 28); }, kPearl);
    p.Paint([](vec2 q) { return S::Circle(q, {38, 60}, 9); }, kShine, 6.0f);
    p.Paint([](vec2 q) { return S::Arc(q, {48, 48}, 26, 3, 250, 330); }, Rgb(250, 214, 224, 0.8f));
}

void DrawBow(PicturePainter& p) {
    DrawShadow(p, 34);
    const np::Color satin = HudLook::kRose;
    const np::Color satinDeep = HudLook::kRoseDeep;
    p.Paint([](vec2 q) { return S::Ellipse(q, {36, 30}, {7, 20}, -25); }, satinDeep);
    p.Paint([](vec2 q) { return S::Ellipse(q, {60, 30}, {7, 20}, 25); }, satinDeep);
    p.Paint([](vec2 q) { return S::Triangle(q, {48, 52}, {10, 74}, {12, 30}, 8); }, satin);
    p.Paint([](vec2 q) { return S::Triangle(q, {48, 52}, {86, 74}, {84, 30}, 8); }, satin);
    p.Paint([](vec2 q) { return S::Ellipse(q, {26, 58}, {8, 4}, 20); }, Rgb(255, 190, 206, 0.9f));
    p.Paint([](vec2 q) { return S::Ellipse(q, {70, 58}, {8, 4}, -20); }, Rgb(255, 190, 206, 0.9f));
    // The knot is painted after the two wings, because it hides the corner at (48, 52) where they
    // meet.
    p.Paint([](vec2 q) { return S::Circle(q, {48, 52}, 11); }, HudLook::kGoldDeep);
    p.Paint([](vec2 q) { return S::Circle(q, {47, 54}, 8); }, HudLook::kGold);
}

void DrawStar(PicturePainter& p) {
    DrawShadow(p, 30);
    p.Paint([](vec2 q) { return StarShape(q, {48, 50}, 40, 17, 5); }, HudLook::kGoldDeep);
    // Smaller and two units higher than the dark star under it, which leaves a rim that is heavier
    // below: 3 units at the top point, 4 at the bottom notch.
    p.Paint([](vec2 q) { return StarShape(q, {48, 52}, 35, 15, 5); }, HudLook::kGold);
    p.Paint([](vec2 q) { return StarShape(q, {44, 58}, 14, 6, 5); }, kGoldLight);
}

void DrawHeart(PicturePainter& p) {
    DrawShadow(p, 30);
    p.Paint([](vec2 q) { return S::Heart(q, {48, 48}, 70); }, Rgb(190, 30, 70));
    p.Paint([](vec2 q) { return S::Heart(q, {48, 50}, 62); }, Rgb(236, 52, 96));
    p.Paint([](vec2 q) { return S::Ellipse(q, {34, 62}, {7, 4}, 35); }, kShine);
}

void DrawFlower(PicturePainter& p) {
    DrawShadow(p, 32);
    for (int i = 0; i < 5; ++i) {
        // The first petal points straight up and the others follow at steps of 72 degrees. Their
        // centres lie about 22 units apart with a radius of 17, so each petal overlaps its
        // neighbours and the later one lies on top.
        const float a = kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        const vec2 c = vec2(48, 50) + 19.0f * vec2(std::cos(a), std::sin(a));
        p.Paint([c](vec2 q) { return S::Circle(q, c, 17); }, Rgb(232, 150, 182));
        p.Paint([c](vec2 q) { return S::Circle(q, c + vec2(-1, 1), 14); }, Rgb(255, 196, 216));
    }
    // Painted after the loop to cover the middle, where the petals run into each other.
    p.Paint([](vec2 q) { return S::Circle(q, {48, 50}, 12); }, HudLook::kGoldDeep);
    p.Paint([](vec2 q) { return S::Circle(q, {47, 51}, 9); }, HudLook::kGold);
}

void DrawCharm(PicturePainter& p) {
    DrawShadow(p, 28);
    p.Paint([](vec2 q) { return S::Circle(q, {48, 50}, 28); }, HudLook::kGold);
    p.Paint([](vec2 q) { return Twinkle(q, {48, 50}, 18); }, kShine);
}

}  // namespace

std::shared_ptr<const np::Sprite> Sunburst() {
    return Cached("break.sunburst", [] {
        PicturePainter p({200.0f, 200.0f}, 1.5f);
        p.Paint([](vec2 q) { return S::Circle(q, {100, 100}, 99); }, HudLook::kBlush);
        for (int i = 0; i < 12; ++i) {
            // One ray every 30 degrees. `tip` is the middle of the ray's outer edge and `side`
            // runs at a right angle to it, so for i = 0 the outer corners are (198, 126) and (198,
            // 74).
            const float a = static_cast<float>(i) * kPi / 6.0f;
            const vec2 tip = vec2(100, 100) + 98.0f * vec2(std::cos(a), std::sin(a));
            const vec2 side = 26.0f * vec2(-std::sin(a), std::cos(a));
            p.Paint([tip, side](vec2 q) { return S::Triangle(q, {100, 100}, tip + side, tip - side); },
                    Rgb(255, 228, 232));
        }
        // The disc comes last and hides the centre, where all twelve rays meet.
        p.Paint([](vec2 q) { return S::Circle(q, {100, 100}, 44); }, HudLook::kCream, 14.0f);
        return p.ToSprite("ui/break_sunburst");
    });
}

std::shared_ptr<const np::Sprite> Sparkle() {
    return Cached("break.sparkle", [] {
        PicturePainter p({32.0f, 32.0f});
        p.Paint([](vec2 q) { return Twinkle(q, {16, 16}, 14); }, HudLook::kGold);
        p.Paint([](vec2 q) { return S::Circle(q, {16, 16}, 3); }, HudLook::kWhite);
        return p.ToSprite("ui/break_sparkle");
    });
}

std::shared_ptr<const np::Sprite> GiftBadge() {
    return Cached("break.gift", [] {
        PicturePainter p({64.0f, 64.0f});
        p.Paint([](vec2 q) { return S::Box(q, {32, 24}, {22, 17}, 4); }, HudLook::kRose);
        p.Paint([](vec2 q) { return S::Box(q, {32, 42}, {25, 6}, 3); }, HudLook::kRoseDeep);
        // The ribbon reaches from y = 7 to y = 53, over both box and lid, so it has to be painted
        // after them. The two loops of the bow mirror each other, 9 units either side of x = 32.
        p.Paint([](vec2 q) { return S::Box(q, {32, 30}, {5, 23}, 1); }, HudLook::kGold);
        p.Paint([](vec2 q) { return S::Ellipse(q, {23, 52}, {9, 5}, 25); }, HudLook::kGold);
        p.Paint([](vec2 q) { return S::Ellipse(q, {41, 52}, {9, 5}, -25); }, HudLook::kGold);
        return p.ToSprite("ui/break_gift");
    });
}

std::shared_ptr<const np::Sprite> Cross() {
    return Cached("break.cross", [] {
        PicturePainter p({64.0f, 64.0f});
        // Both strokes are joined into one shape and painted in a single layer.
        p.Paint([](vec2 q) { return S::Union(S::Segment(q, {18, 18}, {46, 46}, 5), S::Segment(q, {18, 46}, {46, 18}, 5)); },
                HudLook::kWhite);
        return p.ToSprite("ui/close_cross");
    });
}

std::shared_ptr<const np::Sprite> DecorationPreview(const std::string& previewName) {
    static const std::map<std::string, void (*)(PicturePainter&)> kDrawings = {
        {"Decoration.Rhinestone.Preview", DrawRhinestone}, {"Decoration.Pearl.Preview", DrawPearl},
        {"Decoration.Bow.Preview", DrawBow},               {"Decoration.Star.Preview", DrawStar},
        {"Decoration.Heart.Preview", DrawHeart},           {"Decoration.Flower.Preview", DrawFlower},
    };
    const auto it = kDrawings.find(previewName);
    void (*draw)(PicturePainter&) = it != kDrawings.end() ? it->second : DrawCharm;
    // The requested name is part of the key even when the charm stands in, so each unknown name
    // gets a sprite of its own. The prefix keeps these keys apart from the "break." ones.
    return Cached("decoration." + previewName, [draw, previewName] {
        PicturePainter p(kPreview);
        draw(p);
        return p.ToSprite("ui/" + previewName);
    });
}

}  // namespace UI::RewardPictures
