/*
 * Lifts the tool one step for each OnStencilCompleted event, listening only while enabled.
 */
#include "tools/offset_tool.h"

#include "game_core/hubs/game_hub.h"
#include "platform/scene/game_object.h"

void OffsetTool::OnEnable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnStencilCompleted.Add(this, &OffsetTool::GoUpwards);
}

void OffsetTool::OnDisable() {
    if (auto* gm = GameLoop::GameHub::InstanceIfAny()) gm->OnStencilCompleted.Remove(this, &OffsetTool::GoUpwards);
}

void OffsetTool::GoUpwards(int /*stencilNumber*/) {
    const glm::vec3 lift{0.0f, kLiftPerStencil, 0.0f};
    // Offset and current position rise together, so they stay in step: three stencils add 1.2 to
    // both.
    offsetValue += lift;
    transform().SetPosition(transform().position() + lift);
}
