/*
 * A set of helpers that keep no state of their own: random picks, a nearest-object search, vector
 * and mesh arithmetic, and coroutines that move a value from one end to the other. The coroutines
 * share one pattern: add the current frame's time, write the blended value, wait for the next
 * frame, and repeat until the whole duration is covered. Since objects can be destroyed between
 * two frames, each checks a Ref to its guard or target before writing and ends quietly once that
 * object is gone. Frame time comes from the current engine, as do random numbers unless the caller
 * brings a generator.
 */
#include "utilities/dav_ezevu.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace Utility {

namespace {

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Exact at the ends: a fraction of 1 lands on `b` itself.
template <class V>
V LerpClamped(const V& a, const V& b, float t) {
    t = Clamp01(t);
    if (t >= 1.0f) return b;
    return a * (1.0f - t) + b * t;
}

float FrameTime() { return static_cast<float>(np::Engine::Current().time().deltaTime); }

// How much of a `duration` one frame covers; a duration of 0 or less is covered at once.
float FrameFraction(float duration) {
    // A 0.02 s frame of a 0.5 s move gives 0.04, so about 25 frames finish it. Infinity takes the
    // callers past 1 in a single step, and the clamp turns it into the final value, written once.
    return duration > 0.0f ? FrameTime() / duration : std::numeric_limits<float>::infinity();
}

// A guard that was given and has since been destroyed.
bool GuardGone(const np::Ref<np::GameObject>& guard, bool guarded) { return guarded && !guard; }

}  // namespace

// Throws on a count of 0, as no index would be valid. Passing a generator leaves the engine's own
// random sequence untouched.
int DavEzevu::RandomIndex(size_t count, np::Random* random) {
    if (count == 0) throw std::out_of_range("Cannot select a random item from an empty list");
    np::Random& source = random ? *random : np::Engine::Current().random();
    // The generator works in int, so a larger count is capped rather than wrapped to a negative
    // number.
    const int last = static_cast<int>(std::min<size_t>(count, static_cast<size_t>(std::numeric_limits<int>::max())));
    return source.Range(0, last);
}

glm::vec3 DavEzevu::GetWorldToScreenPositon(const np::Camera& camera, const glm::vec3& targetPosition) {
    return camera.WorldToScreenPoint(targetPosition);
}

// Null entries are skipped, and the result is null when no candidate is left. On a tie the earlier
// entry wins, because only a strictly smaller distance replaces it.
np::Transform* DavEzevu::GetClosestTransform(const std::vector<np::Transform*>& list, const glm::vec3& fromThis) {
    np::Transform* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (np::Transform* candidate : list) {
        if (!candidate) continue;
        const glm::vec3 d = candidate->position() - fromThis;
        // The squared length orders candidates just as the length does and saves a square root:
        // offsets (3,4,0) and (0,6,0) compare as 25 and 36 instead of 5 and 6.
        const float distance = glm::dot(d, d);
        if (!closest || distance < best) {
            closest = candidate;
            best = distance;
        }
    }
    return closest;
}

np::Routine DavEzevu::LerpFillAmount(std::function<void(float)> setFill, float initialVal, float finalVal,
                                     float duration, float delay, np::GameObject* guard) {
    const np::Ref<np::GameObject> guardRef(guard);
    // An empty Ref alone cannot tell "no guard was given" from "the guard was destroyed"; only the
    // second may stop the routine.
    const bool guarded = guard != nullptr;
    co_await np::Wait::Seconds(delay);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (GuardGone(guardRef, guarded)) co_return;
        elapsed += FrameTime();
        if (setFill) setFill(LerpClamped(initialVal, finalVal, duration > 0.0f ? elapsed / duration : 1.0f));
        co_await np::Wait::NextFrame();
    }
}

np::Routine DavEzevu::LerpRectTransformPos(std::function<void(glm::vec2)> setAnchoredPosition, glm::vec2 initial,
                                           glm::vec2 final, float duration, np::GameObject* guard) {
    const np::Ref<np::GameObject> guardRef(guard);
    const bool guarded = guard != nullptr;
    float fraction = 0.0f;
    while (fraction < 1.0f) {
        if (GuardGone(guardRef, guarded)) co_return;
        fraction += FrameFraction(duration);
        if (setAnchoredPosition) setAnchoredPosition(LerpClamped(initial, final, fraction));
        co_await np::Wait::NextFrame();
    }
}

np::Routine DavEzevu::LerpRectTransformPosBy(std::function<glm::vec2()> getAnchoredPosition,
                                             std::function<void(glm::vec2)> setAnchoredPosition, glm::vec2 delta,
                                             float duration, float delay, np::GameObject* guard) {
    const np::Ref<np::GameObject> guardRef(guard);
    const bool guarded = guard != nullptr;
    // The start is read before the delay, so a move made by other code during the wait is
    // overwritten by the first step.
    const glm::vec2 initial = getAnchoredPosition ? getAnchoredPosition() : glm::vec2(0.0f);
    const glm::vec2 final = initial + delta;
    co_await np::Wait::Seconds(delay);
    float fraction = 0.0f;
    while (fraction < 1.0f) {
        if (GuardGone(guardRef, guarded)) co_return;
        fraction += FrameFraction(duration);
        if (setAnchoredPosition) setAnchoredPosition(LerpClamped(initial, final, fraction));
        co_await np::Wait::NextFrame();
    }
}

