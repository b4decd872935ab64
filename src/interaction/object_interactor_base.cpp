/*
 * Gives the interactors their shared pointer ray, physics lookup and optional reaction to presses.
 */
#include "interaction/object_interactor_base.h"

#include "platform/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace Interaction {

void ObjectInteractorBase::Start() {
    mainCamera = np::Ref<np::Camera>(np::Camera::main());
    // Within this class the flag is read only here, so changing it later does not switch the
    // component.
    SetEnabled(acceptOwnTapInput);
}

void ObjectInteractorBase::Update() {
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    if (pointer && pointer->GetMouseButtonDown()) Interact();
}

bool ObjectInteractorBase::PointerRay(np::Camera* camera, np::Ray& ray) const {
    // Order of choice: the given camera, the one taken at start while it lives, then whatever is
    // main now. On failure the ray is left untouched.
    if (!camera) camera = mainCamera ? mainCamera.get() : np::Camera::main();
    const np::PointerInput* pointer = np::PointerInput::Of(engine());
    if (!camera || !pointer) return false;
    ray = camera->ScreenPointToRay(pointer->mousePosition());
    return true;
}

np::PhysicsWorld* ObjectInteractorBase::physics() const { return np::PhysicsWorld::Find(engine()); }

}  // namespace Interaction
