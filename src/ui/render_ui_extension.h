#pragma once

namespace np {
class Camera;
class RectTransform;
}  // namespace np

namespace UI {

// Whether a screen rectangle is on the screen, seen through a camera or (no camera) taking
// its corners as screen positions. The screen is (0, 0) to (width, height) in pixels.
class RenderUiExtension {
public:
    RenderUiExtension() = delete;

    // How many of the four world corners land on the screen.
    static int CountCornersVisibleFrom(const np::RectTransform& rect, const np::Camera* camera);
    // At least one corner on the screen.
    static bool IsVisibleFrom(const np::RectTransform& rect, const np::Camera* camera);
    // Active in the hierarchy and all four corners on the screen.
    static bool IsFullyVisibleFrom(const np::RectTransform& rect, const np::Camera* camera);
};

}  // namespace UI
