/*
 * Answers whether a rectangle is on the screen by counting its corners inside the viewport: one is
 * enough for visible, and all four are needed for fully visible.
 */
#include "ui/render_ui_extension.h"

#include <array>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace UI {

int RenderUiExtension::CountCornersVisibleFrom(const np::RectTransform& rect, const np::Camera* camera) {
    const glm::vec2 screen(rect.gameObject().engine().viewport().size());
    const std::array<glm::vec3, 4> corners = rect.GetWorldCorners();
    int visible = 0;
    for (const glm::vec3& corner : corners) {
        // On a viewport 1080 wide, x = 1079.5 counts as inside and x = 1080 does not.
        const glm::vec3 p = camera ? camera->WorldToScreenPoint(corner) : corner;
        // The far edges are outside, as in a half-open pixel rectangle.
        if (p.x >= 0.0f && p.y >= 0.0f && p.x < screen.x && p.y < screen.y) ++visible;
    }
    return visible;
}

bool RenderUiExtension::IsVisibleFrom(const np::RectTransform& rect, const np::Camera* camera) {
    return CountCornersVisibleFrom(rect, camera) > 0;
}

bool RenderUiExtension::IsFullyVisibleFrom(const np::RectTransform& rect, const np::Camera* camera) {
    // An inactive object fails here whatever its position; IsVisibleFrom makes no such check.
    if (!rect.gameObject().activeInHierarchy()) return false;
    return CountCornersVisibleFrom(rect, camera) == 4;
}

}  // namespace UI