np::Routine DavEzevu::LerpPosition(np::Transform& target, glm::vec3 initialPos, glm::vec3 finalPos, float duration,
                                   std::function<void()> onComplete) {
    const np::Ref<np::GameObject> alive(&target.gameObject());
    target.SetPosition(initialPos);
    float fraction = 0.0f;
    while (fraction < 1.0f) {
        if (!alive) co_return;
        fraction += FrameFraction(duration);
        target.SetPosition(LerpClamped(initialPos, finalPos, fraction));
        co_await np::Wait::NextFrame();
    }
    // Runs one frame after the final position was written, and not at all if the object was
    // destroyed meanwhile.
    if (alive && onComplete) onComplete();
}

np::Routine DavEzevu::LerpTransformScale(np::Transform& target, float lerpTime, glm::vec3 initialScale,
                                         glm::vec3 finalScale, std::function<float(float)> curve) {
    return LerpTransformScale(target, lerpTime, initialScale, finalScale, std::move(curve), {});
}

np::Routine DavEzevu::LerpTransformScale(np::Transform& target, float lerpTime, glm::vec3 initialScale,
                                         glm::vec3 finalScale, std::function<float(float)> curve,
                                         std::function<void()> onComplete) {
    const np::Ref<np::GameObject> alive(&target.gameObject());
    // Finishes without waiting a frame, unlike LerpPosition, which writes the end position and
    // still waits one.
    if (lerpTime <= 0.0f) {
        target.SetLocalScale(finalScale);
        if (onComplete) onComplete();
        co_return;
    }
    float fraction = 0.0f;
    while (fraction < 1.0f) {
        if (!alive) co_return;
        fraction += FrameFraction(lerpTime);
        const float t = Clamp01(fraction);
        // The curve's input is held to 0..1 but its result is not, so it may overshoot: a result
        // of 1.1 between scales 1 and 2 gives 2.1.
        const float c = curve ? curve(t) : t;
        target.SetLocalScale(initialScale * (1.0f - c) + finalScale * c);
        co_await np::Wait::NextFrame();
    }
    if (alive && onComplete) onComplete();
}

float DavEzevu::AreaOfMeshViaTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles) {
    // Checks each index before use, so a bad list throws with the index and its place instead of
    // reading outside the vertices.
    const auto vertexAt = [&](size_t slot) -> const glm::vec3& {
        const int index = triangles[slot];
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            throw std::out_of_range("mesh area: triangle index " + std::to_string(index) + " at position " +
                                    std::to_string(slot) + " of the index list is outside the " +
                                    std::to_string(vertices.size()) + " vertices");
        }
        return vertices[static_cast<size_t>(index)];
    };
    float sum = 0.0f;
    // Indices left over after the last full triple are ignored: a list of 7 gives two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3& a = vertexAt(i);
        const glm::vec3& b = vertexAt(i + 1);
        const glm::vec3& c = vertexAt(i + 2);
        sum += glm::length(glm::cross(b - a, c - a));
    }
    return sum;
}

// Each axis is drawn independently, so the results fill a box around centreVector. For a centre of
// (0,0,10) with width 2, height 1 and length 0, x lies in -2..2, y in -1..1, and z stays 10. The
// result is not normalized.
glm::vec3 DavEzevu::ReturnVectorToThrowRandomlyInACone(glm::vec3 centreVector, float widthOfTheCone,
                                                       float heightOfTheCone, float lengthOfTheCone,
                                                       bool showDebugRays, glm::vec3 debugRaysOrigin) {
    // No debug-line drawing in this build; the flag and origin only matter to a debug view.
    (void)showDebugRays;
    (void)debugRaysOrigin;
    np::Random& random = np::Engine::Current().random();
    // One draw per statement: the order x, y, z is part of a seeded run.
    const float x = random.Range(-widthOfTheCone, widthOfTheCone);
    const float y = random.Range(-heightOfTheCone, heightOfTheCone);
    const float z = random.Range(-lengthOfTheCone, lengthOfTheCone);
    return centreVector + glm::vec3(x, y, z);
}

// Projects the point onto the line through the origin along the axis: axis (0,2,0) and point
// (3,4,5) give (0,4,0). Passing isNormalized as true is a promise of unit length; the axis enters
// the product twice, so a length of 2 would scale the result by 4.
glm::vec3 DavEzevu::NearestPointOnAxis(glm::vec3 axisDirection, glm::vec3 point, bool isNormalized) {
    if (!isNormalized) {
        const float length = glm::length(axisDirection);
        // An axis this short has no usable direction, and dividing by its length could give
        // infinities or NaN, so the origin is returned.
        if (length <= 1e-5f) return glm::vec3(0.0f);
        axisDirection /= length;
    }
    return axisDirection * glm::dot(point, axisDirection);
}

}  // namespace Utility
