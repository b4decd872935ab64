/*
 * Re-aims the object at the main camera each frame, then zeroes the locked local angles. The
 * camera is held through a reference to its object, and Update runs Start again while that
 * reference is empty.
 */
#include "utilities/look_ui_at_camera.h"

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace Utility {

np::Transform* LookUiAtCamera::cameraTransform() const {
    np::GameObject* camera = camera_.get();
    return camera ? &camera->transform() : nullptr;
}

void LookUiAtCamera::Start() {
    if (np::Camera* camera = np::Camera::main()) camera_ = &camera->gameObject();
}

void LookUiAtCamera::Update() {
    if (!camera_) Start();
    const np::Transform* camera = cameraTransform();
    if (!camera) return;
    np::Transform& t = transform();
    t.LookAt(camera->position());
    const bool locks[3] = {lockX, lockY, lockZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (!locks[axis]) continue;
        // Read afresh for each locked axis, since the write for the axis before has changed the
        // rotation.
        glm::vec3 euler = t.localEulerAngles();
        euler[axis] = 0.0f;
        t.SetLocalEulerAngles(euler);
    }
}

}  // namespace Utility
