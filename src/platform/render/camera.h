#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/scene/component.h"

namespace np {

class RenderTexture;

// A view into the scene. Perspective or orthographic; the projection can also be set
// directly (for blending between the two). Cameras render in order of `depth`; a camera with
// a viewport smaller than the screen composites over the cameras before it (the face close-up).
// Screen points are pixels with the origin bottom left; viewport points are 0..1.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in 0..1
    bool clearColor = true;  // false: keep what earlier cameras drew (depth is always cleared)
    Color backgroundColor{0.96f, 0.88f, 0.86f, 1.0f};
    int cullingMask = ~0;    // layers this camera draws
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    float aspect() const;
    glm::mat4 projectionMatrix() const;
    // Overrides the projection until ResetProjectionMatrix().
    void SetProjectionMatrix(const glm::mat4& m) {
        customProjection_ = m;
        hasCustomProjection_ = true;
    }
    void ResetProjectionMatrix() { hasCustomProjection_ = false; }
    static glm::mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static glm::mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    glm::mat4 worldToCameraMatrix() const;  // the view matrix

    // Pixel rectangle of this camera's viewport on the screen (the engine's viewport) or on
    // its target texture.
    glm::vec4 pixelRect() const;
    Ray ScreenPointToRay(const glm::vec2& screenPixels) const;
    // Pixels plus depth (world units in front of the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    // The enabled camera tagged "MainCamera", or null.
    static Camera* main();

    // Renders this camera now into its targetTexture and reads the picture back into it
    // (the selfie). False, leaving the target as it was, when there is no target texture or
    // no renderer is running (headless without screenshots draws nothing).
    bool Render();

private:
    glm::mat4 customProjection_{1.0f};
    bool hasCustomProjection_ = false;
};

}  // namespace np
