#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

// A bounding-volume tree over the triangles of a collision mesh. Built once per topology; when
// only vertices move it is refitted: the boxes of the leaves that hold the moved triangles and
// of their ancestors are recomputed, which costs a few microseconds for the handful of
// triangles around one filed vertex.
namespace np::phys {

struct Aabb {
    glm::vec3 lo{std::numeric_limits<float>::infinity()};
    glm::vec3 hi{-std::numeric_limits<float>::infinity()};

    void Add(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void Add(const Aabb& b) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    bool Empty() const { return lo.x > hi.x; }
    bool Overlaps(const Aabb& b) const {
        return lo.x <= b.hi.x && hi.x >= b.lo.x && lo.y <= b.hi.y && hi.y >= b.lo.y && lo.z <= b.hi.z &&
               hi.z >= b.lo.z;
    }
    friend bool operator==(const Aabb&, const Aabb&) = default;
};

class TriangleBvh {
public:
    // `indices` holds three vertex indices per triangle, all valid.
    void Build(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices);
    // Refits after the listed triangles moved (the topology is the same as at Build).
    void Refit(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
               const std::vector<int>& movedTriangles);
    void RefitAll(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices);

    // Calls fn(triangle) for every triangle whose leaf box overlaps `box`.
    template <class Fn>
    void ForEachInBox(const Aabb& box, Fn&& fn) const {
        if (nodes_.empty()) return;
        std::array<int, kMaxDepth> stack;
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& n = nodes_[static_cast<size_t>(stack[--top])];
            if (!n.box.Overlaps(box)) continue;
            if (n.count > 0) {
                for (int i = n.first; i < n.first + n.count; ++i) fn(order_[static_cast<size_t>(i)]);
            } else {
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
            }
        }
    }

    // Calls fn(triangle) for the triangles whose leaf boxes the ray (origin o, direction d, any
    // length) meets within [0, maxT]; fn may lower maxT to prune the rest.
    template <class Fn>
    void ForEachOnRay(const glm::vec3& o, const glm::vec3& d, float& maxT, Fn&& fn) const {
        if (nodes_.empty()) return;
        const glm::vec3 inv(SafeInverse(d.x), SafeInverse(d.y), SafeInverse(d.z));
        std::array<int, kMaxDepth> stack;
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& n = nodes_[static_cast<size_t>(stack[--top])];
            if (!RayMeetsBox(o, inv, n.box, maxT)) continue;
            if (n.count > 0) {
                for (int i = n.first; i < n.first + n.count; ++i) fn(order_[static_cast<size_t>(i)]);
            } else {
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
            }
        }
    }

private:
    static constexpr int kLeafSize = 4;
    static constexpr int kMaxDepth = 64;

    struct Node {
        Aabb box;
        int first = 0;  // leaf: first entry in order_; inner: index of the first child
        int count = 0;  // triangles in a leaf; 0 for inner nodes
    };

    static float SafeInverse(float v) {
        return std::abs(v) > 1e-20f ? 1.0f / v : (v >= 0.0f ? 1e20f : -1e20f);
    }
    static bool RayMeetsBox(const glm::vec3& o, const glm::vec3& inv, const Aabb& b, float maxT) {
        float t0 = 0.0f, t1 = maxT;
        for (int i = 0; i < 3; ++i) {
            float a = (b.lo[i] - o[i]) * inv[i];
            float c = (b.hi[i] - o[i]) * inv[i];
            if (a > c) std::swap(a, c);
            t0 = a > t0 ? a : t0;
            t1 = c < t1 ? c : t1;
            if (t0 > t1) return false;
        }
        return true;
    }
    Aabb LeafBox(const Node& n, const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) const;

    std::vector<Node> nodes_;
    std::vector<int> order_;   // triangle indices, grouped by leaf
    std::vector<int> parent_;  // per node; -1 for the root
    std::vector<int> leafOf_;  // per triangle: the leaf that holds it
};

}  // namespace np::phys
