/*
 * Paints the HUD's icons and bottle parts from distance shapes and hands them out as shared
 * sprites. A public function passes a key to Cached; on a miss, a painter is set up on the icon or
 * bottle canvas, shapes are laid down back to front, and ToSprite makes the sprite that is stored.
 * Later Paint calls cover earlier ones, so the order of lines in a drawing is its layering. Many
 * rims are a dark shape with a smaller, lighter copy over it. Icon first checks and splits its
 * name, then PaintIcon picks the drawing from a table.
 */
#include "ui/hud_pictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/ui/sprite.h"
#include "ui/hud_look.h"
#include "ui/hud_picture_painter.h"

namespace UI::HudPictures {

namespace {

using glm::vec2;
using HudLook::Rgb;
namespace S = Shape;

constexpr vec2 kIconSize{64.0f, 64.0f};

// Tones of the tool drawings.
constexpr np::Color kSteel = Rgb(200, 206, 216);
constexpr np::Color kSteelDark = Rgb(140, 150, 165);
constexpr np::Color kSteelLight = Rgb(232, 236, 242);
constexpr np::Color kWood = Rgb(236, 184, 118);
constexpr np::Color kPolishRed = Rgb(226, 58, 85);
constexpr np::Color kPolishRedDark = Rgb(176, 36, 62);
constexpr np::Color kAqua = Rgb(116, 199, 232);
constexpr np::Color kPadEdge = Rgb(232, 214, 208);
constexpr np::Color kShine = Rgb(255, 255, 255, 0.6f);

// A function-local static is built on the first call, so this works even during static
// initialisation. The map holds shared pointers and nothing here erases them, so a painted sprite
// stays alive after its last user lets go.
std::map<std::string, std::shared_ptr<const np::Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<const np::Sprite>> cache;
    return cache;
}

// Runs `make` only when the key is new, and before returning, so callers may capture locals by
// reference. Keys share one map: icon keys start with "Icon." and the fixed ones are lower case,
// which keeps them apart. A null result would be stored and returned like any other.
std::shared_ptr<const np::Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<np::Sprite>()>& make) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const np::Sprite> sprite = make();
    cache[key] = sprite;
    return sprite;
}

// --- Tool drawings (64 x 64 units) ---------------------------------------------------------

void DrawRemover(PicturePainter& p) {
    // A cotton pad with a drop of remover.
    p.Paint([](vec2 q) { return S::Circle(q, {28, 27}, 22); }, kPadEdge);
    // One unit higher and two smaller than the disc before it, so the rim is 3 units thick at the
    // bottom and 1 at the top.
    p.Paint([](vec2 q) { return S::Circle(q, {28, 28}, 20); }, HudLook::kWhite);
    for (int i = 0; i < 10; ++i) {
        // 0.6283185 is a tenth of a full turn in radians, so the ten dots sit 36 degrees apart;
        // the first lands at (42, 28).
        const float a = static_cast<float>(i) * 0.6283185f;
        const vec2 dot = vec2(28, 28) + 14.0f * vec2(std::cos(a), std::sin(a));
        p.Paint([dot](vec2 q) { return S::Circle(q, dot, 1.6f); }, kPadEdge);
    }
    // The triangle's base corners lie about 7.6 units from the circle's centre, inside its radius
    // of 8, so they don't stick out of the drop.
    p.Paint([](vec2 q) { return S::Union(S::Circle(q, {48, 42}, 8), S::Triangle(q, {41, 45}, {55, 45}, {48, 59}, 1)); },
            kAqua);
    p.Paint([](vec2 q) { return S::Circle(q, {45, 43}, 2.5f); }, kShine);
}

void DrawCutter(PicturePainter& p) {
    // A clipper from the side: the body, the lever over it and the pivot.
    p.Paint([](vec2 q) { return S::Segment(q, {10, 24}, {52, 26}, 6); }, kSteelDark);
    p.Paint([](vec2 q) { return S::Segment(q, {10, 24}, {52, 26}, 4.5f); }, kSteel);
    p.Paint([](vec2 q) { return S::Segment(q, {12, 44}, {50, 33}, 5); }, kSteelDark);
    p.Paint([](vec2 q) { return S::Segment(q, {12, 44}, {50, 33}, 3.5f); }, kSteelLight);
    p.Paint([](vec2 q) { return S::Circle(q, {47, 30}, 5); }, HudLook::kGold);
    p.Paint([](vec2 q) { return S::Circle(q, {47, 30}, 2); }, HudLook::kGoldDeep);
}

