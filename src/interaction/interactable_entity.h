#pragma once

#include "platform/scene/component.h"

namespace Interaction {

// The draggable entity every tool carries. While not interactable, picks, drags and drops
// do nothing; the level controller keeps a tool non-interactable while it flies.
class InteractableEntity : public np::Component {
public:
    bool isInteractable = true;

    void SetInteractable(bool toggle) { isInteractable = toggle; }
    bool GetInteractable() const { return isInteractable; }
    bool IsInteractable() const { return isInteractable; }
};

}  // namespace Interaction
