#pragma once

#include "interaction/interactor_interfaces.h"
#include "interaction/interface_ref.h"
#include "interaction/object_interactor_base.h"
#include "platform/physics/raycast_hit.h"

namespace Interaction {

// Projects the held finger onto the drag surface and hands the point to the dragged object.
// While the finger is over a blocker the object stays where it is.
class ObjectDragger : public ObjectInteractorBase {
public:
    np::LayerMask draggableLayerMask;     // the surfaces the finger is projected onto
    np::LayerMask nonDraggableLayerMask;  // blockers
    np::RaycastHit hit;
    InterfaceRef<IDraggable> draggable;
    // Set while drag points are being handed out; cleared on release and by StopInteracting.
    bool IsDragging = false;

    void Interact() override;

    // Nothing when the object is none; else its draggable component (none if it has none).
    void SetDraggable(np::GameObject* object);
    void ResetDraggable() { draggable = {}; }
    void StopInteracting() { IsDragging = false; }
};

}  // namespace Interaction
