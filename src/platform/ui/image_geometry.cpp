/*
 * Turns a rectangle, an optional sprite and a colour into quads appended to a UiMesh. Positions
 * and texture coordinates come from the same fractions of the rectangle, or from two matching
 * grids when slicing, so a partial shape shows the matching part of the picture. Linear fills clip
 * quads that were already built, which relies on corners 0 and 2 being a quad's low and high
 * corners. Radial fills walk quarter turns and add rectangles and triangles directly.
 */
#include "platform/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace np::ImageGeometry {

namespace {

glm::vec2 Uv(const Sprite* sprite, glm::vec2 fraction) { return sprite ? sprite->UvAt(fraction) : fraction; }

std::shared_ptr<const Texture> TextureOf(const Sprite* sprite) { return sprite ? sprite->texture : nullptr; }

// Adds the triangle a, b, c as a quad with its last corner doubled. Texture coordinates of a
// quad are tied to its corner order, so the corners must be ordered such that the first two
// share x and the second and third share y; `p` maps a fraction of the rectangle to a point.
void AddTriangle(UiMesh& out, const UiRect& rect, const Sprite* sprite, const Color& color, glm::vec2 f0,
                 glm::vec2 f1, glm::vec2 f2) {
    UiQuad q;
    q.corners[0] = rect.min + rect.size * f0;
    q.corners[1] = rect.min + rect.size * f1;
    q.corners[2] = rect.min + rect.size * f2;
    q.corners[3] = q.corners[2];
    q.uvMin = Uv(sprite, f0);
    q.uvMax = Uv(sprite, f2);
    q.color = color;
    q.texture = TextureOf(sprite);
    out.quads.push_back(std::move(q));
}

void AddFractionRect(UiMesh& out, const UiRect& rect, const Sprite* sprite, const Color& color, glm::vec2 f0,
                     glm::vec2 f1) {
    // The quarters of a radial fill point in different directions, so the two fractions can arrive
    // in either order on each axis.
    const glm::vec2 lo = glm::min(f0, f1);
    const glm::vec2 hi = glm::max(f0, f1);
    if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f) return;
    out.AddRect(UiRect::FromMinMax(rect.min + rect.size * lo, rect.min + rect.size * hi), Uv(sprite, lo),
                Uv(sprite, hi), color, TextureOf(sprite));
}

// Points from the centre to the middle of the named edge, with y up. A value outside the enum
// starts at the bottom.
glm::vec2 StartDirection(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Bottom: return {0.0f, -1.0f};
        case FillOrigin::Right: return {1.0f, 0.0f};
        case FillOrigin::Top: return {0.0f, 1.0f};
        case FillOrigin::Left: return {-1.0f, 0.0f};
    }
    return {0.0f, -1.0f};
}

// A quarter turn: clockwise on a screen whose y points up.
glm::vec2 Turn(glm::vec2 d, bool clockwise) { return clockwise ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x); }

}  // namespace

void AppendSimple(UiMesh& out, const UiRect& rect, const Sprite* sprite, const Color& color) {
    if (rect.empty()) return;
    out.AddRect(rect, Uv(sprite, {0, 0}), Uv(sprite, {1, 1}), color, TextureOf(sprite));
}

void AppendSliced(UiMesh& out, const UiRect& rect, const Sprite& sprite, const Color& color, bool fillCenter,
                  float borderScale) {
    if (rect.empty()) return;
    // Borders in canvas units and in texels: left, bottom, right, top.
    glm::vec4 units = sprite.borderUnits() * borderScale;
    // Texels stay unscaled: borderScale and the shrinking below change how large corners are
    // drawn, not which part of the sprite they show.
    const glm::vec4 texels = sprite.border;
    // Shrink borders that do not fit, keeping their proportions.
    const float sumX = units.x + units.z;
    const float sumY = units.y + units.w;
    // Borders of 30 and 10 on a width of 20 give k = 0.5: they become 15 and 5 and leave no middle
    // column.
    if (sumX > rect.size.x && sumX > 0.0f) {
        const float k = rect.size.x / sumX;
        units.x *= k;
        units.z *= k;
    }
    if (sumY > rect.size.y && sumY > 0.0f) {
        const float k = rect.size.y / sumY;
        units.y *= k;
        units.w *= k;
    }
    // Four cut lines per axis here and four in the sprite below; a piece lies between neighbouring
    // lines with the same indices in both grids.
    const float xs[4] = {rect.min.x, rect.min.x + units.x, rect.max().x - units.z, rect.max().x};
    const float ys[4] = {rect.min.y, rect.min.y + units.y, rect.max().y - units.w, rect.max().y};
    const glm::vec2 size = sprite.pixelRect.size;
    const float us[4] = {0.0f, texels.x, size.x - texels.z, size.x};
    const float vs[4] = {0.0f, texels.y, size.y - texels.w, size.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const UiRect piece = UiRect::FromMinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            if (piece.empty()) continue;
            out.AddRect(piece, sprite.UvAtTexel({us[col], vs[row]}), sprite.UvAtTexel({us[col + 1], vs[row + 1]}),
                        color, sprite.texture);
        }
    }
}

