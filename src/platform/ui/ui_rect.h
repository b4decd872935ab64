#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace np {

// An axis-aligned rectangle: the local rectangle of an interface element (relative to its
// pivot), or a clip rectangle on the screen (pixels, origin bottom left).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    static UiRect FromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo, hi - lo}; }

    float x() const { return min.x; }
    float y() const { return min.y; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }

    // Edges count as inside, so a point on the border of two touching rectangles hits both.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool Overlaps(const UiRect& o) const {
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y &&
               o.min.y < min.y + size.y;
    }
    UiRect Intersect(const UiRect& o) const {
        const glm::vec2 lo = glm::max(min, o.min);
        const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return FromMinMax(lo, hi);
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace np
