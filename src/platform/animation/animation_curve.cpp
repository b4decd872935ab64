/*
 * Builds keyframe curves from points and evaluates them as cubic Hermite segments. FromPoints
 * picks tangents for the requested interpolation, and Evaluate finds the two keys around a time
 * and blends their values and slopes. The search needs keys_ sorted by time, which the
 * constructor, FromPoints and AddKey each ensure.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace np {

namespace {

float Secant(const AnimationCurve::Point& a, const AnimationCurve::Point& b) {
    const float dt = b.time - a.time;
    // Two points at the same time would divide by zero; they count as flat instead.
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Monotone-preserving tangent through an interior point (Fritsch-Carlson): flat at a peak or a
// plateau, otherwise the central slope limited so the segment never swings past its neighbours.
// Poses authored as "hold here" stay put instead of wobbling.
float ClampedAutoTangent(const AnimationCurve::Point& prev, const AnimationCurve::Point& key,
                         const AnimationCurve::Point& next) {
    const float left = Secant(prev, key);
    const float right = Secant(key, next);
    if (left * right <= 0.0f) return 0.0f;
    const float span = next.time - prev.time;
    float slope = span > 0.0f ? (next.value - prev.value) / span : 0.0f;
    // For points (0, 0), (1, 1), (2, 10) the side slopes are 1 and 9 and the central slope is 5.
    // The limit is 3 * 1 = 3, so the key gets slope 3.
    const float limit = 3.0f * std::min(std::abs(left), std::abs(right));
    if (std::abs(slope) > limit) slope = std::copysign(limit, slope);
    return slope;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<Point>& input, CurveInterpolation interpolation) {
    std::vector<Point> points = input;
    // Sorting has to come before the loop, because the tangents are computed from neighbouring
    // points.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
    std::vector<Keyframe> keys(points.size());
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys[i];
        k.time = points[i].time;
        k.value = points[i].value;
        switch (interpolation) {
            case CurveInterpolation::Constant:
                k.inTangent = Keyframe::kStepped;
                k.outTangent = Keyframe::kStepped;
                break;
            case CurveInterpolation::Linear:
                // Both ends of a segment get its own slope, which reduces the cubic to a straight
                // line. The outer tangents of the end keys stay 0 and are not used, since Evaluate
                // holds the end values.
                k.inTangent = i > 0 ? Secant(points[i - 1], points[i]) : 0.0f;
                k.outTangent = i + 1 < n ? Secant(points[i], points[i + 1]) : 0.0f;
                break;
            case CurveInterpolation::Smooth:
                // The first and last key keep the default tangent 0. With just two points, as in
                // EaseInOut, that gives flat ends.
                if (i > 0 && i + 1 < n) {
                    k.inTangent = k.outTangent = ClampedAutoTangent(points[i - 1], points[i], points[i + 1]);
                }
                break;
        }
    }
    AnimationCurve curve;
    curve.keys_ = std::move(keys);
    return curve;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return FromPoints({{timeStart, valueStart}, {timeEnd, valueEnd}}, CurveInterpolation::Linear);
}

// One key is enough, because Evaluate returns its value on either side of it.
AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({Keyframe{0.0f, value, 0.0f, 0.0f}}); }

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return FromPoints({{timeStart, valueStart}, {timeEnd, valueEnd}}, CurveInterpolation::Smooth);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment before it has a positive length.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The two early returns ensure that `next` is neither the first key nor the end, so both keys
    // exist.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Must come before the blend, where an infinite tangent would yield infinity or NaN. One
    // stepped side is enough to hold the value.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per second, so `dt` scales them to the segment. From 0 to 10 with flat
    // tangents, s = 0.25 gives h01 = 0.15625 and a result of 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace np