// Works in place: kept quads move down to slot `out`, which never passes `i`, so their order holds
// and the final resize drops the leftovers. A quad from x 0 to 100 cut at 30 gets t1.x = 0.3 and
// keeps the first 30% of its texture span.
void ClipAxisAligned(UiMesh& mesh, size_t first, const UiRect& clip) {
    size_t out = first;
    for (size_t i = first; i < mesh.quads.size(); ++i) {
        UiQuad q = mesh.quads[i];
        const glm::vec2 lo = q.corners[0];
        const glm::vec2 hi = q.corners[2];
        const glm::vec2 span = hi - lo;
        const glm::vec2 newLo = glm::max(lo, clip.min);
        const glm::vec2 newHi = glm::min(hi, clip.max());
        // The span test also keeps the divisions below from dividing by zero.
        if (newHi.x - newLo.x <= 0.0f || newHi.y - newLo.y <= 0.0f || span.x <= 0.0f || span.y <= 0.0f) continue;
        const glm::vec2 uvSpan = q.uvMax - q.uvMin;
        const glm::vec2 t0 = (newLo - lo) / span;
        const glm::vec2 t1 = (newHi - lo) / span;
        const glm::vec2 uvMin = q.uvMin + uvSpan * t0;
        const glm::vec2 uvMax = q.uvMin + uvSpan * t1;
        q.corners[0] = newLo;
        q.corners[1] = {newLo.x, newHi.y};
        q.corners[2] = newHi;
        q.corners[3] = {newHi.x, newLo.y};
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        mesh.quads[out++] = std::move(q);
    }
    mesh.quads.resize(out);
}

// Right and Top fills hold the far edge still, so the start moves: x from 10 to 110 at 0.25 from
// the right gives width 25 starting at 85. A method that is not linear returns the rectangle
// whole.
UiRect LinearFillRect(const UiRect& rect, FillMethod method, FillOrigin origin, float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    UiRect r = rect;
    if (method == FillMethod::Horizontal) {
        r.size.x = rect.size.x * a;
        if (origin == FillOrigin::Right) r.min.x = rect.max().x - r.size.x;
    } else if (method == FillMethod::Vertical) {
        r.size.y = rect.size.y * a;
        if (origin == FillOrigin::Top) r.min.y = rect.max().y - r.size.y;
    }
    return r;
}

void AppendRadial360(UiMesh& out, const UiRect& rect, const Sprite* sprite, const Color& color, float amount,
                     FillOrigin origin, bool clockwise) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0.0f || rect.empty()) return;
    if (a >= 1.0f) {
        AppendSimple(out, rect, sprite, color);
        return;
    }
    const glm::vec2 centre(0.5f);
    glm::vec2 d0 = StartDirection(origin);
    // An amount of 0.3 gives 1.2: quarter 0 is full, quarter 1 gets part 0.2, and quarter 2 ends
    // the loop.
    const float quarters = a * 4.0f;
    for (int k = 0; k < 4; ++k) {
        const glm::vec2 d1 = Turn(d0, clockwise);
        const float part = std::clamp(quarters - static_cast<float>(k), 0.0f, 1.0f);
        if (part <= 0.0f) break;
        // Quarter k in its own coordinates: s along d0, t along d1, both 0..1.
        auto at = [&](float s, float t) { return centre + 0.5f * (s * d0 + t * d1); };
        if (part >= 1.0f) {
            AddFractionRect(out, rect, sprite, color, at(0, 0), at(1, 1));
        } else {
            // The angle is measured in fractions of the rectangle, so half a quarter ends in the
            // rectangle's corner even when it is not square. A part below 1 keeps the tangent
            // finite.
            const float angle = part * 1.5707963267948966f;
            const float slope = std::tan(angle);
            // The sweep line leaves the quarter through the far side (s = 1) or the top (t = 1).
            const bool throughSide = slope <= 1.0f;
            const float s = throughSide ? 1.0f : 1.0f / slope;
            const float t = throughSide ? slope : 1.0f;
            // Triangle (0,0), (s,0), (s,t): corner pairs sharing x and y depend on whether
            // d0 runs along x.
            const bool d0AlongX = d0.x != 0.0f;
            if (d0AlongX) {
                AddTriangle(out, rect, sprite, color, at(s, t), at(s, 0), at(0, 0));
            } else {
                AddTriangle(out, rect, sprite, color, at(0, 0), at(s, 0), at(s, t));
            }
            // Past the corner the triangle reaches only s = 1 / slope and this rectangle fills the
            // rest: part 0.75 gives slope 2.41 and s 0.41.
            if (!throughSide) AddFractionRect(out, rect, sprite, color, at(s, 0), at(1, 1));
        }
        d0 = d1;
    }
}

// A 200 by 100 sprite in a 100 by 100 rectangle becomes 100 by 50, with 25 free above and below.
// Sizes without area return the rectangle unchanged, before any division.
UiRect PreserveAspect(const UiRect& rect, glm::vec2 spriteSize) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rect.empty()) return rect;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    const float rectAspect = rect.size.x / rect.size.y;
    UiRect r = rect;
    if (spriteAspect > rectAspect) {
        r.size.y = rect.size.x / spriteAspect;
    } else {
        r.size.x = rect.size.y * spriteAspect;
    }
    r.min = rect.center() - r.size * 0.5f;
    return r;
}

}  // namespace np::ImageGeometry
