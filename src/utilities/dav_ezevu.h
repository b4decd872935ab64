#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

#include "platform/time/routine.h"

namespace np {
class Camera;
class GameObject;
class Random;
class Transform;
}  // namespace np

namespace Utility {

// Small helpers used all over the game: random picks, the nearest object, timed lerps, mesh
// area, a random throw direction and a few vector functions.
//
// The timed lerps are timed sequences: hand them to the component that owns the motion,
//
//   StartRoutine(Utility::DavEzevu::LerpPosition(transform(), start, end, 0.4f, [this] { Land(); }));
//
// They step once per frame on game time: the fraction grows by the frame time / duration and
// is clamped to 0..1 when applied. A lerp of an object stops quietly when that object is
// destroyed; a lerp through a setter stops when its optional `guard` object is destroyed.
class DavEzevu {
public:
    DavEzevu() = delete;

    // An element at a uniform random index, drawn from the engine's generator (or the one
    // given). An empty list throws std::out_of_range.
    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        return list[static_cast<size_t>(RandomIndex(list.size(), nullptr))];
    }
    template <class T>
    static const T& RandomItem(const std::vector<T>& list, np::Random& random) {
        return list[static_cast<size_t>(RandomIndex(list.size(), &random))];
    }

    // The transform nearest to `fromThis` (squared distance); the earlier one on a tie; null
    // for an empty list. Null entries are skipped.
    static np::Transform* GetClosestTransform(const std::vector<np::Transform*>& list, const glm::vec3& fromThis);

    // The camera's screen point of a world position: pixels from the bottom left of the
    // screen, z the depth in world units in front of the camera.
    static glm::vec3 GetWorldToScreenPositon(const np::Camera& camera, const glm::vec3& targetPosition);

    // Waits `delay` seconds, then every frame adds the frame time to the elapsed time and sets
    // the fill to lerp(initial, final, elapsed / duration); stops once the elapsed time before
    // a step has reached the duration.
    static np::Routine LerpFillAmount(std::function<void(float)> setFill, float initialVal, float finalVal,
                                      float duration, float delay, np::GameObject* guard = nullptr);
    // Moves an anchored position from `initial` to `final`; stops on the first frame that
    // begins with the fraction at 1.
    static np::Routine LerpRectTransformPos(std::function<void(glm::vec2)> setAnchoredPosition, glm::vec2 initial,
                                            glm::vec2 final, float duration, np::GameObject* guard = nullptr);
    // Reads the start at once (end = start + delta), waits `delay`, then moves as above.
    static np::Routine LerpRectTransformPosBy(std::function<glm::vec2()> getAnchoredPosition,
                                              std::function<void(glm::vec2)> setAnchoredPosition, glm::vec2 delta,
                                              float duration, float delay, np::GameObject* guard = nullptr);
    // Puts the target at `initialPos`, moves its world position to `finalPos`, then calls
    // `onComplete` on the frame after it arrives.
    static np::Routine LerpPosition(np::Transform& target, glm::vec3 initialPos, glm::vec3 finalPos, float duration,
                                    std::function<void()> onComplete = {});
    // Local scale = initial × (1 − c) + final × c with c = curve(fraction) (the curve is read
    // within 0..1 and may overshoot); a `lerpTime` of 0 or less sets the final scale at once.
    // `onComplete` runs after the last step, also in the immediate case.
    static np::Routine LerpTransformScale(np::Transform& target, float lerpTime, glm::vec3 initialScale,
                                          glm::vec3 finalScale, std::function<float(float)> curve);
    static np::Routine LerpTransformScale(np::Transform& target, float lerpTime, glm::vec3 initialScale,
                                          glm::vec3 finalScale, std::function<float(float)> curve,
                                          std::function<void()> onComplete);

    // Sum over the triangles (a, b, c) of |(b − a) × (c − a)|: twice the surface area. An index
    // outside the vertex list throws std::out_of_range; a trailing partial triangle is ignored.
    static float AreaOfMeshViaTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles);

    // `centreVector` plus a uniform offset of up to ± width, height and length on x, y and z
    // (drawn in that order). The debug rays are a development aid with no effect on the result.
    static glm::vec3 ReturnVectorToThrowRandomlyInACone(glm::vec3 centreVector, float widthOfTheCone,
                                                        float heightOfTheCone, float lengthOfTheCone,
                                                        bool showDebugRays = false,
                                                        glm::vec3 debugRaysOrigin = glm::vec3(0.0f));

    // The projection of `point` on the axis through the origin (a zero axis gives zero).
    static glm::vec3 NearestPointOnAxis(glm::vec3 axisDirection, glm::vec3 point, bool isNormalized = false);

    static glm::vec3 ReplaceXOnly(glm::vec3 v, float x) { return {x, v.y, v.z}; }
    static glm::vec3 ReplaceYOnly(glm::vec3 v, float y) { return {v.x, y, v.z}; }
    static glm::vec3 ReplaceZOnly(glm::vec3 v, float z) { return {v.x, v.y, z}; }

private:
    // A uniform index below `count`; throws on an empty list.
    static int RandomIndex(size_t count, np::Random* random);
};

}  // namespace Utility
