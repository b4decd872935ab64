/*
 * Builds a binary tree of boxes over a mesh's triangles and keeps the boxes in step when vertices
 * move. Build fixes the shape of the tree by permuting triangle numbers in order_, so that a leaf
 * is a contiguous run of it, and then lets RefitAll fill in the boxes. Siblings sit next to each
 * other in nodes_ and after their parent, which is why one index is enough to find both children.
 * The mesh arrays are not kept, so each refit needs the current vertices together with the indices
 * that Build saw.
 */
#include "platform/physics/narrowphase/triangle_bvh.h"

#include <algorithm>
#include <numeric>

namespace np::phys {

namespace {

Aabb TriangleBox(const std::vector<glm::vec3>& v, const std::vector<std::uint32_t>& idx, int tri) {
    Aabb b;
    const size_t base = static_cast<size_t>(tri) * 3;
    b.Add(v[idx[base]]);
    b.Add(v[idx[base + 1]]);
    b.Add(v[idx[base + 2]]);
    return b;
}

}  // namespace

// Measures the whole leaf again instead of growing the old box, so the box can shrink as well as
// grow.
Aabb TriangleBvh::LeafBox(const Node& n, const std::vector<glm::vec3>& vertices,
                          const std::vector<std::uint32_t>& indices) const {
    Aabb b;
    for (int i = n.first; i < n.first + n.count; ++i) b.Add(TriangleBox(vertices, indices, order_[static_cast<size_t>(i)]));
    return b;
}

void TriangleBvh::Build(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    nodes_.clear();
    parent_.clear();
    const int triCount = static_cast<int>(indices.size() / 3);
    order_.resize(static_cast<size_t>(triCount));
    // Splits reorder entries only inside a node's own range, so the ranges of finished leaves stay
    // valid.
    std::iota(order_.begin(), order_.end(), 0);
    leafOf_.assign(static_cast<size_t>(triCount), -1);
    if (triCount == 0) return;

    std::vector<glm::vec3> centroid(static_cast<size_t>(triCount));
    for (int t = 0; t < triCount; ++t) {
        const size_t base = static_cast<size_t>(t) * 3;
        centroid[static_cast<size_t>(t)] =
            (vertices[indices[base]] + vertices[indices[base + 1]] + vertices[indices[base + 2]]) / 3.0f;
    }

    struct Work {
        int node, begin, end;
    };
    std::vector<Work> work;
    // This is a starting size, not a bound: ten triangles split into 5 and 5, then 2 and 3 each,
    // making seven nodes where six were reserved.
    nodes_.reserve(static_cast<size_t>(2 * (triCount / kLeafSize + 1)));
    nodes_.push_back({});
    parent_.push_back(-1);
    work.push_back({0, 0, triCount});
    while (!work.empty()) {
        const Work w = work.back();
        work.pop_back();
        const int count = w.end - w.begin;
        if (count <= kLeafSize) {
            Node& leaf = nodes_[static_cast<size_t>(w.node)];
            leaf.first = w.begin;
            leaf.count = count;
            for (int i = w.begin; i < w.end; ++i) leafOf_[static_cast<size_t>(order_[static_cast<size_t>(i)])] = w.node;
            continue;
        }
        // Median split along the longest side of the centroids' box: balanced, so the depth stays
        // near log2 of the leaf count whatever the mesh looks like.
        Aabb cb;
        for (int i = w.begin; i < w.end; ++i) cb.Add(centroid[static_cast<size_t>(order_[static_cast<size_t>(i)])]);
        const glm::vec3 ext = cb.hi - cb.lo;
        const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
        // At least five triangles get here, so both halves hold two or more. Splitting by position
        // also ends when all centroids coincide.
        const int mid = w.begin + count / 2;
        std::nth_element(order_.begin() + w.begin, order_.begin() + mid, order_.begin() + w.end, [&](int a, int b) {
            return centroid[static_cast<size_t>(a)][axis] < centroid[static_cast<size_t>(b)][axis];
        });
        const int left = static_cast<int>(nodes_.size());
        nodes_.push_back({});
        nodes_.push_back({});
        parent_.push_back(w.node);
        parent_.push_back(w.node);
        // Looked up by index again because the push_backs above may have moved the nodes.
        nodes_[static_cast<size_t>(w.node)].first = left;
        nodes_[static_cast<size_t>(w.node)].count = 0;
        work.push_back({left, w.begin, mid});
        work.push_back({left + 1, mid, w.end});
    }
    // Leaf boxes depend on the final order_, so they wait until the splitting is done.
    RefitAll(vertices, indices);
}

void TriangleBvh::RefitAll(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    // Children always come after their parent, so one backward pass sees children first.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        if (n.count > 0) {
            n.box = LeafBox(n, vertices, indices);
        } else {
            // Assigning the first child's box drops the old extent before the second child is
            // added.
            n.box = nodes_[static_cast<size_t>(n.first)].box;
            n.box.Add(nodes_[static_cast<size_t>(n.first + 1)].box);
        }
    }
}

// The list must name each triangle that uses a moved vertex, by its number at Build. A leaf with
// no listed triangle keeps its old box.
void TriangleBvh::Refit(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
                        const std::vector<int>& movedTriangles) {
    for (int tri : movedTriangles) {
        int node = leafOf_[static_cast<size_t>(tri)];
        Node& leaf = nodes_[static_cast<size_t>(node)];
        const Aabb box = LeafBox(leaf, vertices, indices);
        // Also ends the work early for a second listed triangle in a leaf that was just refitted.
        if (box == leaf.box) continue;
        leaf.box = box;
        // Up the tree until a box comes out the same as before.
        for (int p = parent_[static_cast<size_t>(node)]; p >= 0; p = parent_[static_cast<size_t>(p)]) {
            Node& parent = nodes_[static_cast<size_t>(p)];
            Aabb merged = nodes_[static_cast<size_t>(parent.first)].box;
            merged.Add(nodes_[static_cast<size_t>(parent.first + 1)].box);
            // The boxes higher up were merged from this same value, so for this leaf nothing above
            // can change.
            if (merged == parent.box) break;
            parent.box = merged;
        }
    }
}

}  // namespace np::phys
