#pragma once

#include <array>

#include "interaction/interactor_interfaces.h"
#include "interaction/interface_ref.h"
#include "interaction/object_interactor_base.h"
#include "platform/physics/raycast_hit.h"

namespace Interaction {

// Picks up what lies under the press: the first target hit the ray query reports, unless a
// blocker lies anywhere along the ray.
class ObjectPicker : public ObjectInteractorBase {
public:
    static constexpr int MaxRaycastHits = 4;

    np::LayerMask nonPickableLayerMask;
    std::array<np::RaycastHit, MaxRaycastHits> hits{};
    // The last object picked, or none.
    InterfaceRef<IPickable> pickable;

    void Interact() override;

    // Nothing when the object is none; else its pickable component (none if it has none).
    void SetPickable(np::GameObject* object);
    IPickable* GetPickable() const { return pickable.get(); }
    void ResetPickable() { pickable = {}; }
};

}  // namespace Interaction
