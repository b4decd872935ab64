#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace MeshCutting {

// Ordering of the cut segments into the outline of the cut face. The segments are kept as
// point pairs: segment k is points 2k (start) and 2k + 1 (end).
class MeshUtils {
public:
    // Two cut points are one when closer than this (squared distance).
    static constexpr float kSamePointSquared = 9.9999994e-11f;
    static bool SamePoint(const glm::vec3& a, const glm::vec3& b);

    // Chains the segments head to tail: after each segment, the first later segment that
    // starts where it ends is moved next to it. A chain that comes back to its own start is a
    // closed loop, and the next loop begins after it. Segments are never reversed. When
    // `loopsClosed` is given it receives the number of loops that came back to their start.
    static void ReorderList(std::vector<glm::vec3>& pairs, int* loopsClosed = nullptr);
    // Swaps segment pos1 with segment pos2 (both points; positions are point indices of
    // segment starts). Equal positions change nothing.
    static void SwitchPairs(std::vector<glm::vec3>& pairs, int pos1, int pos2);
};

}  // namespace MeshCutting
