#pragma once

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The small blends the tools use every frame. Factors such as `speed x frame time` are clamped
// to 0..1, so a long frame lands on the target instead of overshooting it.
namespace ToolBlend {

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

inline float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

inline glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

// Straight (non-spherical) blend of two rotations, renormalised; takes the short way round.
inline glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
    const float k = Clamp01(t);
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(glm::quat(from.w + (target.w - from.w) * k, from.x + (target.x - from.x) * k,
                                    from.y + (target.y - from.y) * k, from.z + (target.z - from.z) * k));
}

// A movement too short to have a direction counts as no movement.
inline glm::vec3 DirectionOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace ToolBlend
