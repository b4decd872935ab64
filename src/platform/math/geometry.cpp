/*
 * Implements the vector helpers, planes, axis-aligned boxes and scalar wrapping declared in the
 * header. Rays and planes pass their directions through SafeNormalize, so later dot products read
 * directly as distances, and degenerate input becomes a zero vector instead of NaN. Box queries
 * work on the min and max corners derived from centre and half size, and box edits go back through
 * SetMinMax, apart from Expand.
 */
#include "platform/math/geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace np {
namespace {

constexpr float kTinyLength = 1e-5f;
// |cos| of the angle between ray and plane below which they count as parallel.
constexpr float kParallel = 1e-7f;

}  // namespace

glm::vec3 SafeNormalize(const glm::vec3& vector) {
    const float length = glm::length(vector);
    return length > kTinyLength ? vector / length : glm::vec3(0.0f);
}

Ray::Ray(const glm::vec3& origin_, const glm::vec3& direction_)
    : origin(origin_), direction(SafeNormalize(direction_)) {}

Plane::Plane(const glm::vec3& normal, const glm::vec3& point) { SetNormalAndPosition(normal, point); }

// The distance is stored as given and not rescaled with the normal, so it must be measured along
// the unit normal: normal (0, 2, 0) with distance 4 is the plane y = -4, not y = -2.
Plane::Plane(const glm::vec3& normal, float distance) : normal_(SafeNormalize(normal)), distance_(distance) {}

Plane::Plane(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { Set3Points(a, b, c); }

void Plane::SetNormalAndPosition(const glm::vec3& normal, const glm::vec3& point) {
    normal_ = SafeNormalize(normal);
    // Uses the normalised normal_, not the argument. Normal up through (0, 5, 0) gives -5, so a
    // point at y = 7 is at distance 7 - 5 = 2.
    distance_ = -glm::dot(normal_, point);
}

void Plane::Set3Points(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // The order of the points picks the positive side: (0,0,0), (1,0,0), (0,1,0) gives +z, and
    // swapping the last two gives -z.
    normal_ = SafeNormalize(glm::cross(b - a, c - a));
    distance_ = -glm::dot(normal_, a);
}

float Plane::GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(normal_, point) + distance_; }

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
    return point - normal_ * GetDistanceToPoint(point);
}

// Both parts change sign together, which keeps the same set of points on the plane and swaps only
// its sides.
void Plane::Flip() {
    normal_ = -normal_;
    distance_ = -distance_;
}

Plane Plane::Flipped() const {
    Plane flipped = *this;
    flipped.Flip();
    return flipped;
}

// Solves dot(origin + t * direction, normal) + distance = 0 for t. For the plane y = 0 facing up
// and a ray from y = 3 straight down, along is -1 and toPlane is -3, so enter is 3. A ray with
// zero direction has along = 0 and counts as parallel.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal_);
    const float toPlane = -glm::dot(ray.origin, normal_) - distance_;
    if (std::abs(along) < kParallel) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    // The half size comes first because the centre is built from it. Corners 2 and 6 give extents
    // 2 and center 4. A min above max is not reordered and leaves negative extents.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 lo = min();
    const glm::vec3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// The box already counts as holding its centre, so growing a default Bounds also keeps the origin
// inside. Start from the first point when only the points should be covered.
void Bounds::Encapsulate(const glm::vec3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

// The amount is added to the full size, half on each side: Expand(2) turns a width of 4 into 6.
void Bounds::Expand(float amount) { extents += glm::vec3(amount * 0.5f); }

bool Bounds::Intersects(const Bounds& other) const {
    const glm::vec3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min(), max()); }

float Bounds::SqrDistance(const glm::vec3& point) const {
    const glm::vec3 offset = point - ClosestPoint(point);
    return glm::dot(offset, offset);
}

// For a box from -1 to 1 on each axis and a ray from (-3, 0, 0) along +x, the x slab gives 2 and 4
// and the other axes only check the origin, so distance is 2. On a miss distance is left
// unwritten.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the largest entry and the smallest exit.
    const glm::vec3 lo = min(), hi = max();
    float enter = 0.0f;  // never before the origin
    float exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray running along the slab never crosses its faces, so it is in for its whole length
        // or not at all. Dividing here could give infinity or NaN.
        if (std::abs(direction) < 1e-12f) {
            if (origin < lo[axis] || origin > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        // This also rejects a box behind the ray: its exit is negative while enter starts at 0.
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

float Repeat(float t, float length) {
    // Written as a negated test so that a NaN length also returns 0.
    if (!(length > 0.0f)) return 0.0f;
    // floor makes negative t wrap upwards: t = -1 with length 3 gives -1 + 3 = 2. The clamp
    // catches rounding that lands just outside the range.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = Repeat(t, length * 2.0f);
    // Folds the double-length cycle at its middle: t = 5 with length 3 wraps to 5 within 6, then 3
    // - |5 - 3| = 1.
    return length - std::abs(wrapped - length);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength) {
    const float squared = glm::dot(vector, vector);
    if (squared <= maxLength * maxLength) return vector;
    return vector / std::sqrt(squared) * maxLength;
}

glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& planeNormal) {
    const float squared = glm::dot(planeNormal, planeNormal);
    if (squared < 1e-12f) return vector;
    // Dividing by the squared length does the work of normalising planeNormal, without a square
    // root.
    return vector - planeNormal * (glm::dot(vector, planeNormal) / squared);
}

float AngleDegrees(const glm::vec3& from, const glm::vec3& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

}  // namespace np
