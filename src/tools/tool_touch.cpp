#include "tools/tool_touch.h"

#include "interaction/interactable_entity.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/game_object.h"

bool ToolIsInteractable(const np::GameObject& tool) {
    const auto* entity = tool.GetComponent<Interaction::InteractableEntity>();
    return !entity || entity->IsInteractable();
}

void ToolTouch::Update(const np::GameObject& tool, const np::PointerInput* pointer) {
    interactable_ = ToolIsInteractable(tool);
    const bool wasOwned = owned_;
    pressedNow_ = false;
    releasedNow_ = false;
    if (!pointer) {
        owned_ = false;
        releasedNow_ = wasOwned;
        return;
    }
    if (pointer->GetMouseButtonDown()) {
        // A new touch: the tool's only if it can be worked right now.
        owned_ = interactable_;
        pressedNow_ = owned_;
    }
    if (!pointer->GetMouseButton() || !interactable_) owned_ = false;
    // A touch taken away by the tool becoming idle ends as a lift does.
    releasedNow_ = wasOwned && !owned_ && !pressedNow_;
}
