#pragma once

#include "interaction/interactor_interfaces.h"
#include "interaction/interface_ref.h"
#include "interaction/object_interactor_base.h"
#include "platform/physics/raycast_hit.h"

namespace Interaction {

// Hands the release point to the object of the gesture, unless the finger is lifted over a
// blocker or over nothing.
class ObjectDropper : public ObjectInteractorBase {
public:
    np::LayerMask nonDraggableLayerMask;
    np::RaycastHit hit;
    InterfaceRef<IDroppable> droppable;

    void Interact() override;

    // Nothing when the object is none; else its droppable component (none if it has none).
    void SetDroppable(np::GameObject* object);
    void ResetDroppbale() { droppable = {}; }
};

}  // namespace Interaction
