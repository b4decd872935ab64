#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace np {

// A mesh triangle laid out on a texture of width x height texels, in texel units: x to the
// right from the left column, y downwards from the top row (texture coordinate v runs upwards,
// so y = (1 - v) * height). Corners are snapped to 1/256 texel and tested in integers, so two
// triangles sharing an edge agree exactly about the texels on it: a texel belongs to a
// triangle when its centre is inside, or exactly on an edge that the triangle owns by the
// edge's direction, which gives every texel of a seamless layout to exactly one triangle.
class UvTriangle {
public:
    static constexpr int kSubBits = 8;
    static constexpr std::int64_t kOne = std::int64_t{1} << kSubBits;

    // None for a triangle of no area on the texture or entirely outside it. `swapped` tells
    // whether corners 1 and 2 were exchanged to orient the triangle; callers keeping per-corner
    // data exchange theirs too.
    static std::optional<UvTriangle> Make(const glm::vec2& uv0, const glm::vec2& uv1, const glm::vec2& uv2, int width,
                                          int height);

    bool swapped() const { return swapped_; }
    // Texel range whose centres may be inside (clipped to the texture), inclusive.
    int minX() const { return minX_; }
    int minY() const { return minY_; }
    int maxX() const { return maxX_; }
    int maxY() const { return maxY_; }
    // Corner i in texel units (after snapping and orienting).
    glm::vec2 corner(int i) const {
        return {static_cast<float>(x_[i]) / static_cast<float>(kOne),
                static_cast<float>(y_[i]) / static_cast<float>(kOne)};
    }

    // The three edge tests along a row: at texel (x, y), Inside() says whether its centre
    // belongs to the triangle; Step() moves one texel to the right.
    struct RowWalker {
        std::int64_t e0, e1, e2;
        std::int64_t dx0, dx1, dx2;
        bool Inside() const { return (e0 | e1 | e2) >= 0; }
        void Step() {
            e0 += dx0;
            e1 += dx1;
            e2 += dx2;
        }
    };
    RowWalker WalkRow(int x, int y) const;
    // The texels of row y within [x0, x1] that belong to the triangle, as [first, last];
    // false when there are none. Exact: the same texels RowWalker would accept.
    bool RowSpan(int y, int x0, int x1, int& first, int& last) const;

    // RowSpan for consecutive rows, moving the edge tests down a row at a time.
    class RowStepper {
    public:
        RowStepper(const UvTriangle& triangle, int y);
        void NextRow() {
            for (int i = 0; i < 3; ++i) e_[i] += dy_[i];
        }
        bool Span(int x0, int x1, int& first, int& last) const;

    private:
        std::int64_t e_[3];   // edge tests at column xBase_ of the current row
        std::int64_t dx_[3];  // per texel to the right
        std::int64_t dy_[3];  // per row down
        double invDx_[3];
        int xBase_;
    };

    // Number of texels belonging to the triangle (walks its box; for set-up work).
    int CountTexels() const;

private:
    std::int64_t x_[3] = {}, y_[3] = {};
    std::int64_t bias_[3] = {};
    int minX_ = 0, minY_ = 0, maxX_ = -1, maxY_ = -1;
    bool swapped_ = false;
};

}  // namespace np
