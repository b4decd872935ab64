/*
 * Keeps an element's rectangle and its Transform's local position in step. Setters change the
 * stored anchors, pivot, size or offset, then recompute the position and remember it in
 * `written_`. A Transform position that differs from that record counts as a move made elsewhere,
 * which the layout pass turns back into an anchored offset. Rectangles and matrices are worked out
 * on demand by walking up the parents, while the layout pass is handed the parent's rectangle. A
 * canvas at the top takes its place and size from the screen, not from anchors.
 */
#include "platform/ui/rect_transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace np {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
}

// Looks at the direct parent only: a plain Transform in between ends the chain, and this element
// then counts as the top of its tree.
RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// A canvas nested directly under another rectangle gets null here and is placed by its anchors.
Canvas* RectTransform::drivingCanvas() const {
    if (parentRect()) return nullptr;
    return gameObject().GetComponent<Canvas>();
}

// Parent width 200, anchors 0.25 to 0.75 and a size delta of -20 give 200 * 0.5 - 20 = 80.
glm::vec2 RectTransform::SizeIn(const UiRect& parent) const {
    return parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

// The point that the anchored offset is measured from: the pivot's fraction of the way between the
// anchors. It is in the parent's pivot-relative space, like a local position.
glm::vec2 RectTransform::AnchorReference(const UiRect& parent) const {
    return parent.min + parent.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

UiRect RectTransform::ParentRectOrEmpty() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->rect() : UiRect{};
}

// The comparison is exact, so any difference counts. Before the first write the Transform's
// position is ignored in favour of the anchors.
bool RectTransform::MovedFromOutside() const { return hasWritten_ && transform().localPosition() != written_; }

glm::vec3 RectTransform::EffectiveAnchored() const {
    if (!MovedFromOutside()) return anchored_;
    return transform().localPosition() - glm::vec3(AnchorReference(ParentRectOrEmpty()), 0.0f);
}

glm::vec3 RectTransform::EffectiveLocalPosition(const UiRect& parent) const {
    if (MovedFromOutside()) return transform().localPosition();
    return glm::vec3(AnchorReference(parent), 0.0f) + anchored_;
}

// Must run while the old anchors and pivot are in place, since they give the reference the move is
// measured from. Without it the following write would undo the move: written at 60 from reference
// 50, then moved to 90, the element takes offset 40 instead of keeping 10.
void RectTransform::AdoptOutsideMove() {
    if (MovedFromOutside()) anchored_ = EffectiveAnchored();
}

void RectTransform::WriteLocalPosition() {
    if (drivingCanvas()) return;  // the canvas places itself on the screen
    written_ = glm::vec3(AnchorReference(ParentRectOrEmpty()), 0.0f) + anchored_;
    hasWritten_ = true;
    transform().SetLocalPosition(written_);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    AdoptOutsideMove();
    anchorMin_ = value;
    WriteLocalPosition();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    AdoptOutsideMove();
    anchorMax_ = value;
    WriteLocalPosition();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    AdoptOutsideMove();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocalPosition();
}

void RectTransform::SetPivot(glm::vec2 value) {
    AdoptOutsideMove();
    pivot_ = value;
    WriteLocalPosition();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    AdoptOutsideMove();
    sizeDelta_ = value;
    WriteLocalPosition();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    AdoptOutsideMove();
    anchored_.x = value.x;
    anchored_.y = value.y;
    WriteLocalPosition();
}

// Replaces all three components, so an outside move has nothing left to add; the 2D setter adopts
// it first to keep its z.
void RectTransform::SetAnchoredPosition3D(glm::vec3 value) {
    anchored_ = value;
    WriteLocalPosition();
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size) {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    sizeDelta_ = size;
    anchored_ = glm::vec3(anchoredPosition, anchored_.z);
    WriteLocalPosition();
}

void RectTransform::Stretch(float inset) {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(-2.0f * inset);
    // Equal insets on both sides, whatever the pivot.
    const glm::vec2 offset = inset * (glm::vec2(1.0f) - 2.0f * pivot_);
    // With inset 10 and pivot 0.25 the offset is 5: in a parent 100 wide the pivot lands at 25 + 5
    // = 30, and the sides at 10 and 90.
    anchored_ = glm::vec3(offset, anchored_.z);
    WriteLocalPosition();
}

void RectTransform::SetSize(glm::vec2 size) {
    AdoptOutsideMove();
    // SizeIn solved for the size delta: 150 wanted in a parent of 200 with anchors 0 and 1 stores
    // -50. With unequal anchors the size still follows later changes of the parent.
    sizeDelta_ = size - ParentRectOrEmpty().size * (anchorMax_ - anchorMin_);
    WriteLocalPosition();
}

UiRect RectTransform::rect() const {
    // A canvas rectangle is centred on its origin whatever the pivot, matching the shift to
    // mid-screen in LocalMatrix.
    if (const Canvas* canvas = drivingCanvas()) {
        const glm::vec2 size = canvas->canvasSize();
        return {-kCentre * size, size};
    }
    const glm::vec2 size = SizeIn(ParentRectOrEmpty());
    return {-pivot_ * size, size};
}

glm::vec3 RectTransform::localPosition() const {
    if (drivingCanvas()) return transform().localPosition();
    return EffectiveLocalPosition(ParentRectOrEmpty());
}

void RectTransform::SetLocalPosition(glm::vec3 value) {
    if (drivingCanvas()) return;
    anchored_ = value - glm::vec3(AnchorReference(ParentRectOrEmpty()), 0.0f);
    WriteLocalPosition();
}

glm::vec3 RectTransform::localScale() const { return transform().localScale(); }

void RectTransform::SetLocalScale(glm::vec3 value) { transform().SetLocalScale(value); }

glm::mat4 RectTransform::LocalMatrix() const {
    if (const Canvas* canvas = drivingCanvas()) {
        // Taken from the canvas rather than the Transform, so no layout has to run first. On a
        // 1920 by 1080 screen at factor 2, local (100, 0) becomes (1160, 540).
        const glm::vec2 screen = canvas->screenSize();
        const float s = canvas->scaleFactor();
        return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)), glm::vec3(s, s, 1.0f));
    }
    const Transform& t = transform();
    return glm::translate(glm::mat4(1.0f), localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

glm::mat4 RectTransform::localToWorldMatrix() const {
    if (const RectTransform* parent = parentRect()) return parent->localToWorldMatrix() * LocalMatrix();
    // A driving canvas leaves out a plain parent's matrix because its space is the screen; other
    // top elements do follow such a parent.
    if (drivingCanvas()) return LocalMatrix();
    const Transform* parent = transform().parent();
    return parent ? parent->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 RectTransform::position() const { return glm::vec3(localToWorldMatrix() * glm::vec4(0, 0, 0, 1)); }

void RectTransform::SetPosition(glm::vec3 world) {
    if (drivingCanvas()) return;
    glm::mat4 parentMatrix(1.0f);
    if (const RectTransform* parent = parentRect()) {
        parentMatrix = parent->localToWorldMatrix();
    } else if (const Transform* parentTransform = transform().parent()) {
        parentMatrix = parentTransform->localToWorldMatrix();
    }
    SetLocalPosition(glm::vec3(glm::inverse(parentMatrix) * glm::vec4(world, 1.0f)));
}

void RectTransform::CopyPositionFrom(const RectTransform& other) { SetPosition(other.position()); }

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const UiRect r = rect();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    return {glm::vec3(lo.x, lo.y, 0), glm::vec3(lo.x, hi.y, 0), glm::vec3(hi.x, hi.y, 0), glm::vec3(hi.x, lo.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const glm::mat4 m = localToWorldMatrix();
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

// The middle of the rectangle, which differs from position() when the pivot is off centre.
glm::vec2 RectTransform::worldCenter() const {
    const std::array<glm::vec3, 4> c = GetWorldCorners();
    return glm::vec2(c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    return glm::vec2(glm::inverse(localToWorldMatrix()) * glm::vec4(screen, 0.0f, 1.0f));
}

UiRect RectTransform::ApplyLayout(const UiRect& parent) { return ApplyLayoutAs(parent, drivingCanvas()); }

UiRect RectTransform::ApplyLayoutAs(const UiRect& parent, const Canvas* canvas) {
    Transform& t = transform();
    if (canvas) {
        const glm::vec2 screen = canvas->screenSize();
        const float s = canvas->scaleFactor();
        // Written again at each layout, so changes made to a driving canvas's Transform do not
        // last.
        t.SetLocalPosition(glm::vec3(screen * 0.5f, 0.0f));
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale(glm::vec3(s, s, 1.0f));
        const glm::vec2 size = canvas->canvasSize();
        return {-kCentre * size, size};
    }
    const glm::vec3 reference(AnchorReference(parent), 0.0f);
    // Has to come before `written_` changes. With no move the offset stays and the position
    // follows the parent: a reference going from 100 to 200 with offset -10 takes it from 90 to
    // 190.
    if (MovedFromOutside()) anchored_ = t.localPosition() - reference;
    written_ = reference + anchored_;
    hasWritten_ = true;
    t.SetLocalPosition(written_);
    const glm::vec2 size = SizeIn(parent);
    return {-pivot_ * size, size};
}

const RectTransform::Parts& RectTransform::parts() {
    Parts& p = parts_;
    const auto& components = gameObject().components();
    bool same = p.components.size() == components.size();
    // Recorded addresses are compared but not followed, since the component may be gone.
    for (size_t i = 0; same && i < components.size(); ++i) same = p.components[i] == components[i].get();
    // A cached part that was destroyed means the list changed under the same addresses.
    same = same && (!p.hasGraphic || p.graphic) && (!p.hasCanvas || p.canvas) && (!p.hasMask || p.mask);
    for (size_t i = 0; same && i < p.groups.size(); ++i) same = static_cast<bool>(p.groups[i]);
    if (same) return p;
    p = Parts{};
    for (const auto& c : components) {
        Component* component = c.get();
        p.components.push_back(component);
        // Dead components are recorded so the address check matches, but not picked: a dead pick
        // would fail the check and force a rebuild on each call.
        if (!component->IsAlive()) continue;
        if (!p.hasGraphic) {
            if (auto* g = dynamic_cast<Graphic*>(component)) {
                p.graphic = g;
                p.hasGraphic = true;
                continue;
            }
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            p.groups.emplace_back(group);
        } else if (auto* canvas = dynamic_cast<Canvas*>(component); canvas && !p.hasCanvas) {
            p.canvas = canvas;
            p.hasCanvas = true;
        } else if (auto* mask = dynamic_cast<RectMask*>(component); mask && !p.hasMask) {
            p.mask = mask;
            p.hasMask = true;
        }
    }
    // The child list is found again with the components.
    parts_.children.clear();
    parts_.childRects.clear();
    return p;
}

const std::vector<Ref<RectTransform>>& RectTransform::childRects() {
    Parts& p = parts_;
    const auto& kids = transform().children();
    bool same = p.children.size() == kids.size();
    // childRects runs parallel to children, with an empty entry for a child without a rectangle.
    // Only those children need a fresh component lookup, to notice one being added.
    for (size_t i = 0; same && i < kids.size(); ++i) {
        same = p.children[i] == kids[i];
        // A rectangle destroyed, or one added to a child that had none.
        if (same) same = p.childRects[i] ? true : kids[i]->gameObject().GetComponent<RectTransform>() == nullptr;
    }
    if (same) return p.childRects;
    p.children.assign(kids.begin(), kids.end());
    p.childRects.clear();
    for (const Transform* kid : kids) p.childRects.emplace_back(kid->gameObject().GetComponent<RectTransform>());
    return p.childRects;
}

}  // namespace np