void DrawFiler(PicturePainter& p) {
    p.Paint([](vec2 q) { return S::Box(q, {32, 32}, {27, 7}, 7, 35); }, HudLook::kRoseDeep);
    p.Paint([](vec2 q) { return S::Box(q, {32, 32}, {25.5f, 5.5f}, 5.5f, 35); }, HudLook::kRose);
    // Half height 5.6 just covers the 5.5 of the rose face but stays inside the 7 of the dark
    // edge, so the rim runs on unbroken past the band.
    p.Paint([](vec2 q) { return S::Box(q, {32, 32}, {9, 5.6f}, 0, 35); }, HudLook::kCream);
    for (int i = -3; i <= 3; ++i) {
        if (i == 0) continue;
        // The vector is the cosine and sine of the boxes' 35 degrees, so the dots follow the
        // file's long axis; change both together. For i = 3 the dot is 18 units out, at about
        // (46.7, 42.3).
        const vec2 c = vec2(32, 32) + static_cast<float>(i) * 6.0f * vec2(0.819f, 0.574f);
        p.Paint([c](vec2 q) { return S::Circle(q, c, 1.1f); }, HudLook::kBlush);
    }
}

void DrawPusher(PicturePainter& p) {
    p.Paint([](vec2 q) { return S::Segment(q, {11, 11}, {44, 44}, 3.5f); }, kSteelDark);
    p.Paint([](vec2 q) { return S::Ellipse(q, {49, 49}, {8, 5}, 45); }, kSteelDark);
    p.Paint([](vec2 q) { return S::Ellipse(q, {49, 49}, {6.5f, 3.5f}, 45); }, kSteelLight);
    p.Paint([](vec2 q) { return S::Segment(q, {16, 16}, {30, 30}, 5.5f); }, HudLook::kRose);
    p.Paint([](vec2 q) { return S::Segment(q, {17, 20}, {27, 30}, 1.2f); }, kShine);
}

void DrawPolish(PicturePainter& p) {
    p.Paint([](vec2 q) { return S::Box(q, {32, 23}, {17, 17}, 8); }, kPolishRedDark);
    p.Paint([](vec2 q) { return S::Box(q, {32, 24}, {16, 15.5f}, 7); }, kPolishRed);
    // The neck spans y 39 to 45, overlapping the body (up to 40) and the cap (from 43), so no gap
    // shows between them.
    p.Paint([](vec2 q) { return S::Box(q, {32, 42}, {6.5f, 3}, 1.5f); }, kPolishRedDark);
    p.Paint([](vec2 q) { return S::Box(q, {32, 52}, {7.5f, 9}, 3); }, HudLook::kPlum);
    p.Paint([](vec2 q) { return S::Segment(q, {21, 16}, {21, 31}, 2.5f); }, kShine);
    p.Paint([](vec2 q) { return S::Segment(q, {29, 48}, {29, 57}, 1.3f); }, Rgb(255, 255, 255, 0.35f));
}

void DrawBrush(PicturePainter& p) {
    p.Paint([](vec2 q) { return S::Segment(q, {9, 9}, {35, 35}, 4.2f); }, kWood);
    p.Paint([](vec2 q) { return S::Segment(q, {35, 35}, {41, 41}, 4.8f); }, kSteel);
    // The thin segment runs out of the ellipse to (56, 56) and gives the bristles their point; the
    // union paints both as one shape.
    p.Paint([](vec2 q) { return S::Union(S::Ellipse(q, {46, 46}, {7.5f, 5}, 45), S::Segment(q, {46, 46}, {56, 56}, 1)); },
            HudLook::kRose);
    p.Paint([](vec2 q) { return S::Segment(q, {13, 15}, {30, 32}, 1.1f); }, kShine);
}

void DrawStencil(PicturePainter& p) {
    p.Paint([](vec2 q) { return S::Heart(q, {32, 30}, 44); }, HudLook::kRoseDeep);
    p.Paint([](vec2 q) { return S::Heart(q, {32, 31}, 40); }, HudLook::kRose);
    p.Paint([](vec2 q) { return S::Ellipse(q, {22, 38}, {4.5f, 3}, 30); }, kShine);
}

void DrawShape(PicturePainter& p) {
    // A long almond nail with its cuticle line.
    p.Paint([](vec2 q) { return S::Ellipse(q, {32, 32}, {14, 24}); }, HudLook::kRoseDeep);
    p.Paint([](vec2 q) { return S::Ellipse(q, {32, 33}, {12.5f, 22.5f}); }, Rgb(244, 150, 176));
    // The arc's centre is far below the nail, so only a shallow curve shows: its middle is at (32,
    // 18) and its ends are 8 units to either side, near y 15.9, still inside the nail.
    p.Paint([](vec2 q) { return S::Arc(q, {32, 2}, 16, 2.5f, 60, 120); }, HudLook::kCream);
    p.Paint([](vec2 q) { return S::Segment(q, {26, 28}, {27, 46}, 2); }, kShine);
}

