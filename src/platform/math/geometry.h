#pragma once

#include <glm/vec3.hpp>

namespace np {

// A half-line. The direction is normalised on construction (a zero direction stays zero).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane dot(normal, p) + distance = 0 with a unit normal. The side the normal points to is
// the positive side. Degenerate input (a zero normal, three points on a line) gives a zero
// normal, for which every point is at distance `distance`.
class Plane {
public:
    Plane() = default;
    Plane(const glm::vec3& normal, const glm::vec3& point);
    Plane(const glm::vec3& normal, float distance);
    Plane(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);  // normal along (b-a)x(c-a)

    const glm::vec3& normal() const { return normal_; }
    float distance() const { return distance_; }

    void SetNormalAndPosition(const glm::vec3& normal, const glm::vec3& point);
    void Set3Points(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const;
    // True on the positive side; a point on the plane is not.
    bool GetSide(const glm::vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const glm::vec3& a, const glm::vec3& b) const { return GetSide(a) == GetSide(b); }
    glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;
    void Flip();
    Plane Flipped() const;

    // Intersects the ray's line with the plane. True when it hits in front of the origin
    // (enter > 0). Parallel: false with enter = 0. Behind the origin: false, and enter still
    // holds that (negative, finite) distance; the mesh slicer relies on it.
    bool Raycast(const Ray& ray, float& enter) const;

private:
    glm::vec3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

// An axis-aligned box by centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& centre, const glm::vec3& size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);

    // Faces count as inside.
    bool Contains(const glm::vec3& point) const;
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const glm::vec3& point) const;
    // True when the ray meets the box; distance is where it enters, 0 when it starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float ignored;
        return IntersectRay(ray, ignored);
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Corner i (bits: x 1, y 2, z 4) of the box from lo to hi.
inline glm::vec3 BoxCorner(const glm::vec3& lo, const glm::vec3& hi, int i) {
    return {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
}

// Small helpers the gameplay code shares.

// t wrapped into [0, length); for length <= 0 returns 0.
float Repeat(float t, float length);
// t bouncing between 0 and length: 0 at t = 0, length at t = length, 0 again at 2 length.
float PingPong(float t, float length);
// Moves current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
// The vector shortened to maxLength when longer.
glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength);
// The vector minus its part along planeNormal (which need not be unit; zero returns vector).
glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& planeNormal);
// Unsigned angle in degrees, 0 to 180; 0 when either vector is (nearly) zero.
float AngleDegrees(const glm::vec3& from, const glm::vec3& to);
// Unit vector, or zero for a (nearly) zero vector instead of NaN.
glm::vec3 SafeNormalize(const glm::vec3& vector);

}  // namespace np
