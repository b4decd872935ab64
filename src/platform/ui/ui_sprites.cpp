/*
 * Paints white shapes into textures with the outline held in the alpha channel, and keeps each
 * finished sprite in one process-wide map. A request rounds its sizes to whole texels, uses them
 * as the key and paints on a miss, so sizes that round alike share one picture. The shapes differ
 * in the alpha function they hand to the common painter, which works on distances that are
 * negative inside the shape.
 */
#include "platform/ui/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/texture.h"

namespace np::UiSprites {

namespace {

// Part of the key, so a circle and a rounded rectangle with the same texel count stay separate
// pictures.
enum class Kind { Rounded, Shadow, Circle, Ring };
using Key = std::tuple<Kind, int, int>;

std::map<Key, std::shared_ptr<const Sprite>>& Cache() {
    static std::map<Key, std::shared_ptr<const Sprite>> cache;
    return cache;
}

// Texel counts are whole numbers; sizes below one texel are not worth a picture.
int Texels(float units) { return std::max(1, static_cast<int>(std::lround(units * kTexelsPerUnit))); }

// Signed distance from p to a rounded box centred at c with half extents h and corner radius r.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
    // Example with h = (5, 5) and r = 2: a point 5 to the right of c gives q = (2, -3), so 2 + 0 -
    // 2 = 0, on the edge. The centre gives -3 - 2 = -5.
    const glm::vec2 q = glm::abs(p - c) - (h - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Coverage of a pixel by a shape edge at signed distance d (one texel of smoothing).
float EdgeCoverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

template <class AlphaOf>
std::shared_ptr<Texture> Paint(const std::string& name, int width, int height, AlphaOf alphaOf) {
    auto texture = std::make_shared<Texture>(name, width, height);
    std::uint8_t* px = texture->mutablePixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampled at the pixel's centre; the clamp keeps the value in range for the byte
            // conversion below.
            const float a = std::clamp(alphaOf(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            std::uint8_t* p = px + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // White even where alpha is 0, so blending neighbouring texels changes alpha and not
            // colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    texture->MarkChanged();
    return texture;
}

std::shared_ptr<const Sprite> Remember(const Key& key, std::shared_ptr<Texture> texture, glm::vec4 border) {
    auto sprite = Sprite::FromTexture(std::move(texture), kTexelsPerUnit);
    sprite->border = border;
    Cache()[key] = sprite;
    return sprite;
}

const Sprite* Cached(const Key& key) {
    // Uses find, because operator[] would insert an empty entry on a miss.
    auto it = Cache().find(key);
    return it == Cache().end() ? nullptr : it->second.get();
}

}  // namespace

std::shared_ptr<const Sprite> RoundedRect(float radius) {
    const int r = Texels(radius);
    const Key key{Kind::Rounded, r, 0};
    if (Cached(key)) return Cache()[key];
    // Corners plus a few texels of straight edge for the stretched middle.
    const int n = 2 * r + 4;
    // The centre doubles as the half extents, so the shape fills the whole texture. A radius of 8
    // units gives r = 16, n = 36 and a border of 17, leaving 2 texels to stretch.
    const glm::vec2 c(n * 0.5f);
    auto texture = Paint("ui/rounded_" + std::to_string(r), n, n, [&](glm::vec2 p) {
        return EdgeCoverage(RoundedBoxDistance(p, c, c, static_cast<float>(r)));
    });
    const float b = static_cast<float>(r + 1);
    return Remember(key, std::move(texture), glm::vec4(b));
}

std::shared_ptr<const Sprite> SoftShadow(float radius, float blur) {
    const int r = Texels(radius);
    const int blurTexels = Texels(blur);
    const Key key{Kind::Shadow, r, blurTexels};
    if (Cached(key)) return Cache()[key];
    const int n = 2 * (r + blurTexels) + 4;
    const glm::vec2 c(n * 0.5f);
    // Shrinks the shape by the blur so the fade fits in the picture. With r = 16 and a blur of 12
    // texels, n is 60 and the half size 18, so the picture's edge lies 12 texels outside the
    // shape, where about 2% is left.
    const glm::vec2 half = c - glm::vec2(static_cast<float>(blurTexels));
    // A gaussian edge: half strength on the shape's edge, nearly gone `blur` outside it.
    const float sigma = std::max(0.5f, blurTexels * 0.5f);
    auto texture = Paint("ui/shadow_" + std::to_string(r) + "_" + std::to_string(blurTexels), n, n, [&](glm::vec2 p) {
        const float d = RoundedBoxDistance(p, c, half, static_cast<float>(r));
        return 0.5f * std::erfc(d / (sigma * 1.41421356f));
    });
    const float b = static_cast<float>(r + blurTexels + 1);
    return Remember(key, std::move(texture), glm::vec4(b));
}

std::shared_ptr<const Sprite> Circle(float diameter) {
    const int d = Texels(diameter);
    const Key key{Kind::Circle, d, 0};
    if (Cached(key)) return Cache()[key];
    // One spare texel on each side keeps the smoothed edge from being cut off.
    const int n = d + 2;
    const glm::vec2 c(n * 0.5f);
    auto texture = Paint("ui/circle_" + std::to_string(d), n, n,
                         [&](glm::vec2 p) { return EdgeCoverage(glm::length(p - c) - d * 0.5f); });
    return Remember(key, std::move(texture), glm::vec4(0.0f));
}

std::shared_ptr<const Sprite> Ring(float diameter, float thickness) {
    const int d = Texels(diameter);
    const int t = Texels(thickness);
    const Key key{Kind::Ring, d, t};
    if (Cached(key)) return Cache()[key];
    const int n = d + 2;
    const glm::vec2 c(n * 0.5f);
    const float outer = d * 0.5f;
    // Stops at 0 when the thickness reaches the radius, which closes the hole.
    const float inner = std::max(0.0f, outer - static_cast<float>(t));
    auto texture = Paint("ui/ring_" + std::to_string(d) + "_" + std::to_string(t), n, n, [&](glm::vec2 p) {
        const float l = glm::length(p - c);
        // The smaller coverage keeps what is both inside the outer edge and outside the hole.
        return std::min(EdgeCoverage(l - outer), EdgeCoverage(inner - l));
    });
    return Remember(key, std::move(texture), glm::vec4(0.0f));
}

// Sprites still held elsewhere stay alive; a later request makes a separate new one.
void ClearCache() { Cache().clear(); }

}  // namespace np::UiSprites
