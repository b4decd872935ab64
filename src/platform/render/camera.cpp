/*
 * Turns a camera's transform and lens settings into view and projection matrices, and uses them to
 * carry points between world, viewport (0..1) and screen pixels. Projection starts from the pixel
 * rectangle, whose shape gives the aspect; going back, the inverted matrices turn a viewport
 * position into a line from the near plane to the far plane, from which a point or a ray is taken.
 * Depth travels in z as distance in front of the camera, in world units. Nothing is cached, so
 * each call sees the current transform, target and settings.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace np {

namespace {
// Camera space follows the GL convention (looking down -z), so the game's left-handed world,
// in which the camera looks along +z, is mirrored in z on the way in.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}  // namespace

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 target = targetTexture ? glm::vec2(targetTexture->width(), targetTexture->height())
                                           : glm::vec2(engine().viewport().size());
    // The viewport is clipped to the target, as the picture cannot extend past it.
    const float x0 = std::clamp(viewportRect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(viewportRect.y, 0.0f, 1.0f);
    // The far edges are clamped separately from the near ones, so a rectangle hanging over a side
    // shrinks instead of shifting: x = -0.25 with width 1 gives 0 to 0.75, three quarters of the
    // target.
    const float x1 = std::clamp(viewportRect.x + viewportRect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(viewportRect.y + viewportRect.w, 0.0f, 1.0f);
    return {x0 * target.x, y0 * target.y, (x1 - x0) * target.x, (y1 - y0) * target.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A rectangle with no height yields 1, which avoids a division by zero and keeps the
    // projection finite.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    return glm::ortho(left, right, bottom, top, nearPlane, farPlane);
}

glm::mat4 Camera::Perspective(float fovDegrees, float aspectRatio, float nearPlane, float farPlane) {
    return glm::perspective(glm::radians(fovDegrees), aspectRatio > 0.0f ? aspectRatio : 1.0f, nearPlane, farPlane);
}

glm::mat4 Camera::projectionMatrix() const {
    // A custom projection replaces everything below, so aspect, field of view and clip planes then
    // have no influence.
    if (hasCustomProjection_) return customProjection_;
    const float a = aspect();
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 shows 10 units by 20.
        return Orthographic(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
    }
    return Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Scale is not part of a view: only where the camera is and where it looks.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The flip must come after the inverse: a point 5 units ahead has z = 5 in the camera's own
    // axes and leaves here with z = -5.
    return kFlipZ * glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is the depth, which reaches zero level with the camera; the nudge keeps its
    // sign so that the division stays finite.
    if (std::abs(clip.w) < 1e-7f) clip.w = clip.w < 0.0f ? -1e-7f : 1e-7f;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Negating view z makes depth positive in front; callers can recognise a point behind the
    // camera by a negative z.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    // Undoes the mapping of WorldToScreenPoint: with the rectangle at x = 100 and 400 wide, pixel
    // 200 becomes 0.25. An empty side gives 0.
    return {r.z > 0.0f ? (screen.x - r.x) / r.z : 0.0f, r.w > 0.0f ? (screen.y - r.y) / r.w : 0.0f, screen.z};
}

namespace {
// The view-space points where a viewport position meets the near and far planes.
void ViewportLine(const glm::mat4& inverseProjection, const glm::vec2& viewport, glm::vec3& nearView,
                  glm::vec3& farView) {
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const glm::vec4 n = inverseProjection * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 f = inverseProjection * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojecting through a perspective matrix leaves w different from 1, so the division is
    // needed to get real view-space positions.
    nearView = glm::vec3(n) / n.w;
    farView = glm::vec3(f) / f.w;
}
}  // namespace

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec3 nearView, farView;
    ViewportLine(glm::inverse(projectionMatrix()), glm::vec2(viewport), nearView, farView);
    // The point on that line whose depth in front of the camera is viewport.z.
    const float nearDepth = -nearView.z, farDepth = -farView.z;
    const float span = farDepth - nearDepth;
    // With planes at 1 and 101, a depth of 26 gives t = 0.25. t is not clamped, so depths outside
    // the planes extend the same line.
    const float t = std::abs(span) > 1e-12f ? (viewport.z - nearDepth) / span : 0.0f;
    const glm::vec3 view = nearView + (farView - nearView) * t;
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPixels) const {
    const glm::vec3 v = ScreenToViewportPoint(glm::vec3(screenPixels, 0.0f));
    glm::vec3 nearView, farView;
    ViewportLine(glm::inverse(projectionMatrix()), glm::vec2(v), nearView, farView);
    const glm::mat4 cameraToWorld = glm::inverse(worldToCameraMatrix());
    const glm::vec3 nearWorld = glm::vec3(cameraToWorld * glm::vec4(nearView, 1.0f));
    const glm::vec3 farWorld = glm::vec3(cameraToWorld * glm::vec4(farView, 1.0f));
    // The ray begins on the near plane, not at the camera, so it passes over anything closer than
    // that.
    return Ray(nearWorld, farWorld - nearWorld);
}

Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (GameObject* object : engine->FindGameObjectsWithTag("MainCamera")) {
        // An object may carry several cameras; the first active and enabled one wins, and the
        // search runs afresh on each call.
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

bool Camera::Render() {
    Renderer* renderer = Renderer::Current();
    // Only cameras with a target texture are drawn through this call; the others get false.
    if (!renderer || !targetTexture) return false;
    return renderer->RenderCamera(*this);
}

}  // namespace np
