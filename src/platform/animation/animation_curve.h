#pragma once

#include <limits>
#include <vector>

namespace np {

// One key of a curve: a value at a time, with the slope (value per second) arriving at the key
// and the slope leaving it. An infinite slope holds the previous key's value until the next key
// (a step), the way stepped keys are stored in most animation tools.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static constexpr float kStepped = std::numeric_limits<float>::infinity();

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// How a curve built from plain (time, value) points joins them.
enum class CurveInterpolation {
    Linear,    // straight lines between the keys
    Constant,  // each key's value until the next key
    Smooth,    // ease through the keys without overshooting the neighbours (clamped auto tangents)
};

// A float over time: cubic Hermite segments between keys sorted by time. Outside the keys the
// curve holds the first / last value; a curve without keys is 0 everywhere. Used for animation
// channels, zoom and tween curves and particle sizes over a lifetime.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Builds a curve through (time, value) points with the tangents the interpolation needs.
    struct Point {
        float time = 0.0f;
        float value = 0.0f;
    };
    static AnimationCurve FromPoints(const std::vector<Point>& points, CurveInterpolation interpolation);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float value);
    // 0 to 1 over [0, 1] with flat ends: the usual ease-in-out shape.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    // Adds a key at its place by time; returns its index.
    int AddKey(const Keyframe& key);
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace np
