#pragma once

#include <glm/glm.hpp>

// Closest-point helpers the queries and the contact code share. Plain geometry, no engine.
namespace np::phys {

// Point of segment ab nearest to p; `t` (0..1) says where along ab it lies.
glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float& t);
inline glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    float t;
    return ClosestPointOnSegment(p, a, b, t);
}

// Point of triangle abc (edges included) nearest to p.
glm::vec3 ClosestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

// Nearest points between segments p1q1 and p2q2 (c1 on the first, c2 on the second).
void ClosestPointsOfSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                             glm::vec3& c1, glm::vec3& c2);

// Point of an axis-aligned box centred on the origin (half size `half`) nearest to p.
inline glm::vec3 ClosestPointOnBox(const glm::vec3& p, const glm::vec3& half) { return glm::clamp(p, -half, half); }

}  // namespace np::phys
