#include "ui/nail_shape_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "platform/render/procedural/nail_mesh.h"
#include "platform/ui/sprite.h"
#include "ui/hud_look.h"
#include "ui/hud_picture_painter.h"

namespace UI::NailShapePictures {

namespace {

using glm::vec2;
using HudLook::Rgb;
namespace S = Shape;

// Nail units to picture units: the same for every shape, so a stiletto looks longer than a
// natural nail side by side.
constexpr float kScale = 92.0f;
constexpr vec2 kCuticle{32.0f, 22.0f};  // the middle of the cuticle line in the picture

constexpr np::Color kSkin = Rgb(242, 180, 150);
constexpr np::Color kSkinShade = Rgb(222, 152, 124);
constexpr np::Color kBed = Rgb(250, 196, 204);
constexpr np::Color kFreeEdge = Rgb(255, 244, 238);
constexpr np::Color kRim = Rgb(214, 150, 160);

np::Color Opaque(np::Color c, float shade = 1.0f) { return {c.r * shade, c.g * shade, c.b * shade, 1.0f}; }

// Signed distance to a closed polygon (negative inside).
float PolygonDistance(const std::vector<vec2>& poly, vec2 p) {
    float d = glm::dot(p - poly[0], p - poly[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const vec2 e = poly[j] - poly[i];
        const vec2 w = p - poly[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= poly[i].y, c2 = p.y < poly[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

struct NailOutlinePolygons {
    std::vector<vec2> nail;  // the whole nail, cuticle to free edge
    std::vector<vec2> bed;   // the part over the finger
    float width = 0.0f;      // picture units
    float tipY = 0.0f;       // the free edge's furthest point
};

// The shape's outline as the 3D nail has it (a middle finger's nail), in picture units.
NailOutlinePolygons OutlineOf(np::NailOutline outline) {
    np::NailShape nail;
    nail.outline = outline;
    nail.width = 0.42f;
    nail.bedLength = 0.40f;
    constexpr int kSteps = 40;
    auto at = [](float x, float t) { return kCuticle + kScale * vec2(x, t); };
    NailOutlinePolygons out;
    out.width = nail.width * kScale;
    std::vector<vec2> cuticle;
    std::vector<vec2> tip;
    std::vector<vec2> bedEnd;
    for (int i = 0; i <= kSteps; ++i) {
        const float s = -1.0f + 2.0f * static_cast<float>(i) / kSteps;
        const float x = 0.5f * nail.width * s;
        cuticle.push_back(at(x, nail.CuticleAt(s)));
        tip.push_back(at(x, nail.TipAt(s)));
        bedEnd.push_back(at(x, std::min(nail.TipAt(s), nail.bedLength + 0.02f * std::sqrt(1.0f - s * s))));
        out.tipY = std::max(out.tipY, tip.back().y);
    }
    out.nail = cuticle;
    out.nail.insert(out.nail.end(), tip.rbegin(), tip.rend());
    out.bed = cuticle;
    out.bed.insert(out.bed.end(), bedEnd.rbegin(), bedEnd.rend());
    return out;
}

std::map<std::string, std::shared_ptr<const np::Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<const np::Sprite>> cache;
    return cache;
}

std::shared_ptr<const np::Sprite> Draw(const std::string& identifier, const std::optional<np::Color>& polish) {
    const auto outline = np::NailOutlineFromName(identifier);
    if (!outline) return nullptr;
    std::string key = identifier;
    if (polish) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(polish->r * 255.0f + 0.5f),
                      static_cast<int>(polish->g * 255.0f + 0.5f), static_cast<int>(polish->b * 255.0f + 0.5f));
        key += hex;
    }
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const NailOutlinePolygons shape = OutlineOf(*outline);
    const float half = 0.5f * shape.width;
    PicturePainter p(kPictureSize);
    // The fingertip under the nail: a rounded finger coming up from the bottom edge.
    const float fingerHalf = half + 7.0f;
    const float fingerTop = kCuticle.y + 0.40f * kScale + 6.0f;
    auto finger = [=](vec2 q) {
        return S::Union(S::Box(q, {kCuticle.x, fingerTop - fingerHalf - 30.0f}, {fingerHalf, 30.0f}, 0.0f),
                        S::Circle(q, {kCuticle.x, fingerTop - fingerHalf}, fingerHalf));
    };
    p.Paint([=](vec2 q) { return finger(q) + 1.5f; }, kSkinShade);
    p.Paint([=](vec2 q) { return finger(q) + 3.0f; }, kSkin);
    // A soft shadow of the nail on the skin, then the nail with a darker rim.
    p.Paint([&](vec2 q) { return PolygonDistance(shape.nail, q + vec2(-1.0f, 1.5f)); }, Rgb(150, 80, 70, 0.3f), 2.5f);
    p.Paint([&](vec2 q) { return PolygonDistance(shape.nail, q) - 1.2f; }, polish ? Opaque(*polish, 0.78f) : kRim);
    if (polish) {
        p.Paint([&](vec2 q) { return PolygonDistance(shape.nail, q); }, Opaque(*polish));
    } else {
        p.Paint([&](vec2 q) { return PolygonDistance(shape.nail, q); }, kFreeEdge);
        p.Paint([&](vec2 q) { return PolygonDistance(shape.bed, q) + 0.8f; }, kBed);
    }
    // The gloss: a long highlight down the left of the nail and a glint near the cuticle.
    const float top = std::min(shape.tipY - 8.0f, kCuticle.y + 0.40f * kScale);
    p.Paint([=](vec2 q) { return S::Segment(q, {kCuticle.x - half * 0.45f, kCuticle.y + 8.0f},
                                            {kCuticle.x - half * 0.32f, top}, 2.2f); },
            Rgb(255, 255, 255, polish ? 0.55f : 0.7f));
    p.Paint([=](vec2 q) { return S::Circle(q, {kCuticle.x + half * 0.35f, kCuticle.y + 10.0f}, 1.8f); },
            Rgb(255, 255, 255, 0.5f));
    std::shared_ptr<const np::Sprite> sprite = p.ToSprite("ui/nail_shape_" + key);
    cache[key] = sprite;
    return sprite;
}

}  // namespace

std::shared_ptr<const np::Sprite> Thumbnail(const std::string& identifier) { return Draw(identifier, std::nullopt); }

std::shared_ptr<const np::Sprite> Painted(const std::string& identifier, const np::Color& polish) {
    return Draw(identifier, polish);
}

}  // namespace UI::NailShapePictures
