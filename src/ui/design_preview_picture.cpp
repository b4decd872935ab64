/*
 * Paints small pictures of nail-art designs out of distance functions, which are negative inside a
 * shape, so that shapes can be joined and clipped by combining their values. DesignPreview answers
 * from a cache and calls Paint on a miss. Paint lays down a rim, the base colour, each stencil's
 * pattern in order and a highlight, so later layers cover earlier ones. PatternOf finds the
 * drawing by the stencil's model name, and ColourOf finds its colour.
 */
#include "ui/design_preview_picture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game_core/records/stencil_design_data_per_level.h"
#include "nail_model/color_store_data.h"
#include "nail_model/nail_colors_data.h"
#include "platform/ui/sprite.h"
#include "ui/hud_look.h"
#include "ui/hud_picture_painter.h"

namespace UI::HudPictures {

namespace {
using glm::vec2;
namespace S = Shape;
using Distance = PicturePainter::Distance;

constexpr vec2 kSize{64.0f, 64.0f};
// The nail: cuticle at the bottom, free edge at the top.
constexpr vec2 kNailCentre{32.0f, 33.0f};
// With the centre at (32, 33) the nail spans x 15 to 49 and y 6 to 60 of the 64 by 64 picture.
constexpr vec2 kNailRadii{17.0f, 27.0f};

float Nail(vec2 q) { return S::Ellipse(q, kNailCentre, kNailRadii); }

Distance Dots(std::vector<vec2> centres, float radius) {
    return [centres, radius](vec2 q) {
        // Starts far outside every shape, so the first union simply takes the first circle and an
        // empty list covers nothing.
        float d = 1e9f;
        for (vec2 c : centres) d = S::Union(d, S::Circle(q, c, radius));
        return d;
    };
}

float StarShape(vec2 q, vec2 centre, float radius) {
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
        // The first arm points straight up (90 degrees) and the others follow every 72. The round
        // hub, 4.18 wide in radius for a star of 11, fills the middle where they meet.
        const float a = glm::radians(90.0f + 72.0f * static_cast<float>(i));
        d = S::Union(d, S::Segment(q, centre, centre + radius * vec2(std::cos(a), std::sin(a)), radius * 0.22f));
    }
    return S::Union(d, S::Circle(q, centre, radius * 0.38f));
}

// The pattern each stencil model lays, drawn the way it lies on a nail.
Distance PatternOf(const std::string& model) {
    static const std::map<std::string, Distance> patterns{
        {"Stencil.Hearts", [](vec2 q) { return S::Heart(q, {32, 31}, 20); }},
        {"Stencil.Stars", [](vec2 q) { return StarShape(q, {32, 31}, 11); }},
        {"Stencil.Dots", Dots({{32, 16}, {32, 31}, {32, 46}}, 5)},
        {"Stencil.TwinkleDots", Dots({{22, 16}, {42, 17}, {22, 46}, {42, 45}}, 3.5f)},
        {"Stencil.PolkaDots", Dots({{24, 17}, {40, 17}, {32, 31}, {24, 45}, {40, 45}}, 4.5f)},
        {"Stencil.Leaves",
         [](vec2 q) { return S::Union(S::Ellipse(q, {27, 31}, {4.5f, 10}, -30), S::Ellipse(q, {37, 31}, {4.5f, 10}, 30)); }},
        {"Stencil.Flowers",
         [](vec2 q) {
             float d = S::Circle(q, {32, 31}, 3.5f);
             for (int i = 0; i < 5; ++i) {
                 const float a = glm::radians(90.0f + 72.0f * static_cast<float>(i));
                 // The petals' centres lie 6.5 out with a radius of 4.5, so they begin 2 from the
                 // middle and overlap the heart of 3.5 without a gap.
                 d = S::Union(d, S::Circle(q, vec2(32, 31) + 6.5f * vec2(std::cos(a), std::sin(a)), 4.5f));
             }
             return d;
         }},
        {"Stencil.Stripes",
         [](vec2 q) { return S::Union(S::Box(q, {26, 31}, {3, 22}, 3, -25), S::Box(q, {38, 31}, {3, 22}, 3, -25)); }},
        {"Stencil.FrenchTip", [](vec2 q) { return S::Intersect(Nail(q), -(q.y - 48.0f)); }},
        {"Stencil.Chevron",
         [](vec2 q) {
             float d = 1e9f;
             for (float y : {22.0f, 37.0f}) {
                 // Each chevron is two strokes meeting at its lowest point. For y = 22 they run
                 // from (22, 30) down to (32, 22) and up to (42, 30), pointing at the cuticle.
                 d = S::Union(d, S::Segment(q, {22, y + 8}, {32, y}, 3));
                 d = S::Union(d, S::Segment(q, {32, y}, {42, y + 8}, 3));
             }
             return d;
         }},
    };
    if (auto it = patterns.find(model); it != patterns.end()) return it->second;
    return [](vec2 q) { return S::Circle(q, {32, 31}, 7); };  // a pattern without a drawing: a dot
}

np::Color ColourOf(const NailArt::ColorStoreData* colours, Enums::ColorID id) {
    const NailArt::NailColorsData* entry = colours ? colours->GetSpecificColor(id) : nullptr;
    // A missing store or an unlisted colour falls back to rose, so the picture is still painted.
    return entry ? entry->nailPolishColor : HudLook::kRose;
}

std::shared_ptr<np::Sprite> Paint(const GameLoop::StencilDesignDataPerLevel& design,
                                  const NailArt::ColorStoreData* colours, bool greyscale) {
    PicturePainter p(kSize);
    // The rim is 2.5 larger than the nail and sits 1.5 lower, so it shows 1 unit at the top and 4
    // at the bottom, like a shaded underside.
    p.Paint([](vec2 q) { return S::Ellipse(q, kNailCentre + vec2(0, -1.5f), kNailRadii + vec2(2.5f)); }, HudLook::kRoseDeep);
    p.Paint(Nail, ColourOf(colours, design.baseColorId));
    for (const GameLoop::Stencil& layer : design.stencilsCompleteDesign) {
        // A layer without a stencil parent has no name to look up and gets the plain dot.
        const Distance pattern = PatternOf(layer.stencilParent ? layer.stencilParent->name : std::string());
        // Only on the nail, as the stencil leaves it.
        p.Paint([pattern](vec2 q) { return S::Intersect(pattern(q), Nail(q)); }, ColourOf(colours, layer.colorId));
    }
    // The shine goes on last, so it lies over the patterns too.
    p.Paint([](vec2 q) { return S::Ellipse(q, {25, 44}, {3, 7}, 15); }, HudLook::Rgb(255, 255, 255, 0.55f));
    return p.ToSprite("ui/" + design.previewSprite, greyscale);
}
}  // namespace

std::shared_ptr<const np::Sprite> DesignPreview(const GameLoop::StencilDesignDataPerLevel& design,
                                                const NailArt::ColorStoreData* colours, bool greyscale) {
    static std::map<std::string, std::shared_ptr<const np::Sprite>> cache;
    // The key holds only the design's picture name and the look, so a picture keeps the colours it
    // was first painted with for as long as the program runs.
    const std::string key = design.previewSprite + (greyscale ? "#grey" : "");
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const np::Sprite> sprite = Paint(design, colours, greyscale);
    cache[key] = sprite;
    return sprite;
}

}  // namespace UI::HudPictures