// Two long ellipses crossed at right angles make a four-pointed star. PaintIcon falls back to it
// for a tool that has no entry in its table.
void DrawSparkle(PicturePainter& p) {
    p.Paint([](vec2 q) { return S::Union(S::Ellipse(q, {32, 32}, {6, 24}), S::Ellipse(q, {32, 32}, {24, 6})); },
            HudLook::kGold);
    p.Paint([](vec2 q) { return S::Circle(q, {32, 32}, 5); }, Rgb(255, 236, 180));
}

std::shared_ptr<np::Sprite> PaintIcon(const std::string& name, const std::string& tool, bool grey) {
    // Keys must match the tool part of the icon name exactly, including case. A new tool drawing
    // needs an entry here, otherwise the sparkle is used.
    static const std::map<std::string, void (*)(PicturePainter&)> drawings{
        {"NailPolishRemover", DrawRemover}, {"NailCutter", DrawCutter},   {"NailFiler", DrawFiler},
        {"CuticlePusher", DrawPusher},      {"NailPolish", DrawPolish},   {"NailArtBrush", DrawBrush},
        {"NailArtStencil", DrawStencil},    {"NailArtShape", DrawShape},
    };
    PicturePainter p(kIconSize);
    auto it = drawings.find(tool);
    (it != drawings.end() ? it->second : DrawSparkle)(p);
    return p.ToSprite(name, grey);
}

// --- Bottle parts ----------------------------------------------------------------------------

float BottleBodyShape(vec2 q) {
    // The body box ends at y 41, exactly where the neck box begins. BottleBody and BottleGlass
    // both use this outline, so a change here keeps the highlights aligned with the body, but the
    // caps have their own coordinates.
    return S::Union(S::Box(q, {26, 22}, {20, 19}, 9), S::Box(q, {26, 45}, {8, 4}, 2));
}

}  // namespace

std::shared_ptr<const np::Sprite> Icon(const std::string& name) {
    // "Icon.<tool>.Colored" / "Icon.<tool>.Grey"
    const std::string prefix = "Icon.";
    // Searching backwards from position 0 can match only there, so this is a "starts with" test.
    if (name.rfind(prefix, 0) != 0) return nullptr;
    // Splitting at the last dot lets a tool name contain dots. "Icon.Grey" has its last dot at 4,
    // inside the prefix, and gives null; "Icon..Grey" passes with an empty tool and gets the
    // sparkle.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < prefix.size()) return nullptr;
    // For "Icon.NailPolish.Grey" the last dot is at 15, so this takes 10 characters from position
    // 5: "NailPolish".
    const std::string tool = name.substr(prefix.size(), dot - prefix.size());
    const std::string look = name.substr(dot + 1);
    // Rejected before Cached is reached, so malformed names add nothing to the map.
    if (look != "Grey" && look != "Colored") return nullptr;
    return Cached(name, [&] { return PaintIcon("ui/" + name, tool, look == "Grey"); });
}

std::shared_ptr<const np::Sprite> BottleBody() {
    return Cached("bottle.body", [] {
        PicturePainter p(kBottleSize);
        p.Paint(BottleBodyShape, HudLook::kWhite);
        return p.ToSprite("ui/bottle_body");
    });
}

std::shared_ptr<const np::Sprite> BottleGlass() {
    return Cached("bottle.glass", [] {
        PicturePainter p(kBottleSize);
        // A darker foot and a bright rim give the glass its depth; streaks catch the light.
        p.Paint([](vec2 q) { return S::Intersect(BottleBodyShape(q), -(q.y - 9.0f)); }, Rgb(60, 20, 40, 0.18f));
        // Keeps only points less than 2.2 units inside the outline. At distance -1 the result is
        // max(-1, -1.2) = -1, painted; at -5 it is max(-5, 2.8) = 2.8, left clear.
        p.Paint([](vec2 q) { return S::Subtract(BottleBodyShape(q), BottleBodyShape(q) + 2.2f); },
                Rgb(255, 255, 255, 0.45f));
        p.Paint([](vec2 q) { return S::Segment(q, {13, 12}, {13, 31}, 3); }, Rgb(255, 255, 255, 0.6f));
        p.Paint([](vec2 q) { return S::Circle(q, {14, 36}, 2); }, Rgb(255, 255, 255, 0.55f));
        p.Paint([](vec2 q) { return S::Segment(q, {38, 10}, {40, 18}, 1.4f); }, Rgb(255, 255, 255, 0.3f));
        return p.ToSprite("ui/bottle_glass");
    });
}

std::shared_ptr<const np::Sprite> BottleCapClosed() {
    return Cached("bottle.cap", [] {
        PicturePainter p(kBottleSize);
        // The cap starts at y 48, one unit below the top of the bottle's neck at 49, so it looks
        // seated when the parts are stacked.
        p.Paint([](vec2 q) { return S::Box(q, {26, 58}, {9, 10}, 3.5f); }, HudLook::kPlum);
        p.Paint([](vec2 q) { return S::Box(q, {26, 49.5f}, {9.5f, 1.8f}, 1); }, HudLook::kGold);
        p.Paint([](vec2 q) { return S::Segment(q, {21, 53}, {21, 64}, 1.5f); }, Rgb(255, 255, 255, 0.35f));
        return p.ToSprite("ui/bottle_cap");
    });
}

