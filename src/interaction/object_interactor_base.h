#pragma once

#include "platform/math/geometry.h"
#include "platform/physics/physics_layers.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class Camera;
class GameObject;
class PhysicsWorld;
}  // namespace np

namespace Interaction {

// One thing the finger can do to the world (pick, drag, drop, click), done by casting a ray from
// a camera through the touch point. Normally the interaction controller decides when each one
// acts; an interactor that accepts its own taps also acts by itself on every press.
class ObjectInteractorBase : public np::Component {
public:
    static constexpr float RayLength = 5000.0f;

    // When false the interactor is switched off at start and acts only when the controller calls it.
    bool acceptOwnTapInput = false;
    // Taken at start; the scene's main camera is used again if this one goes away.
    np::Ref<np::Camera> mainCamera;
    // Layers whose hits count as targets (picker, dropper, clicker).
    np::LayerMask targetMask;

    virtual void Interact() = 0;

protected:
    void Start() override;
    void Update() override;

    // The ray from `camera` (the main camera when none is given) through the primary pointer;
    // false when there is no camera or no pointer.
    bool PointerRay(np::Camera* camera, np::Ray& ray) const;
    np::PhysicsWorld* physics() const;
};

}  // namespace Interaction
