/*
 * Draws small pictures on the CPU from signed distance functions, which are negative inside a
 * shape and positive outside. Each Paint call samples one function at the texel centres and blends
 * its colour over what is already there, so the order of calls is the stacking order. ToSprite
 * converts a copy of the floating-point texels into an 8-bit texture, which lets one painting
 * yield both a coloured and a grey sprite. Coordinates are in units, with the origin at the bottom
 * left and y pointing up.
 */
#include "ui/hud_picture_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"
#include "platform/ui/sprite.h"

namespace UI {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Turns counter-clockwise for positive degrees, as y points up.
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// Rounds the size to whole texels: 10 units at 2.5 texels per unit give 25. At least one texel is
// kept each way, and the canvas starts fully clear.
PicturePainter::PicturePainter(glm::vec2 sizeUnits, float texelsPerUnit)
    : size_(sizeUnits),
      texelsPerUnit_(texelsPerUnit),
      width_(std::max(1, static_cast<int>(std::lround(sizeUnits.x * texelsPerUnit)))),
      height_(std::max(1, static_cast<int>(std::lround(sizeUnits.y * texelsPerUnit)))),
      texels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), glm::vec4(0.0f)) {}

void PicturePainter::Paint(const Distance& shape, const np::Color& color, float soften) {
    // The edge ramp is at least one texel wide and centred on the outline. At 4 texels per unit
    // with no softening it is 0.25 units wide, so coverage is 1 at d = -0.125, 0.5 at d = 0 and 0
    // at d = 0.125.
    const float edge = std::max(1.0f / texelsPerUnit_, soften);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / texelsPerUnit_;
            const float d = shape(p);
            float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
            if (soften > 0.0f) coverage = coverage * coverage * (3.0f - 2.0f * coverage);
            const float sa = coverage * color.a;
            if (sa <= 0.0f) continue;
            glm::vec4& dst = texels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            // Source-over blending on colours that are not premultiplied, hence the division by
            // outA. Skipping sa <= 0 above keeps that divisor positive. Half opacity over half
            // opacity gives 0.5 + 0.5 * 0.5 = 0.75.
            const float outA = sa + dst.a * (1.0f - sa);
            const glm::vec3 src(color.r, color.g, color.b);
            const glm::vec3 rgb = (src * sa + glm::vec3(dst) * dst.a * (1.0f - sa)) / outA;
            dst = glm::vec4(rgb, outA);
        }
    }
}

std::shared_ptr<np::Sprite> PicturePainter::ToSprite(const std::string& name, bool greyscale) const {
    std::vector<glm::vec4> out = texels_;
    if (greyscale) {
        for (glm::vec4& t : out) {
            const float luma = 0.3f * t.r + 0.59f * t.g + 0.11f * t.b;
            // Squeezes brightness into 0.55 to 0.95, so black becomes a mid grey and white stays
            // just below full; opacity is unchanged.
            const float washed = 0.55f + 0.4f * luma;
            t = glm::vec4(glm::vec3(washed), t.a);
        }
    }
    // Clear texels take the colour of their painted neighbours, so the filtered edge of a
    // shape fades out in its own colour instead of towards black.
    for (int pass = 0; pass < 2; ++pass) {
        // Written to a separate copy so that a pass reads only the state before it and grows the
        // colour by exactly one texel; two passes give a two-texel rim.
        std::vector<glm::vec4> grown = out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
                if (out[i].a > 0.0f) continue;
                glm::vec3 sum(0.0f);
                float weight = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const glm::vec4& n = out[static_cast<size_t>(ny) * static_cast<size_t>(width_) + static_cast<size_t>(nx)];
                        const float w = n.a > 0.0f ? n.a : 0.0f;
                        sum += glm::vec3(n) * w;
                        weight += w;
                    }
                }
                if (weight > 0.0f) grown[i] = glm::vec4(sum / weight, 0.0f);
            }
        }
        // Texels grown in this pass count as painted for the next one, with no opacity.
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i].a <= 0.0f && grown[i] != glm::vec4(0.0f)) {
                out[i] = grown[i];
                // Just enough opacity to act as a weight in the next pass, yet it still rounds to
                // 0 in the 8-bit output.
                out[i].a = 1e-6f;
            }
        }
    }

    auto texture = std::make_shared<np::Texture>(name, width_, height_);
    texture->wrap = np::Texture::Wrap::Clamp;
    std::uint8_t* px = texture->mutablePixels();
    for (int y = 0; y < height_; ++y) {
        // Texture rows run from the top.
        const int row = height_ - 1 - y;
        for (int x = 0; x < width_; ++x) {
            const glm::vec4& t = out[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            std::uint8_t* p = px + (static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(t.r, 0.0f, 1.0f) * 255.0f));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(t.g, 0.0f, 1.0f) * 255.0f));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(t.b, 0.0f, 1.0f) * 255.0f));
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(t.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    texture->MarkChanged();
    return np::Sprite::FromTexture(std::move(texture), texelsPerUnit_);
}

