/*
 * Turns the brush a little each frame towards the object tagged ToolGlobalTarget, which Start
 * looks up once. Update passes the frame time to RotationStep, which leaves the rotation alone
 * while there is no target.
 */
#include "tools/nail_polish_screen_based_rotation.h"

#include "game_core/vocabulary/tags_and_layers.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "tools/tool_blend.h"

void NailPolishScreenBasedRotation::Start() { ToolGlobalTarget = engine().FindWithTag(Enums::Tags::ToolGlobalTarget); }

void NailPolishScreenBasedRotation::Update() { RotationStep(static_cast<float>(engine().time().deltaTime)); }

void NailPolishScreenBasedRotation::RotationStep(float deltaTime) {
    const np::GameObject* target = ToolGlobalTarget.get();
    if (!target) return;
    np::Transform& t = transform();
    const glm::quat look = np::LookRotation(target->transform().position() - t.position(), glm::vec3(0.0f, 1.0f, 0.0f));
    // A share of the turn still left, so the motion slows near the target: speed 1 over 0.02 s
    // closes 2% of it.
    const float factor = RotateSpeed * deltaTime;
    t.SetRotation(UseSlowInSlowOutRotation ? ToolBlend::Slerp(t.rotation(), look, factor)
                                           : ToolBlend::Nlerp(t.rotation(), look, factor));
}
