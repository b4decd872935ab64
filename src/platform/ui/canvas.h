#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace np {

class Engine;
class RectTransform;

// The top of an interface tree. A canvas at the top of a hierarchy (no parent rectangle) is a
// screen overlay: its rectangle is the whole screen, scaled so that the layout authored for
// the reference resolution (540x960 portrait) fits any screen. Children are laid out in
// canvas units and drawn over the 3D view in hierarchy order.
//
// A canvas inside another canvas groups part of a tree: switching the component off hides
// its subtree (and takes it out of touch tests) without deactivating the objects; with
// `overrideSorting` it is drawn in the order of `sortingOrder` among the top canvases instead
// of in hierarchy order.
class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,  // one canvas unit is `constantScaleFactor` pixels
        ScaleWithScreenSize,
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{540.0f, 960.0f};
    // 0 matches the width, 1 the height; in between a logarithmic blend. Portrait layouts
    // authored at 9:16 keep their proportions on taller and wider phones with 0.5.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;
    // Drawing order among top canvases (and nested canvases with overrideSorting): higher is
    // drawn later, on top. Equal orders keep hierarchy order.
    int sortingOrder = 0;
    bool overrideSorting = false;

    RectTransform& rectTransform() const;
    // The canvas at the top of this one's tree (itself when it is at the top).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    // Screen pixels per canvas unit (the root canvas's, for nested canvases).
    float scaleFactor() const;
    // Screen size in pixels, and the root rectangle's size in canvas units.
    glm::vec2 screenSize() const;
    glm::vec2 canvasSize() const;
    // Whether this canvas and every canvas above it is switched on.
    bool renders() const;

    // The canvases of an engine that have been created on an active object and not destroyed,
    // in no particular order.
    static std::vector<Canvas*> AllOf(const Engine& engine);

    // Scale of a screen against a reference resolution.
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace np
