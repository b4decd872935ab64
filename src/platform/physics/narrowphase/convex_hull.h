#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/narrowphase/triangle_bvh.h"

namespace np::phys {

// The convex hull of a convex mesh collider's vertices: hull corners (for the physics shape)
// and outward face planes (for exact rays). Flat input gets a hair of thickness so that it
// still encloses something.
class ConvexHull {
public:
    // False when there is nothing to enclose (fewer than three distinct points, all on a line).
    bool Build(const std::vector<glm::vec3>& points);

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    // xyz: outward unit normal; w: offset. Inside when dot(n, p) <= w for every plane.
    const std::vector<glm::vec4>& planes() const { return planes_; }
    const Aabb& bounds() const { return bounds_; }

private:
    bool Compute(const std::vector<glm::vec3>& points);

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec4> planes_;
    Aabb bounds_;
};

}  // namespace np::phys
