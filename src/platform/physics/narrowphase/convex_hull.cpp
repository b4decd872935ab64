/*
 * Turns a point cloud into a closed convex solid, stored as corners and outward face planes, with
 * Bullet's hull computer doing the geometry. Build drops non-finite points and hands the rest to
 * Compute. If that yields no solid, it doubles the points along the normal of their common plane
 * and tries once more. Compute overwrites vertices_ and planes_ on each attempt, so the second try
 * starts clean.
 */
#include "platform/physics/narrowphase/convex_hull.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

namespace np::phys {

// Needs at least one point, since it takes the address of the first. The result is usable only
// when it returns true; a failed run can leave corners or planes behind.
bool ConvexHull::Compute(const std::vector<glm::vec3>& points) {
    vertices_.clear();
    planes_.clear();
    btConvexHullComputer hull;
    hull.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0.0f, 0.0f);
    // A tetrahedron is the smallest solid, with four corners and four faces; anything less
    // encloses no volume.
    if (hull.vertices.size() < 4 || hull.faces.size() < 4) return false;
    glm::vec3 centre(0.0f);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        vertices_.emplace_back(v.x(), v.y(), v.z());
        centre += vertices_.back();
    }
    centre /= static_cast<float>(vertices_.size());
    for (int f = 0; f < hull.faces.size(); ++f) {
        // Newell's normal over the face's corners, turned to point away from the centre.
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        glm::vec3 n(0.0f), faceCentre(0.0f);
        int corners = 0;
        do {
            const glm::vec3& a = vertices_[static_cast<size_t>(e->getSourceVertex())];
            const glm::vec3& b = vertices_[static_cast<size_t>(e->getTargetVertex())];
            n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            faceCentre += a;
            ++corners;
            e = e->getNextEdgeOfFace();
        } while (e != start && corners < 1024);
        const float len = glm::length(n);
        // A sliver face with almost no area has no reliable direction, so it adds no plane. The
        // count at the end makes sure that enough planes remain.
        if (len < 1e-20f) continue;
        n /= len;
        faceCentre /= static_cast<float>(corners);
        if (glm::dot(n, faceCentre - centre) < 0.0f) n = -n;
        planes_.emplace_back(n, glm::dot(n, faceCentre));
    }
    return planes_.size() >= 4;
}

bool ConvexHull::Build(const std::vector<glm::vec3>& points) {
    bounds_ = Aabb{};
    for (const glm::vec3& p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) bounds_.Add(p);
    }
    if (bounds_.Empty()) return false;
    std::vector<glm::vec3> usable;
    usable.reserve(points.size());
    for (const glm::vec3& p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) usable.push_back(p);
    }
    if (usable.size() >= 4 && Compute(usable)) return true;

    // Flat (or nearly): thicken along the plane's normal by a ten-thousandth of the size.
    const glm::vec3 size = bounds_.hi - bounds_.lo;
    const float scale = std::max({size.x, size.y, size.z});
    if (scale <= 0.0f) return false;
    glm::vec3 normal(0.0f);
    // The cross product has the size of an area, so its square grows with the fourth power of the
    // length scale. At scale 10 the limit is 1e-8, which means a cross product of length 1e-4.
    for (size_t i = 1; i + 1 < usable.size() && glm::dot(normal, normal) < 1e-12f * scale * scale * scale * scale;
         ++i) {
        normal = glm::cross(usable[i] - usable[0], usable[i + 1] - usable[0]);
    }
    if (glm::dot(normal, normal) < 1e-12f * scale * scale * scale * scale) return false;  // all on a line
    // Points are pushed out to both sides, so a flat sheet of size 1 becomes 0.0002 thick.
    normal = glm::normalize(normal) * (1e-4f * scale);
    std::vector<glm::vec3> thick;
    thick.reserve(usable.size() * 2);
    for (const glm::vec3& p : usable) {
        thick.push_back(p + normal);
        thick.push_back(p - normal);
    }
    if (!Compute(thick)) return false;
    // The first bounds enclosed the flat points only; they must grow to cover the thickened
    // corners.
    bounds_ = Aabb{};
    for (const glm::vec3& v : vertices_) bounds_.Add(v);
    return true;
}

}  // namespace np::phys
