/*
 * Blends a camera's projection matrix with a routine that writes an interpolated matrix once per
 * frame. BlendToMatrix ends earlier blends and captures the current projection as the start;
 * LerpFromTo turns elapsed game time into an eased factor and MatrixLerp applies it.
 */
#include "camera/matrix_blender.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace CameraMovement {

void MatrixBlender::Awake() {
    if (!m_camera) m_camera = gameObject().GetComponent<np::Camera>();
}

glm::mat4 MatrixBlender::MatrixLerp(const glm::mat4& from, const glm::mat4& to, float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    glm::mat4 out(0.0f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) out[column][row] = glm::mix(from[column][row], to[column][row], t);
    }
    return out;
}

bool MatrixBlender::isBlending() const { return blend_ && engine().scheduler().IsRunning(blend_); }

void MatrixBlender::BlendToMatrix(const glm::mat4& targetMatrix, float duration, float ease, bool reverse) {
    // Stopped before the projection is read, so a blend that interrupts another continues from the
    // matrix reached so far without a jump.
    StopAllRoutines();
    np::Camera* camera = m_camera.get();
    if (!camera) {
        np::Log::Debug("MatrixBlender on \"" + name() + "\": no camera to blend");
        return;
    }
    blend_ = StartRoutine(LerpFromTo(camera->projectionMatrix(), targetMatrix, duration, ease, reverse));
}

np::Routine MatrixBlender::LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration, float ease, bool reverse) {
    const double start = engine().time().time;
    // A duration of zero or less skips the loop, so nothing is divided by it and the target is set
    // at once.
    for (double t = 0.0; t < duration; t = engine().time().time - start) {
        const float f = static_cast<float>(t / duration);
        // Halfway with an ease of 2, the factor is 0.25, or 0.75 with reverse: a slow start
        // against a fast one.
        const float step = reverse ? 1.0f - std::pow(1.0f - f, ease) : std::pow(f, ease);
        if (np::Camera* camera = m_camera.get()) camera->SetProjectionMatrix(MatrixLerp(src, dest, step));
        co_await np::Wait::NextFrame();
    }
    if (np::Camera* camera = m_camera.get()) camera->SetProjectionMatrix(dest);
}

}  // namespace CameraMovement
