#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"

namespace np {

class Canvas;
class CanvasGroup;
class Engine;
class Graphic;
class RectMask;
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
//
// Which elements are in the tree, and in what order, changes rarely; where they are changes
// every frame. So the elements are found once and kept, with an index by name, until the
// engine's hierarchy changes (an object made, destroyed, renamed, switched on or off or
// moved, a component added, destroyed or switched) or a canvas's sorting changes; a layout
// only walks the kept list, each element from its parent's result.
class UiTree {
public:
    // Finds the elements again if the hierarchy changed, then lays every one out.
    void Build(const Engine& engine);
    // Finds the elements again if the hierarchy changed; true when it did.
    bool Update(const Engine& engine);
    // Lays out every element found (Update first).
    void Layout();
    // Lays out one element and the elements above it, which is all its place depends on.
    void LayoutPath(size_t index);

    const std::vector<UiNode>& nodes() const { return nodes_; }
    // Indices into nodes() of the elements with that object name, in drawing order (none: empty).
    const std::vector<uint32_t>& Named(const std::string& name) const;
    // How often the elements were found again (tests and benchmarks).
    int structureBuilds() const { return structureBuilds_; }

private:
    // What a layout needs to know about an element beyond its node, found with the tree.
    struct Entry {
        int parent = -1;                      // node index; -1 at the top of a canvas
        const Canvas* driving = nullptr;      // the canvas whose rectangle is the screen
        const RectTransform* above = nullptr; // a top canvas's parent rectangle, if any
        Graphic* graphic = nullptr;
        RectMask* mask = nullptr;
        uint32_t groupsBegin = 0;             // into groups_: parents' groups first (tops only)
        uint32_t groupsEnd = 0;
    };
    // A canvas's sorting as it stood when the tree was found.
    struct Sorting {
        const Canvas* canvas;
        int order;
        bool overrideSorting;
    };

    bool Current(const Engine& engine) const;
    void FindElements(const Engine& engine);
    void Visit(RectTransform& rect, int parent, Canvas* layer, bool isLayerRoot);
    void LayoutEntry(size_t index);

    std::vector<UiNode> nodes_;
    std::vector<Entry> entries_;
    std::vector<CanvasGroup*> groups_;
    std::unordered_map<std::string, std::vector<uint32_t>> byName_;
    std::vector<Sorting> sortings_;
    const Engine* engine_ = nullptr;
    uint64_t hierarchyVersion_ = 0;
    int structureBuilds_ = 0;
};

}  // namespace np
