/*
 * Pulls the tool's world position back inside a rectangle on x and z, each axis only if its switch
 * is on; height is left as it is.
 */
#include "tools/tool_screen_constraints.h"

#include <algorithm>

#include "game_core/hubs/game_hub.h"
#include "interaction/interactable_entity.h"
#include "platform/scene/game_object.h"

void ToolScreenConstraints::OnEnable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnGameFinish.Add(this, &ToolScreenConstraints::StopTheConstraints);
}

void ToolScreenConstraints::OnDisable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnGameFinish.Remove(this, &ToolScreenConstraints::StopTheConstraints);
}

void ToolScreenConstraints::ApplyConstraints() {
    if (shouldStop) return;
    // An object without the entity is still clamped.
    if (auto* entity = gameObject().GetComponent<Interaction::InteractableEntity>(); entity && !entity->IsInteractable()) return;
    glm::vec3 p = transform().position();
    // std::clamp needs its low bound first, so the edges are sorted: with 3 and -3, x = 5 becomes
    // 3.
    if (x) p.x = std::clamp(p.x, std::min(clampXLeft, clampXRight), std::max(clampXLeft, clampXRight));
    if (z) p.z = std::clamp(p.z, std::min(clampZDown, clampZUp), std::max(clampZDown, clampZUp));
    transform().SetPosition(p);
}