namespace Shape {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// The half extents include the rounding, and the radius is capped at the smaller one. Turning the
// point by -degrees lets the rest treat the box as upright. For half (2, 1) and radius 0.5, the
// centre gives q = (-1.5, -0.5) and a distance of -0.5 - 0.5 = -1, the way to the nearest side.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius, float degrees) {
    const glm::vec2 local = Rotate(p - centre, -degrees);
    const float r = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(local) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // When both ends coincide t stays 0, which avoids dividing by zero and leaves a disc around a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t)) - radius;
}

// Approximate except when both radii are equal, where it reduces to the circle's distance. Both
// radii must be non-zero. The small floors keep the centre finite, as a large negative value.
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float degrees) {
    const glm::vec2 local = Rotate(p - centre, -degrees);
    const glm::vec2 scaled = local / radii;
    const float k = glm::length(scaled);
    // First-order distance: the scaled distance divided by the gradient's length.
    const glm::vec2 grad = scaled / (radii * std::max(k, 1e-6f));
    return (k - 1.0f) / std::max(glm::length(grad), 1e-6f);
}

float Heart(glm::vec2 p, glm::vec2 centre, float size) {
    // Two discs over a turned square make the classic heart.
    const float s = size * 0.5f;
    // Works in a space where half the size is 1, so the result is multiplied by s to return to
    // units. The lobes reach 0.92 to each side, making the heart 0.92 of size wide.
    const glm::vec2 q = (p - centre) / s;
    const float lobes = std::min(Circle(q, {-0.42f, 0.22f}, 0.5f), Circle(q, {0.42f, 0.22f}, 0.5f));
    const float point = Box(q, {0.0f, -0.2f}, {0.5f, 0.5f}, 0.08f, 45.0f);
    return std::min(lobes, point) * s;
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c, float radius) {
    // Distance to the edges, signed by which side of all three the point lies on; the
    // corners round off by shrinking the triangle and growing the distance back.
    const glm::vec2 centroid = (a + b + c) / 3.0f;
    auto shrink = [&](glm::vec2 v) {
        const glm::vec2 d = v - centroid;
        const float len = glm::length(d);
        // Moving a corner in by twice the radius moves an equilateral triangle's sides in by
        // exactly one radius, which the final subtraction restores. The cap at half the way to the
        // centroid keeps a large radius from turning the triangle inside out.
        return len > 0.0f ? v - d / len * std::min(radius * 2.0f, len * 0.5f) : v;
    };
    const glm::vec2 v0 = shrink(a), v1 = shrink(b), v2 = shrink(c);
    auto edge = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 e = e1 - e0;
        const glm::vec2 w = p - e0;
        // The corners must be distinct, since the squared edge length is the divisor.
        const float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        return glm::length(w - e * t);
    };
    const float d = std::min({edge(v0, v1), edge(v1, v2), edge(v2, v0)});
    const float s0 = Cross(v1 - v0, p - v0);
    const float s1 = Cross(v2 - v1, p - v1);
    const float s2 = Cross(v0 - v2, p - v2);
    // Accepts either sign for all three, so the corners may be given clockwise or
    // counter-clockwise.
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return (inside ? -d : d) - radius;
}

// Measures a round-ended band that runs counter-clockwise, with half its thickness on each side of
// the radius. The point's angle is shifted by full turns to start at fromDegrees, so sweeps may
// pass 360: from 300 to 400, a point at 30 degrees becomes 390 and lies within. toDegrees must
// therefore not be below fromDegrees.
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
    const glm::vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x) / kDegrees;
    while (angle < fromDegrees) angle += 360.0f;
    while (angle > fromDegrees + 360.0f) angle -= 360.0f;
    const float half = thickness * 0.5f;
    if (angle <= toDegrees) return std::abs(glm::length(d) - radius) - half;
    // Outside the sweep: the nearer of the two round ends.
    auto end = [&](float deg) { return centre + radius * glm::vec2(std::cos(deg * kDegrees), std::sin(deg * kDegrees)); };
    return std::min(glm::length(p - end(fromDegrees)), glm::length(p - end(toDegrees))) - half;
}

}  // namespace Shape

}  // namespace UI
