/*
 * Tests ScribbleOver, which turns nail rectangles into a line of strokes, and PathWalker, which
 * moves a point along such a line by distance. Coverage is measured by sampling each rectangle and
 * taking the distance to the nearest stroke. The other tests check the order of the nails and the
 * walker's corners, end and restart.
 */
#include "app/autoplay/scribble_path.h"

#include <gtest/gtest.h>

namespace App {
namespace {

// Every point of the rectangle lies within `reach` of some stroke of the path.
bool Covered(const std::vector<glm::vec2>& path, const TableRect& r, float reach) {
    auto distanceToSegment = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping keeps the nearest point on the segment instead of its endless line. A segment
        // of zero length would divide by zero, so it counts as the point `a`.
        const float t = len2 > 0.0f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::distance(p, a + t * ab);
    };
    // A grid of 21 x 21 samples, edges included, represents the rectangle. Swapped corners give
    // the same points in another order.
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 20; ++j) {
            const glm::vec2 p = r.min + (r.max - r.min) * glm::vec2(i / 20.0f, j / 20.0f);
            float best = 1e9f;
            for (size_t k = 1; k < path.size(); ++k) best = std::min(best, distanceToSegment(p, path[k - 1], path[k]));
            if (best > reach) return false;
        }
    }
    return true;
}

TEST(ScribblePath, StrokesCoverEachNailWithinHalfTheSpacing) {
    struct Case {
        const char* what;
        TableRect nail;
        float spacing;
    };
    const Case cases[] = {
        {"tall nail", {{0.0f, 0.0f}, {0.3f, 0.5f}}, 0.06f},
        {"wide nail", {{1.0f, 2.0f}, {1.6f, 2.2f}}, 0.05f},
        {"spacing wider than the nail", {{0.0f, 0.0f}, {0.1f, 0.4f}}, 0.5f},
        {"corners given the wrong way round", {{0.3f, 0.5f}, {0.0f, 0.0f}}, 0.06f},
        {"no spacing given", {{0.0f, 0.0f}, {0.3f, 0.5f}}, 0.0f},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec2> path = ScribbleOver({c.nail}, c.spacing);
        ASSERT_GE(path.size(), 4u) << c.what;
        const glm::vec2 size = glm::abs(c.nail.max - c.nail.min);
        // The stroke distance expected of the path: at most the short side, or a tenth of it when
        // no spacing is given. The 0.1 x 0.4 nail with spacing 0.5 gives 0.1; the 0.3 x 0.5 nail
        // with spacing 0 gives 0.03.
        const float step = c.spacing > 0.0f ? std::min(c.spacing, std::min(size.x, size.y)) : std::min(size.x, size.y) * 0.1f;
        EXPECT_TRUE(Covered(path, c.nail, step * 0.5f + 1e-4f)) << c.what;
        // Strokes run along the long side: there are no more of them than the short side needs.
        EXPECT_LE(path.size(), 2u * (static_cast<size_t>(std::min(size.x, size.y) / step) + 2)) << c.what;
    }
}

TEST(ScribblePath, GoesFromNailToNailInOrderAndMarksDegenerateNailsByTheirCentre) {
    const TableRect a{{0.0f, 0.0f}, {0.2f, 0.4f}};
    const TableRect flat{{1.0f, 1.0f}, {1.0f, 1.5f}};  // no width: one point
    const TableRect b{{2.0f, 0.0f}, {2.2f, 0.4f}};
    const std::vector<glm::vec2> path = ScribbleOver({a, flat, b}, 0.05f);
    // Skips the points of `a`. Next must come exactly one point, the centre of `flat` at y = 1 +
    // 0.5 / 2 = 1.25, then only points of `b`.
    size_t k = 0;
    while (k < path.size() && path[k].x <= 0.2f + 1e-5f) ++k;
    ASSERT_LT(k, path.size());
    EXPECT_EQ(path[k], glm::vec2(1.0f, 1.25f));
    for (++k; k < path.size(); ++k) EXPECT_GE(path[k].x, 2.0f - 1e-5f);
    EXPECT_TRUE(ScribbleOver({}, 0.1f).empty());
}

TEST(PathWalker, AdvancesAtTheGivenDistanceAcrossCornersAndStopsAtTheEnd) {
    PathWalker walk({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_EQ(walk.position(), glm::vec2(0.0f, 0.0f));
    EXPECT_NEAR(glm::distance(walk.Advance(0.5f), glm::vec2(0.5f, 0.0f)), 0.0f, 1e-6f);
    // Half of the first edge is left, so 0.5 reaches the corner and 0.25 goes up the second edge.
    EXPECT_NEAR(glm::distance(walk.Advance(0.75f), glm::vec2(1.0f, 0.25f)), 0.0f, 1e-6f) << "round the corner";
    EXPECT_FALSE(walk.done());
    EXPECT_EQ(walk.Advance(-3.0f), walk.position()) << "never walks back";
    EXPECT_EQ(walk.Advance(10.0f), glm::vec2(1.0f, 1.0f));
    EXPECT_TRUE(walk.done());
    walk.Restart();
    EXPECT_EQ(walk.position(), glm::vec2(0.0f, 0.0f));
    EXPECT_TRUE(PathWalker({}).done());
}

}  // namespace
}  // namespace App
