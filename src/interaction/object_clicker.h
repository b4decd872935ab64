#pragma once

#include <array>

#include "interaction/interactor_interfaces.h"
#include "interaction/interface_ref.h"
#include "interaction/object_interactor_base.h"
#include "platform/physics/raycast_hit.h"

namespace Interaction {

// Clicks the parlour fittings under the press, only while the upgrade mode is open. Its rays
// come from its own camera (the upgrade view), falling back to the main camera.
class ObjectClicker : public ObjectInteractorBase {
public:
    static constexpr int MaxRaycastHits = 4;

    np::LayerMask nonClickableLayerMask;
    std::array<np::RaycastHit, MaxRaycastHits> hits{};
    InterfaceRef<IClickable> clickable;
    np::Ref<np::Camera> cam;

    void Interact() override;

    // Nothing when the object is none; else its clickable component (none if it has none).
    void SetClickable(np::GameObject* object);
    IClickable* GetClickable() const { return clickable.get(); }
    // Clears `clickable`.
    void ResetPickable() { clickable = {}; }
};

}  // namespace Interaction
