#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"

namespace np {

class Canvas;
class Engine;
class Graphic;
class RectTransform;

// One interface element as it stands this frame: laid out, with its place on the screen and
// what the groups and masks above it add up to.
struct UiNode {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  // null for containers without a picture
    Canvas* layer = nullptr;     // the canvas it is drawn with
    glm::mat4 world{1.0f};       // local (canvas units) to screen pixels
    UiRect localRect;
    GroupState group;
    bool clipped = false;
    UiRect clip;                 // screen pixels, when clipped
    float pixelsPerUnit = 1.0f;  // of its canvas

    // Screen corners: bottom left, top left, top right, bottom right.
    void Corners(glm::vec2 out[4]) const;
    glm::vec2 Center() const;
    // The screen point in local space.
    glm::vec2 ToLocal(glm::vec2 screen) const;
};

// The interface elements of an engine, laid out and flattened in drawing order: top canvases
// by sorting order (then in the order they were made), each tree depth first, parents before
// children. Inactive objects, switched-off canvases and objects without a rectangle are left
// out with their subtrees.
class UiTree {
public:
    void Build(const Engine& engine);
    const std::vector<UiNode>& nodes() const { return nodes_; }

private:
    void Visit(RectTransform& rect, const glm::mat4& parentWorld, const UiRect& parentRect, GroupState group,
               bool clipped, UiRect clip, Canvas* layer, float ppu, bool isLayerRoot);

    std::vector<UiNode> nodes_;
};

}  // namespace np
