/*
 * Chains loose cut segments into head-to-tail outlines by swapping them inside the list they
 * arrive in, so no second list is needed. ReorderList walks segment by segment, finds each
 * follower by comparing points within a tolerance, brings it forward with SwitchPairs, and counts
 * a loop when an end meets the loop's first point.
 */
#include "nail_model/slicing/mesh_utils.h"

#include <utility>

namespace MeshCutting {

bool MeshUtils::SamePoint(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < kSamePointSquared;
}

void MeshUtils::SwitchPairs(std::vector<glm::vec3>& pairs, int pos1, int pos2) {
    if (pos1 == pos2) return;
    std::swap(pairs[static_cast<std::size_t>(pos1)], pairs[static_cast<std::size_t>(pos2)]);
    std::swap(pairs[static_cast<std::size_t>(pos1 + 1)], pairs[static_cast<std::size_t>(pos2 + 1)]);
}

void MeshUtils::ReorderList(std::vector<glm::vec3>& pairs, int* loopsClosed) {
    const int count = static_cast<int>(pairs.size()) & ~1;
    int closed = 0;
    int start = 0;
    int i = start;
    while (i < count) {
        for (int j = i + 2; j < count; j += 2) {
            if (SamePoint(pairs[static_cast<std::size_t>(j)], pairs[static_cast<std::size_t>(i + 1)])) {
                SwitchPairs(pairs, i + 2, j);
                break;
            }
        }
        if (i + 3 >= count) {
            // The last segment: the loop it ends is closed when it comes back to its start.
            if (SamePoint(pairs[static_cast<std::size_t>(i + 1)], pairs[static_cast<std::size_t>(start)])) ++closed;
            break;
        }
        // With start 0 and i = 2, point 5 ends the third segment; if it meets point 0, the
        // triangle is closed and the next loop starts at 6.
        if (SamePoint(pairs[static_cast<std::size_t>(i + 3)], pairs[static_cast<std::size_t>(start)])) {
            ++closed;
            start = i + 4;
            i = start;
        } else {
            i += 2;
        }
    }
    if (loopsClosed) *loopsClosed = closed;
}

}  // namespace MeshCutting
