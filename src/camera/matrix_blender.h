#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace np {
class Camera;
}

namespace CameraMovement {

// Blends a camera's projection matrix towards another one over time, entry by entry, so the
// view can pass smoothly between a perspective and an orthographic projection.
class MatrixBlender : public np::Component {
public:
    // The camera whose projection is blended; the one on this object when not set.
    np::Ref<np::Camera> m_camera;

    // Every one of the 16 entries interpolated linearly; `time` is clamped to 0..1, so 1 gives
    // exactly `to`.
    static glm::mat4 MatrixLerp(const glm::mat4& from, const glm::mat4& to, float time);

    // Stops the blends still running and blends from the camera's current projection to
    // `targetMatrix` in `duration` seconds of game time. The blend factor at t seconds is
    // (t / duration)^ease, or with `reverse` 1 - (1 - t / duration)^ease; at the end the
    // projection is exactly the target.
    void BlendToMatrix(const glm::mat4& targetMatrix, float duration, float ease, bool reverse);
    bool isBlending() const;

protected:
    void Awake() override;

private:
    np::Routine LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration, float ease, bool reverse);

    np::RoutineHandle blend_ = 0;
};

}  // namespace CameraMovement
