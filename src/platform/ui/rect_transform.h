#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"

namespace np {

class Canvas;
class Graphic;
class RectMask;

// The screen rectangle of an interface element. It sits next to the object's Transform and
// drives its local position; rotation and scale stay the Transform's own.
//
// The rectangle is placed relative to its parent's rectangle: the anchors are fractions of
// the parent (equal anchors pin a point, different anchors stretch with the parent), the
// size is the anchored span plus `sizeDelta`, and `anchoredPosition` is where the pivot sits
// relative to the anchor point. Units are canvas units: pixels at the canvas's reference
// resolution. Under a screen-space canvas the world space is the screen itself, so world
// positions and corners are pixels with the origin bottom left.
//
// Moving the object through its Transform (a tween of the world or local position, say) is
// picked up: the next layout turns the moved position back into an anchored position.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const { return glm::vec2(EffectiveAnchored()); }
    glm::vec3 anchoredPosition3D() const { return EffectiveAnchored(); }

    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetAnchoredPosition3D(glm::vec3 value);

    // Common set-ups in one call.
    // Pins the element at `anchor` of its parent with this size (pivot unchanged).
    void Place(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size);
    // Fills the parent, inset by `inset` units on every side.
    void Stretch(float inset = 0.0f);
    // Gives the rectangle this size with the current anchors.
    void SetSize(glm::vec2 size);

    // The rectangle in local space, relative to the pivot.
    UiRect rect() const;
    float width() const { return rect().width(); }
    float height() const { return rect().height(); }

    // Local position within the parent rectangle's space (the Transform's local position).
    glm::vec3 localPosition() const;
    void SetLocalPosition(glm::vec3 value);
    glm::vec3 localScale() const;
    void SetLocalScale(glm::vec3 value);
    // World position of the pivot: screen pixels under a screen-space canvas.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    // Moves this element so that its pivot sits where the other's pivot is.
    void CopyPositionFrom(const RectTransform& other);

    // Corners in the order bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    glm::vec2 worldCenter() const;
    glm::mat4 localToWorldMatrix() const;
    // World point (screen pixels) into this rectangle's local space.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;

    // The parent's rectangle, or null at the top of an interface tree.
    RectTransform* parentRect() const;
    // The canvas whose rectangle is the screen, when this is its rectangle.
    Canvas* drivingCanvas() const;

    // --- Layout (the interface system's pass) -----------------------------------------------
    // Places the element in its parent's rectangle: writes the Transform's local position
    // (after taking over any move made through the Transform) and returns the local rectangle.
    UiRect ApplyLayout(const UiRect& parentRect);
    glm::mat4 LocalMatrix() const;
    // What the opacity groups above added up to at the last layout.
    const GroupState& laidOutGroup() const { return laidOutGroup_; }

    // The parts of the element the layout looks at every frame, found once and checked
    // cheaply afterwards (looking components up by type is what a layout pass would
    // otherwise spend its time on).
    struct Parts {
        std::vector<const Component*> components;  // the object's components when found
        Ref<Graphic> graphic;
        Ref<Canvas> canvas;
        Ref<RectMask> mask;
        std::vector<Ref<CanvasGroup>> groups;
        bool hasGraphic = false;
        bool hasCanvas = false;
        bool hasMask = false;
        std::vector<const Transform*> children;  // the children when their rectangles were found
        std::vector<Ref<RectTransform>> childRects;
    };
    const Parts& parts();
    const std::vector<Ref<RectTransform>>& childRects();

private:
    // As ApplyLayout, told whether a canvas drives this rectangle.
    UiRect ApplyLayoutAs(const UiRect& parentRect, const Canvas* drivingCanvas);
    glm::vec2 SizeIn(const UiRect& parentRect) const;
    glm::vec2 AnchorReference(const UiRect& parentRect) const;
    UiRect ParentRectOrEmpty() const;
    bool MovedFromOutside() const;
    glm::vec3 EffectiveAnchored() const;
    glm::vec3 EffectiveLocalPosition(const UiRect& parentRect) const;
    // Takes over a move made through the Transform before a setting changes.
    void AdoptOutsideMove();
    void WriteLocalPosition();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec3 anchored_{0.0f};
    glm::vec3 written_{0.0f};  // the local position this rectangle last wrote
    bool hasWritten_ = false;
    GroupState laidOutGroup_;
    Parts parts_;

    friend class UiTree;
};

}  // namespace np
