/*
 * Keeps a private copy of a mesh's triangles, with their tree and bounds, in step with the mesh.
 * Update compares the two and then does nothing, copies the moved vertices and refits, or hands
 * over to Rebuild. Rebuild leaves out unusable triangles and also makes the table of triangles
 * around each vertex, which later Updates need to find what to refit.
 */
#include "platform/physics/narrowphase/collision_mesh.h"

#include <cmath>
#include <limits>

#include "platform/render/mesh.h"

namespace np::phys {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Dividing by a negative scale swaps the two ends, so they are sorted again: 2..4 under a scale of
// -2 gives -1 and -2, stored as lo -2 and hi -1.
Aabb UnscaledBox(const Aabb& box, const glm::vec3& scale) {
    Aabb out;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(scale[i]) < 1e-12f) {
            out.lo[i] = -std::numeric_limits<float>::max();
            out.hi[i] = std::numeric_limits<float>::max();
            continue;
        }
        const float a = box.lo[i] / scale[i], b = box.hi[i] / scale[i];
        out.lo[i] = std::min(a, b);
        out.hi[i] = std::max(a, b);
    }
    return out;
}

// Compares with rawIndices_, not indices_, so a dropped triangle does not by itself force a
// rebuild at each Update. Where one sub-mesh ends and the next begins is not compared.
bool CollisionMesh::SameTopology(const Mesh& mesh) const {
    if (static_cast<size_t>(mesh.vertexCount()) != vertices_.size()) return false;
    size_t at = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<std::uint32_t>& tris = mesh.triangles(s);
        const size_t usable = tris.size() - tris.size() % 3;
        if (at + usable > rawIndices_.size()) return false;
        if (!std::equal(tris.begin(), tris.begin() + static_cast<std::ptrdiff_t>(usable),
                        rawIndices_.begin() + static_cast<std::ptrdiff_t>(at))) {
            return false;
        }
        at += usable;
    }
    // Fails when the mesh now has fewer triangles than the stored list.
    return at == rawIndices_.size();
}

void CollisionMesh::Rebuild(const Mesh& mesh) {
    vertices_ = mesh.vertices();
    rawIndices_.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<std::uint32_t>& tris = mesh.triangles(s);
        rawIndices_.insert(rawIndices_.end(), tris.begin(), tris.end() - static_cast<std::ptrdiff_t>(tris.size() % 3));
    }
    indices_.clear();
    source_.clear();
    dropped_ = 0;
    const size_t vcount = vertices_.size();
    const int rawCount = static_cast<int>(rawIndices_.size() / 3);
    for (int t = 0; t < rawCount; ++t) {
        const size_t base = static_cast<size_t>(t) * 3;
        const std::uint32_t i0 = rawIndices_[base], i1 = rawIndices_[base + 1], i2 = rawIndices_[base + 2];
        const bool usable = i0 < vcount && i1 < vcount && i2 < vcount && Finite(vertices_[i0]) &&
                            Finite(vertices_[i1]) && Finite(vertices_[i2]);
        if (!usable) {
            // source_ stays empty until the first drop, then gets the triangles already kept. With
            // triangle 2 of 4 dropped it becomes 0, 1, 3, so usable triangle 2 maps to mesh
            // triangle 3.
            if (dropped_ == 0) {
                for (int k = 0; k < t; ++k) source_.push_back(k);
            }
            ++dropped_;
            continue;
        }
        if (dropped_ > 0) source_.push_back(t);
        indices_.insert(indices_.end(), {i0, i1, i2});
    }

    // Triangles around each vertex, so that a moved vertex finds the leaves to refit.
    vertexTriStart_.assign(vcount + 1, 0);
    // Counts go one slot up so that the running sum turns them into start offsets: triangles 0 1 2
    // and 0 2 3 give counts 2, 1, 2, 1 and starts 0, 2, 3, 5, 6.
    for (std::uint32_t i : indices_) ++vertexTriStart_[i + 1];
    for (size_t i = 0; i < vcount; ++i) vertexTriStart_[i + 1] += vertexTriStart_[i];
    vertexTris_.assign(indices_.size(), 0);
    std::vector<int> fill(vertexTriStart_.begin(), vertexTriStart_.end() - 1);
    for (size_t k = 0; k < indices_.size(); ++k) {
        vertexTris_[static_cast<size_t>(fill[indices_[k]]++)] = static_cast<int>(k / 3);
    }
    triStamp_.assign(indices_.size() / 3, 0);
    stamp_ = 0;

    bvh_.Build(vertices_, indices_);
    bounds_ = Aabb{};
    for (const glm::vec3& v : vertices_) {
        if (Finite(v)) bounds_.Add(v);
    }
    cooked_ = true;
}

CollisionMesh::Change CollisionMesh::Update(const Mesh& mesh) {
    if (!cooked_ || !SameTopology(mesh)) {
        Rebuild(mesh);
        return Change::Rebuild;
    }
    const std::vector<glm::vec3>& source = mesh.vertices();
    // A fresh stamp unmarks every triangle without touching the array. Once the counter wraps to
    // 0, old stamps could match again, so the array is cleared.
    if (++stamp_ == 0) {
        std::fill(triStamp_.begin(), triStamp_.end(), 0u);
        stamp_ = 1;
    }
    moved_.clear();
    bool anyMoved = false;
    Aabb bounds;
    for (size_t i = 0; i < source.size(); ++i) {
        const glm::vec3& v = source[i];
        if (v != vertices_[i]) {
            if (!Finite(v) || !Finite(vertices_[i])) {
                // A vertex that stops or starts being a number changes which triangles are usable.
                Rebuild(mesh);
                return Change::Rebuild;
            }
            vertices_[i] = v;
            anyMoved = true;
            for (int k = vertexTriStart_[i]; k < vertexTriStart_[i + 1]; ++k) {
                const int tri = vertexTris_[static_cast<size_t>(k)];
                if (triStamp_[static_cast<size_t>(tri)] != stamp_) {
                    triStamp_[static_cast<size_t>(tri)] = stamp_;
                    moved_.push_back(tri);
                }
            }
        }
        if (Finite(v)) bounds.Add(v);
    }
    if (!anyMoved) return Change::None;
    bounds_ = bounds;
    // Past a quarter of the triangles one pass over every node is cheaper than walking up.
    if (moved_.size() * 4 > static_cast<size_t>(triangleCount())) {
        bvh_.RefitAll(vertices_, indices_);
    } else {
        bvh_.Refit(vertices_, indices_, moved_);
    }
    // Also returned when the moved vertex belongs to no usable triangle; moved_ is then empty, but
    // vertices_ and bounds_ have changed.
    return Change::Refit;
}

}  // namespace np::phys
