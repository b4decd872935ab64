/*
 * Plans the finger's route over the nails and plays it back at a chosen pace. ScribbleOver lays
 * zigzag strokes nail by nail into one list of points, and PathWalker moves along such a list by
 * distance, not by point, so speed does not depend on how long each leg is.
 */
#include "app/autoplay/scribble_path.h"

#include <algorithm>
#include <cmath>

namespace App {

std::vector<glm::vec2> ScribbleOver(const std::vector<TableRect>& nails, float spacing) {
    std::vector<glm::vec2> path;
    for (const TableRect& nail : nails) {
        const glm::vec2 lo = glm::min(nail.min, nail.max);
        const glm::vec2 hi = glm::max(nail.min, nail.max);
        const glm::vec2 size = hi - lo;
        // Written as negated comparisons so that a NaN size also lands here.
        if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
            path.push_back((lo + hi) * 0.5f);
            continue;
        }
        // Strokes run along the long axis and step across the short one.
        const int along = size.y >= size.x ? 1 : 0;
        const int across = 1 - along;
        const float step = spacing > 0.0f ? spacing : size[across] * 0.1f;
        // Rounding up keeps strokes no further apart than the step: width 1.0 with step 0.3 gives
        // 4 gaps and 5 strokes, 0.25 apart. At least two strokes keeps the division below from
        // being by zero.
        const int strokes = std::max(2, static_cast<int>(std::ceil(size[across] / step)) + 1);
        for (int s = 0; s < strokes; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(strokes - 1);
            glm::vec2 a, b;
            a[across] = b[across] = lo[across] + t * size[across];
            a[along] = (s % 2 == 0) ? lo[along] : hi[along];
            b[along] = (s % 2 == 0) ? hi[along] : lo[along];
            path.push_back(a);
            path.push_back(b);
        }
    }
    return path;
}

glm::vec2 PathWalker::Advance(float distance) {
    if (path_.empty()) return glm::vec2(0.0f);
    distance = std::max(distance, 0.0f);
    while (next_ < path_.size()) {
        const float leg = glm::distance(path_[next_ - 1], path_[next_]);
        if (along_ + distance < leg) {
            along_ += distance;
            break;
        }
        // What is left of the distance carries over into the next leg.
        distance -= leg - along_;
        along_ = 0.0f;
        ++next_;
    }
    return position();
}

glm::vec2 PathWalker::position() const {
    if (path_.empty()) return glm::vec2(0.0f);
    if (next_ >= path_.size()) return path_.back();
    const glm::vec2 a = path_[next_ - 1];
    const glm::vec2 b = path_[next_];
    const float leg = glm::distance(a, b);
    return leg > 0.0f ? a + (b - a) * (along_ / leg) : b;
}

}  // namespace App
