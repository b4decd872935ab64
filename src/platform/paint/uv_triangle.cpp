#include "platform/paint/uv_triangle.h"

#include <algorithm>
#include <cmath>

namespace np {

namespace {
// Texture coordinates far outside 0..1 cannot reach a texel; clamping keeps the fixed-point
// products small and makes NaN harmless.
constexpr float kUvLimit = 4.0f;

std::int64_t Snap(float texels) { return static_cast<std::int64_t>(std::llround(texels * UvTriangle::kOne)); }

float ClampUv(float v) {
    if (!(v >= -kUvLimit)) return -kUvLimit;  // also NaN
    return v > kUvLimit ? kUvLimit : v;
}

// Edge function of the edge a -> b at p: positive on the inner side of a positively oriented
// triangle.
std::int64_t Edge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px,
                  std::int64_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}
}  // namespace

std::optional<UvTriangle> UvTriangle::Make(const glm::vec2& uv0, const glm::vec2& uv1, const glm::vec2& uv2, int width,
                                           int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    UvTriangle t;
    const glm::vec2 uv[3] = {uv0, uv1, uv2};
    for (int i = 0; i < 3; ++i) {
        t.x_[i] = Snap(ClampUv(uv[i].x) * static_cast<float>(width));
        t.y_[i] = Snap((1.0f - ClampUv(uv[i].y)) * static_cast<float>(height));
    }
    std::int64_t area = Edge(t.x_[0], t.y_[0], t.x_[1], t.y_[1], t.x_[2], t.y_[2]);
    if (area == 0) return std::nullopt;
    if (area < 0) {
        std::swap(t.x_[1], t.x_[2]);
        std::swap(t.y_[1], t.y_[2]);
        t.swapped_ = true;
    }
    // Edge i runs from corner i to corner i+1. A centre exactly on an edge belongs to the
    // triangle only if the edge points one particular way; the neighbour across the edge sees
    // it reversed, so exactly one of the two takes the texel.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const std::int64_t dx = t.x_[j] - t.x_[i];
        const std::int64_t dy = t.y_[j] - t.y_[i];
        const bool owns = dy > 0 || (dy == 0 && dx < 0);
        t.bias_[i] = owns ? 0 : 1;
    }
    const std::int64_t minXs = std::min({t.x_[0], t.x_[1], t.x_[2]});
    const std::int64_t maxXs = std::max({t.x_[0], t.x_[1], t.x_[2]});
    const std::int64_t minYs = std::min({t.y_[0], t.y_[1], t.y_[2]});
    const std::int64_t maxYs = std::max({t.y_[0], t.y_[1], t.y_[2]});
    // Texel x has its centre at x + 1/2: the first centre at or after min, the last at or
    // before max.
    auto firstCentre = [](std::int64_t v) {
        const std::int64_t shifted = v - kOne / 2;
        return static_cast<int>(shifted >= 0 ? (shifted + kOne - 1) / kOne : -((-shifted) / kOne));
    };
    auto lastCentre = [](std::int64_t v) {
        const std::int64_t shifted = v - kOne / 2;
        return static_cast<int>(shifted >= 0 ? shifted / kOne : -((-shifted + kOne - 1) / kOne));
    };
    t.minX_ = std::max(firstCentre(minXs), 0);
    t.maxX_ = std::min(lastCentre(maxXs), width - 1);
    t.minY_ = std::max(firstCentre(minYs), 0);
    t.maxY_ = std::min(lastCentre(maxYs), height - 1);
    if (t.minX_ > t.maxX_ || t.minY_ > t.maxY_) return std::nullopt;
    return t;
}

UvTriangle::RowWalker UvTriangle::WalkRow(int x, int y) const {
    const std::int64_t px = static_cast<std::int64_t>(x) * kOne + kOne / 2;
    const std::int64_t py = static_cast<std::int64_t>(y) * kOne + kOne / 2;
    RowWalker w;
    w.e0 = Edge(x_[0], y_[0], x_[1], y_[1], px, py) - bias_[0];
    w.e1 = Edge(x_[1], y_[1], x_[2], y_[2], px, py) - bias_[1];
    w.e2 = Edge(x_[2], y_[2], x_[0], y_[0], px, py) - bias_[2];
    // Moving one texel right changes each edge function by -(b.y - a.y) * one.
    w.dx0 = -(y_[1] - y_[0]) * kOne;
    w.dx1 = -(y_[2] - y_[1]) * kOne;
    w.dx2 = -(y_[0] - y_[2]) * kOne;
    return w;
}

UvTriangle::RowStepper::RowStepper(const UvTriangle& t, int y) : xBase_(t.minX_) {
    const RowWalker w = t.WalkRow(t.minX_, y);
    e_[0] = w.e0, e_[1] = w.e1, e_[2] = w.e2;
    dx_[0] = w.dx0, dx_[1] = w.dx1, dx_[2] = w.dx2;
    // Moving one row down changes each edge function by (b.x - a.x) * one.
    dy_[0] = (t.x_[1] - t.x_[0]) * kOne;
    dy_[1] = (t.x_[2] - t.x_[1]) * kOne;
    dy_[2] = (t.x_[0] - t.x_[2]) * kOne;
    for (int i = 0; i < 3; ++i) invDx_[i] = dx_[i] != 0 ? 1.0 / static_cast<double>(dx_[i]) : 0.0;
}

bool UvTriangle::RowStepper::Span(int x0, int x1, int& first, int& last) const {
    if (x0 > x1) return false;
    int lo = x0, hi = x1;
    const int width = x1 - x0;
    // Each edge test is e + step * k >= 0 for texel x0 + k, a half-line of k. Its end is
    // estimated in floating point and then settled exactly in integers.
    for (int i = 0; i < 3; ++i) {
        const std::int64_t si = dx_[i];
        const std::int64_t ei = e_[i] + si * (x0 - xBase_);
        auto inside = [ei, si](int k) { return ei + si * k >= 0; };
        if (si == 0) {
            if (ei < 0) return false;
            continue;
        }
        const double estimate = -static_cast<double>(ei) * invDx_[i];
        if (si > 0) {
            // First k inside.
            if (estimate > width + 1) return false;
            if (estimate <= 0.0) continue;
            int k = static_cast<int>(estimate);
            while (k > 0 && inside(k - 1)) --k;
            while (k <= width && !inside(k)) ++k;
            lo = std::max(lo, x0 + k);
        } else {
            // Last k inside.
            if (estimate < -1.0) return false;
            if (estimate >= width) {
                if (inside(width)) continue;
            }
            int k = estimate < 0.0 ? -1 : estimate >= width ? width : static_cast<int>(estimate);
            while (k < width && inside(k + 1)) ++k;
            while (k >= 0 && !inside(k)) --k;
            hi = std::min(hi, x0 + k);
        }
    }
    if (lo > hi) return false;
    first = lo;
    last = hi;
    return true;
}

bool UvTriangle::RowSpan(int y, int x0, int x1, int& first, int& last) const {
    return RowStepper(*this, y).Span(x0, x1, first, last);
}

int UvTriangle::CountTexels() const {
    int n = 0;
    for (int y = minY_; y <= maxY_; ++y) {
        RowWalker w = WalkRow(minX_, y);
        for (int x = minX_; x <= maxX_; ++x, w.Step()) n += w.Inside() ? 1 : 0;
    }
    return n;
}

}  // namespace np
