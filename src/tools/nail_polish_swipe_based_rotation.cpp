/*
 * Takes the stroke from the change in position since the last step, then eases the heading against
 * it while turning with movement is allowed, or otherwise back to the identity rotation.
 */
#include "tools/nail_polish_swipe_based_rotation.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "tools/tool_blend.h"

namespace {
constexpr float kMinimumStep = 0.01f;
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
}  // namespace

void NailPolishSwipeBasedRotation::Start() { thisFramePosition = transform().position(); }

void NailPolishSwipeBasedRotation::Update() { RotationStep(static_cast<float>(engine().time().deltaTime)); }

void NailPolishSwipeBasedRotation::RotationStep(float deltaTime) {
    previousFramePosition = thisFramePosition;
    thisFramePosition = transform().position();
    const glm::vec3 v = thisFramePosition - previousFramePosition;
    const glm::vec3 n = ToolBlend::DirectionOrZero(v);
    const float d = glm::dot(kWorldForward, n);
    np::Transform& t = transform();
    if (IsAllowedToRotateWithMovement) {
        // d is the cosine between the stroke and world +Z, so with the limit at 0.1 a sideways
        // stroke (0) turns the brush and one at 0.5 does not. A still brush also gives 0; the
        // length test keeps that zero direction out of LookRotation.
        if (d < DirectionAllowedToRotate && glm::length(v) > kMinimumStep)
            t.SetRotation(ToolBlend::Slerp(t.rotation(), np::LookRotation(-n, kWorldUp), RotationSpeed * deltaTime));
        return;  // moving forward keeps the lean
    }
    if (!shouldStopDefaultRotation)
        t.SetRotation(ToolBlend::Slerp(t.rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), RotationSpeed * deltaTime));
}
