/*
 * Flattens the engine's active interface into a list of nodes in drawing order, laying out each
 * rectangle on the way. Build picks the canvases that start a layer, sorts them and calls Visit on
 * each one's rectangle. Visit lays the rectangle out, adds its node and then recurses into the
 * children, handing down matrix, rectangle, group state and clip. A parent has to be laid out
 * before its children, because their layout takes its rectangle as input. The UiNode methods work
 * from the stored matrix and rectangle alone.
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
    // Scaling the columns of the rotation equals rotation times scale, and the position in the
    // last column comes on top: a point is scaled first, then turned, then moved.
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

// All four corners are compared, since a rotation can make any of them the extreme one. A 2 by 2
// square turned by 45 degrees gets bounds of about 2.83 by 2.83.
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
    // The element is seen edge-on or scaled to nothing, so no single local point matches; infinity
    // lies outside every finite rectangle.
    if (det == 0.0f) return glm::vec2(std::numeric_limits<float>::infinity());
    const glm::vec2 p = screen - glm::vec2(world[3][0], world[3][1]);
    // Inverse of the matrix with columns (a, b) and (c, d). With a = 2, d = 4, b = c = 0 and p =
    // (6, 8), det is 8 and the result is (3, 2).
    return {(d * p.x - c * p.y) / det, (a * p.y - b * p.x) / det};
}

void UiTree::Build(const Engine& engine) {
    nodes_.clear();
    struct Layer {
        Canvas* canvas;
        int order;
        size_t made;
    };
    std::vector<Layer> layers;
    const std::vector<Canvas*> canvases = Canvas::AllOf(engine);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        const bool top = c->rectTransform().parentRect() == nullptr;
        // A nested canvas starts a layer of its own only when it overrides sorting. Otherwise
        // Visit reaches it through its parent's tree.
        if (!top && !c->overrideSorting) continue;
        if (!c->renders()) continue;
        layers.push_back({c, c->sortingOrder, i});
    }
    // Stable, so equal orders keep their sequence: A, B, C with orders 1, 0, 1 come out as B, A,
    // C.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });

    for (const Layer& layer : layers) {
        RectTransform& rect = layer.canvas->rectTransform();
        const float ppu = layer.canvas->scaleFactor();
        const Transform* parent = rect.transform().parent();
        glm::mat4 parentWorld(1.0f);
        UiRect parentRect;
        if (const RectTransform* parentRt = rect.parentRect()) {
            parentWorld = parentRt->localToWorldMatrix();
            parentRect = parentRt->rect();
        }
        const GroupState group = parent ? GroupState::Of(parent->gameObject()) : GroupState{};
        // The clip starts afresh, so masks above a nested layer do not cut it, while the groups
        // above it still count.
        Visit(rect, parentWorld, parentRect, group, false, UiRect{}, layer.canvas, ppu, true);
    }
}

void UiTree::Visit(RectTransform& rect, const glm::mat4& parentWorld, const UiRect& parentRect, GroupState group,
                   bool clipped, UiRect clip, Canvas* layer, float ppu, bool isLayerRoot) {
    GameObject& object = rect.gameObject();
    if (!object.activeSelf()) return;
    const RectTransform::Parts& parts = rect.parts();
    if (!isLayerRoot) {
        if (const Canvas* nested = parts.canvas.get()) {
            // The counterpart of the test in Build: an overriding canvas is visited as its own
            // layer, and following it here too would list its subtree twice.
            if (!nested->enabled() || nested->overrideSorting) return;
        }
    }
    UiNode node;
    node.rect = &rect;
    node.layer = layer;
    node.pixelsPerUnit = ppu;
    const Canvas* driving = isLayerRoot ? rect.drivingCanvas() : nullptr;
    const bool driven = driving != nullptr;
    node.localRect = rect.ApplyLayoutAs(parentRect, driving);
    node.world = driven ? rect.LocalMatrix() : parentWorld * LocalMatrixOf(rect.transform());
    // The group state is this call's own copy, so what is added here reaches the children but not
    // the siblings.
    for (const Ref<CanvasGroup>& g : parts.groups) {
        if (const CanvasGroup* live = g.get()) group = group.With(*live);
    }
    node.group = group;
    rect.laidOutGroup_ = group;
    if (const RectMask* mask = parts.mask.get(); mask && mask->enabled()) {
        const UiRect bounds = ScreenBounds(node.world, node.localRect);
        // Nested masks can only narrow the clip. The mask's own node is clipped as well, and a
        // rotated mask clips to its upright bounding box.
        clip = clipped ? clip.Intersect(bounds) : bounds;
        clipped = true;
    }
    node.clipped = clipped;
    node.clip = clip;
    Graphic* graphic = parts.graphic.get();
    node.graphic = graphic && graphic->enabled() ? graphic : nullptr;
    const glm::mat4 world = node.world;
    const UiRect local = node.localRect;
    nodes_.push_back(node);

    const std::vector<Ref<RectTransform>>& kids = rect.childRects();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (RectTransform* child = kids[i].get()) Visit(*child, world, local, group, clipped, clip, layer, ppu, false);
    }
}

}  // namespace np
