/*
 * Turns the canvases of an engine into a flat list of nodes and gives each its place on the
 * screen. FindElements sorts the canvases into layers and Visit walks each depth first, so the
 * list is in drawing order with parents before children; entries_ runs parallel to it and holds
 * what a layout needs. Layout and LayoutPath then work out matrices, clips and group state from
 * the parent's finished node. The walk is repeated only when Current finds another engine, a
 * changed hierarchy or changed canvas sorting.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace np {

namespace {

// Translation, rotation and scale in one matrix, without multiplying three of them.
glm::mat4 LocalMatrixOf(const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const glm::vec3& s = t.localScale();
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * s.x, 0.0f);
    m[1] = glm::vec4(r[1] * s.y, 0.0f);
    m[2] = glm::vec4(r[2] * s.z, 0.0f);
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

glm::vec2 Apply(const glm::mat4& m, glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); }

// The upright box around the four transformed corners. For a rotated element it is larger than the
// element: a 100 by 100 square turned by 45 degrees gives a box about 141 wide.
UiRect ScreenBounds(const glm::mat4& world, const UiRect& local) {
    const glm::vec2 lo = local.min;
    const glm::vec2 hi = local.max();
    const glm::vec2 c[4] = {Apply(world, lo), Apply(world, {lo.x, hi.y}), Apply(world, hi), Apply(world, {hi.x, lo.y})};
    glm::vec2 mn = c[0];
    glm::vec2 mx = c[0];
    for (const glm::vec2& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return UiRect::FromMinMax(mn, mx);
}

}  // namespace

void UiNode::Corners(glm::vec2 out[4]) const {
    const glm::vec2 lo = localRect.min;
    const glm::vec2 hi = localRect.max();
    out[0] = Apply(world, lo);
    out[1] = Apply(world, {lo.x, hi.y});
    out[2] = Apply(world, hi);
    out[3] = Apply(world, {hi.x, lo.y});
}

glm::vec2 UiNode::Center() const { return Apply(world, localRect.center()); }

glm::vec2 UiNode::ToLocal(glm::vec2 screen) const {
    // The plane of the element as seen on the screen: a 2D affine map, inverted directly.
    const float a = world[0][0];
    const float b = world[0][1];
    const float c = world[1][0];
    const float d = world[1][1];
    const float det = a * d - b * c;
    // Zero when the element is squashed flat or seen edge-on. Infinity lies in no finite
    // rectangle, so such an element is not hit.
    if (det == 0.0f) return glm::vec2(std::numeric_limits<float>::infinity());
    const glm::vec2 p = screen - glm::vec2(world[3][0], world[3][1]);
    // With scale 2 and translation (100, 50), screen point (120, 60) gives p = (20, 10) and det =
    // 4, so the local point is (10, 5).
    return {(d * p.x - c * p.y) / det, (a * p.y - b * p.x) / det};
}

void UiTree::Build(const Engine& engine) {
    Update(engine);
    Layout();
}

bool UiTree::Update(const Engine& engine) {
    if (Current(engine)) return false;
    FindElements(engine);
    return true;
}

bool UiTree::Current(const Engine& engine) const {
    // Checked before the loop, which would otherwise read canvases that may be gone.
    if (engine_ != &engine || hierarchyVersion_ != engine.hierarchyVersion()) return false;
    // Sorting is set by plain fields, so it is looked at rather than told. The canvases are all
    // alive: destroying one changes the hierarchy version.
    for (const Sorting& s : sortings_) {
        if (s.canvas->sortingOrder != s.order || s.canvas->overrideSorting != s.overrideSorting) return false;
    }
    return true;
}

const std::vector<uint32_t>& UiTree::Named(const std::string& name) const {
    static const std::vector<uint32_t> kNone;
    auto it = byName_.find(name);
    return it == byName_.end() ? kNone : it->second;
}

void UiTree::FindElements(const Engine& engine) {
    ++structureBuilds_;
    engine_ = &engine;
    hierarchyVersion_ = engine.hierarchyVersion();
    nodes_.clear();
    entries_.clear();
    groups_.clear();
    byName_.clear();
    sortings_.clear();
    struct Layer {
        Canvas* canvas;
        int order;
        size_t made;
    };
    std::vector<Layer> layers;
    const std::vector<Canvas*> canvases = Canvas::AllOf(engine);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (!c->IsAlive()) continue;
        // Recorded before the checks below, so a canvas left out of the layers now is still
        // watched for a sorting change that would bring it in.
        sortings_.push_back({c, c->sortingOrder, c->overrideSorting});
        if (!c->isActiveAndEnabled()) continue;
        const bool top = c->rectTransform().parentRect() == nullptr;
        // A nested canvas that does not override sorting gets no layer; Visit reaches it as part
        // of the canvas above it.
        if (!top && !c->overrideSorting) continue;
        if (!c->renders()) continue;
        layers.push_back({c, c->sortingOrder, i});
    }
    // Stable, so canvases of equal order keep the order AllOf gave them: orders 5, 0, 5 become 0,
    // then the first 5, then the second.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    for (const Layer& layer : layers) Visit(layer.canvas->rectTransform(), -1, layer.canvas, true);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        byName_[nodes_[i].rect->gameObject().name()].push_back(static_cast<uint32_t>(i));
    }
}

void UiTree::Visit(RectTransform& rect, int parent, Canvas* layer, bool isLayerRoot) {
    GameObject& object = rect.gameObject();
    if (!object.activeSelf()) return;
    const RectTransform::Parts& parts = rect.parts();
    if (!isLayerRoot) {
        if (const Canvas* nested = parts.canvas.get()) {
            // A switched-off canvas hides its whole subtree. An overriding one is handled as a
            // layer of its own, and going on here would list its elements twice.
            if (!nested->enabled() || nested->overrideSorting) return;
        }
    }
    Entry entry;
    entry.parent = parent;
    entry.graphic = parts.graphic.get();
    entry.mask = parts.mask.get();
    entry.groupsBegin = static_cast<uint32_t>(groups_.size());
    if (isLayerRoot) {
        entry.driving = rect.drivingCanvas();
        entry.above = rect.parentRect();
        // The groups of the objects above a canvas count for it too, applied from the top
        // down as GroupState::Of does.
        std::vector<CanvasGroup*> chain;
        for (const Transform* t = rect.transform().parent(); t; t = t->parent()) {
            const std::vector<CanvasGroup*> own = t->gameObject().GetComponents<CanvasGroup>();
            chain.insert(chain.end(), own.begin(), own.end());
        }
        groups_.insert(groups_.end(), chain.rbegin(), chain.rend());
    }
    for (const Ref<CanvasGroup>& g : parts.groups) {
        if (CanvasGroup* live = g.get()) groups_.push_back(live);
    }
    entry.groupsEnd = static_cast<uint32_t>(groups_.size());
    UiNode node;
    node.rect = &rect;
    node.layer = layer;
    // Kept as an index because the recursion below grows nodes_, which can move the nodes in
    // memory.
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    entries_.push_back(entry);

    const std::vector<Ref<RectTransform>>& kids = rect.childRects();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (RectTransform* child = kids[i].get()) Visit(*child, index, layer, false);
    }
}

void UiTree::Layout() {
    for (size_t i = 0; i < nodes_.size(); ++i) LayoutEntry(i);
}

void UiTree::LayoutPath(size_t index) {
    // Nodes off this path keep what their last layout gave them.
    if (index >= nodes_.size()) return;
    // Parents come before their children in the list, so the path is laid out from the top.
    std::vector<size_t> path;
    for (int i = static_cast<int>(index); i >= 0; i = entries_[static_cast<size_t>(i)].parent) {
        path.push_back(static_cast<size_t>(i));
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) LayoutEntry(*it);
}

void UiTree::LayoutEntry(size_t index) {
    const Entry& entry = entries_[index];
    UiNode& node = nodes_[index];
    RectTransform& rect = *node.rect;
    glm::mat4 parentWorld(1.0f);
    UiRect parentRect;
    GroupState group;
    bool clipped = false;
    UiRect clip;
    // Only a layer's root has no parent node; it starts from the RectTransform above it, if there
    // is one, or else from the identity and an empty rectangle.
    if (entry.parent < 0) {
        if (entry.above) {
            parentWorld = entry.above->localToWorldMatrix();
            parentRect = entry.above->rect();
        }
        node.pixelsPerUnit = node.layer->scaleFactor();
    } else {
        const UiNode& up = nodes_[static_cast<size_t>(entry.parent)];
        parentWorld = up.world;
        parentRect = up.localRect;
        group = up.group;
        clipped = up.clipped;
        clip = up.clip;
        node.pixelsPerUnit = up.pixelsPerUnit;
    }
    node.localRect = rect.ApplyLayoutAs(parentRect, entry.driving);
    node.world = entry.driving ? rect.LocalMatrix() : parentWorld * LocalMatrixOf(rect.transform());
    for (uint32_t g = entry.groupsBegin; g < entry.groupsEnd; ++g) group = group.With(*groups_[g]);
    node.group = group;
    rect.laidOutGroup_ = group;
    if (const RectMask* mask = entry.mask; mask && mask->enabled()) {
        // The mask clips its own element as well as those below. Under another mask the clips
        // intersect: x from 0 to 100 with 50 to 150 leaves 50 to 100.
        const UiRect bounds = ScreenBounds(node.world, node.localRect);
        clip = clipped ? clip.Intersect(bounds) : bounds;
        clipped = true;
    }
    node.clipped = clipped;
    node.clip = clip;
    // enabled() is read at each layout and not stored in the entry, so switching a graphic on or
    // off takes effect without a new walk.
    node.graphic = entry.graphic && entry.graphic->enabled() ? entry.graphic : nullptr;
}

}  // namespace np
