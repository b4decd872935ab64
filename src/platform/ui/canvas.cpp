/*
 * Finds the top canvas of a tree and derives the scale between screen pixels and canvas units from
 * it. Canvases enter one shared list in Awake and leave it in OnDestroy; AllOf filters that list
 * by engine. Scale queries go through the root, so a nested canvas's own scale settings have no
 * effect. Root and scale are worked out afresh on each call.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace np {

namespace {
std::vector<Canvas*>& Registry() {
    // Holds plain pointers without owning them, so an entry stays valid only until OnDestroy takes
    // it out.
    static std::vector<Canvas*> registry;
    return registry;
}
}  // namespace

void Canvas::Awake() {
    RectTransform* rect = gameObject().GetOrAddComponent<RectTransform>();
    // Placed on the screen at once, so world positions of its elements are right before
    // the first layout.
    if (rect->drivingCanvas() == this) rect->ApplyLayout(UiRect{});
    Registry().push_back(this);
}

void Canvas::OnDestroy() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

std::vector<Canvas*> Canvas::AllOf(const Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        if (&c->gameObject().engine() == &engine) out.push_back(c);
    }
    return out;
}

RectTransform& Canvas::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        // Keeps climbing after a match, so the highest canvas wins, switched off or not.
        if (Canvas* above = t->gameObject().GetComponent<Canvas>()) top = above;
    }
    return top;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

bool Canvas::renders() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
    }
    return true;
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // Logarithms need positive ratios; 1 also keeps the division in canvasSize valid.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms multiplies ratios: 1080x2400 against 540x960 at 0.5 gives sqrt(2 * 2.5),
    // about 2.24.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Recurses once at most, since the root is its own root.
    if (root != this) return root->scaleFactor();
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    return ScaleFor(screenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::screenSize() const { return glm::vec2(gameObject().engine().viewport().size()); }

glm::vec2 Canvas::canvasSize() const { return screenSize() / rootCanvas()->scaleFactor(); }

}  // namespace np