std::shared_ptr<const np::Sprite> BottleCapOpen() {
    return Cached("bottle.cap_open", [] {
        PicturePainter p(kBottleSize);
        // Lifted and tipped, the brush stem showing under it.
        p.Paint([](vec2 q) { return S::Segment(q, {27, 46}, {29.5f, 58}, 1.6f); }, Rgb(70, 45, 58));
        p.Paint([](vec2 q) { return S::Box(q, {31, 67}, {9, 9.5f}, 3.5f, -16); }, HudLook::kPlum);
        // The closed cap's band sits 8.5 units below the cap's centre. Turned by -16 degrees that
        // offset becomes about (-2.3, -8.2), which from (31, 67) gives this centre. Moving or
        // tipping the cap means working it out again.
        p.Paint([](vec2 q) { return S::Box(q, {28.7f, 58.8f}, {9.5f, 1.8f}, 1, -16); }, HudLook::kGold);
        p.Paint([](vec2 q) { return S::Segment(q, {25.5f, 63}, {28, 73}, 1.5f); }, Rgb(255, 255, 255, 0.35f));
        return p.ToSprite("ui/bottle_cap_open");
    });
}

std::shared_ptr<const np::Sprite> Check() {
    return Cached("check", [] {
        PicturePainter p(kIconSize);
        // Both strokes share the point (27, 21) and the same radius, so the elbow is round and has
        // no notch.
        p.Paint([](vec2 q) { return S::Union(S::Segment(q, {15, 33}, {27, 21}, 5), S::Segment(q, {27, 21}, {49, 44}, 5)); },
                HudLook::kWhite);
        return p.ToSprite("ui/check");
    });
}

std::shared_ptr<const np::Sprite> TickBadge() {
    return Cached("tick_badge", [] {
        PicturePainter p(kIconSize);
        p.Paint([](vec2 q) { return S::Circle(q, {32, 32}, 30); }, HudLook::kWhite);
        // Four units smaller than the white disc, which leaves a white ring around the mint.
        p.Paint([](vec2 q) { return S::Circle(q, {32, 32}, 26); }, HudLook::kMint);
        p.Paint([](vec2 q) { return S::Union(S::Segment(q, {20, 33}, {28, 25}, 4), S::Segment(q, {28, 25}, {44, 41}, 4)); },
                HudLook::kWhite);
        return p.ToSprite("ui/tick_badge");
    });
}

std::shared_ptr<const np::Sprite> Arrow() {
    return Cached("arrow", [] {
        PicturePainter p(kIconSize);
        p.Paint(
            [](vec2 q) {
                // The shaft stops at x 46, short of the head's tip at 48, so its round end stays
                // hidden within the head.
                return S::Union(S::Segment(q, {14, 32}, {46, 32}, 5),
                                S::Union(S::Segment(q, {34, 19}, {48, 32}, 5), S::Segment(q, {48, 32}, {34, 45}, 5)));
            },
            HudLook::kWhite);
        return p.ToSprite("ui/arrow");
    });
}

std::shared_ptr<const np::Sprite> Play() {
    return Cached("play", [] {
        PicturePainter p(kIconSize);
        // The corners average to x 31, so the triangle's weight sits near the middle of the canvas
        // although its tip reaches further right.
        p.Paint([](vec2 q) { return S::Triangle(q, {20, 12}, {20, 52}, {53, 32}, 4); }, HudLook::kWhite);
        return p.ToSprite("ui/play");
    });
}

std::shared_ptr<const np::Sprite> Lock() {
    return Cached("lock", [] {
        PicturePainter p(kIconSize);
        // The shackle's ends are at y 36, just under the body's top edge at 37. The body is
        // painted next and hides them, so the order matters.
        p.Paint([](vec2 q) { return S::Arc(q, {32, 36}, 11, 6, 0, 180); }, HudLook::kGoldDeep);
        p.Paint([](vec2 q) { return S::Box(q, {32, 24}, {17, 13}, 5); }, HudLook::kGoldDeep);
        p.Paint([](vec2 q) { return S::Box(q, {32, 25}, {15.5f, 11.5f}, 4); }, HudLook::kGold);
        p.Paint([](vec2 q) { return S::Union(S::Circle(q, {32, 27}, 3.5f), S::Segment(q, {32, 27}, {32, 18}, 1.8f)); },
                HudLook::kPlum);
        return p.ToSprite("ui/lock");
    });
}

}  // namespace UI::HudPictures
