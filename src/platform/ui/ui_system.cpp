/*
 * Lays out the element tree at the start of a frame, hit-tests the pointer against it and sends
 * the resulting events to handlers found from the hit object or remembered from the press. After
 * Update, unless the automatic fill is off, it lays out again and turns the graphics into
 * screen-space quads for the draw list. Clicks asked for by name are fed to PointerInput as a
 * position and a press, so they take the same path as a player's touch, spread over several frames
 * by clickState_.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/input/pointer_input.h"
#include "platform/log/log.h"
#include "platform/render/draw_list_2d.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace np {

namespace {

struct Registration {
    const Engine* engine;
    UiSystem* system;
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

bool Related(const GameObject& a, const GameObject& b) {
    return a.transform().IsChildOf(b.transform()) || b.transform().IsChildOf(a.transform());
}

std::string Pixels(glm::vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), drawList_(std::make_unique<DrawList2D>()) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.engine == &engine; });
    if (it != registry.end()) {
        Log::Warning("a second UiSystem was made for one engine; the newer one now serves UiSystem::Of");
        it->system = this;
    } else {
        registry.push_back({&engine, this});
    }
    if (!PointerInput::Of(engine)) {
        Log::Warning("UiSystem made before the engine's PointerInput: make the input first, or the interface reads "
                     "the pointer one frame late");
    }
    engine_.AddSystem(*this);
}

UiSystem::~UiSystem() {
    engine_.RemoveSystem(*this);
    auto& registry = Registry();
    // Matched by system and not by engine: when a newer system has taken over the engine's row,
    // destroying the older one finds nothing to remove and the newer stays reachable.
    registry.erase(std::remove_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.system == this; }),
                   registry.end());
}

UiSystem* UiSystem::Find(const Engine& engine) {
    for (const Registration& r : Registry()) {
        if (r.engine == &engine) return r.system;
    }
    return nullptr;
}

UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* found = Find(engine)) return *found;
    throw std::logic_error("no UiSystem exists for this engine: make an np::UiSystem(engine) at start-up, after the "
                           "PointerInput");
}

PointerInput* UiSystem::pointer() const { return PointerInput::Of(engine_); }

void UiSystem::Refresh() { tree_.Build(engine_); }

// --- Hit testing -----------------------------------------------------------------------------

GameObject* UiSystem::TopHit(glm::vec2 screen) const {
    // Nodes are in drawing order, so walking from the back meets the topmost element first. The
    // opacity of a group is not looked at here: an element under a fully transparent group can
    // still take the touch.
    const auto& nodes = tree_.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UiNode& n = *it;
        if (!n.graphic || !n.graphic->raycastTarget || !n.graphic->isActiveAndEnabled()) continue;
        if (!n.group.blocksRaycasts) continue;
        if (n.clipped && !n.clip.Contains(screen)) continue;
        const glm::vec2 local = n.ToLocal(screen);
        // The rectangle is the first test; HitTest then has the last word on the shape. An element
        // squashed to zero area gives an infinite local point, which no finite rectangle contains.
        if (!n.localRect.Contains(local) || !n.graphic->HitTest(local, n.localRect)) continue;
        return &n.rect->gameObject();
    }
    return nullptr;
}

GameObject* UiSystem::RaycastAt(glm::vec2 screen) {
    Refresh();
    return TopHit(screen);
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    if (pointerId == -1) return overUi_;
    if (pointerId == 0) {
        const PointerInput* p = pointer();
        return overUi_ && p && p->touchCount() > 0;
    }
    return false;
}

bool UiSystem::IsPointerOverUi() const {
    if (IsPointerOverUi(-1) || IsPointerOverUi(0)) return true;
    const PointerInput* p = pointer();
    // The finger of a touch that has just begun.
    return p && p->touchCount() > 0 && p->firstTouchPhase() == PointerInput::TouchPhase::Began && overUi_;
}

bool UiSystem::IsPointerOverUiOf(const Engine& engine) {
    const UiSystem* ui = Find(engine);
    return ui && ui->IsPointerOverUi();
}

// --- Pointer events --------------------------------------------------------------------------

void UiSystem::OnFrameStart() {
    // The order matters: the events need a fresh layout, and a press reported earlier has to pass
    // through ProcessPointer before clickState_ moves on. A queued click runs so: press reported
    // in frame 1, seen at the start of frame 2, release reported at the end of frame 2, up and
    // click sent at the start of frame 3, where the next queued click begins.
    Refresh();
    ProcessPointer();
    if (clickState_ == ClickState::PressReported) {
        clickState_ = ClickState::PressSeen;
    } else if (clickState_ == ClickState::ReleaseReported) {
        clickState_ = ClickState::Idle;
        StartNextQueuedClick();
    }
}

void UiSystem::OnEndOfFrame() {
    if (clickState_ == ClickState::PressSeen) {
        // Released only after the whole frame that saw the press, so the game's own code in that
        // frame finds the pointer held.
        if (PointerInput* p = pointer()) p->ReportPressed(false);
        clickState_ = ClickState::ReleaseReported;
    }
}

void UiSystem::UpdateHover(GameObject* hit, const PointerEventData& event) {
    // The objects under the pointer now: the hit and its parents.
    std::vector<GameObject*> chain;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
    auto inChain = [&](const GameObject* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    // Worked on as a copy; entered_ is replaced only once the events are out. Exits go first, then
    // enters from the hit object upwards. Moving between two children of one panel sends the panel
    // neither, as it is in both chains.
    const std::vector<Ref<GameObject>> before = entered_;
    for (const Ref<GameObject>& old : before) {
        // An object destroyed since the last frame gives null and gets no exit.
        if (GameObject* o = old.get(); o && !inChain(o)) {
            UiEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
        }
    }
    std::vector<Ref<GameObject>> now;
    for (GameObject* o : chain) {
        const bool was = std::any_of(before.begin(), before.end(), [&](const Ref<GameObject>& r) { return r.get() == o; });
        if (!was) UiEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(event); });
        now.emplace_back(o);
    }
    entered_ = std::move(now);
}

void UiSystem::ProcessPointer() {
    PointerInput* p = pointer();
    if (!p) {
        overUi_ = false;
        return;
    }
    const glm::vec2 position = p->mousePosition();
    // The hit is settled once, before any handler runs, so every event of this frame carries the
    // same pointerCurrentRaycast even if a handler changes the layout.
    GameObject* hit = TopHit(position);
    hovered_ = hit;
    overUi_ = hit != nullptr;

    PointerEventData event;
    event.position = position;
    event.delta = position - lastPosition_;
    event.pressPosition = pressPosition_;
    event.pointerCurrentRaycast = hit;
    event.pointerPress = pressTarget_.get();
    lastPosition_ = position;

    UpdateHover(hit, event);

    if (p->GetMouseButtonDown()) {
        pressPosition_ = position;
        event.pressPosition = position;
        GameObject* pressed = UiEvents::ExecuteHierarchy<IPointerDownHandler>(
            hit, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
        GameObject* click = UiEvents::FindHandler<IPointerClickHandler>(hit);
        // The press target is the object that handled the down event or, failing that, the one
        // that would take the click; it is sent the up event later. Drag and click targets are
        // fixed here as well, so a drag goes on after the pointer leaves the element.
        pressTarget_ = pressed ? pressed : click;
        clickTarget_ = click;
        dragTarget_ = UiEvents::FindHandler<IDragHandler>(hit);
    } else if (p->GetMouseButton()) {
        if (event.delta != glm::vec2(0.0f)) {
            if (GameObject* drag = dragTarget_.get()) {
                event.pointerPress = pressTarget_.get();
                UiEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(event); });
            }
        }
    } else if (p->GetMouseButtonUp()) {
        event.pointerPress = pressTarget_.get();
        // The up event goes to the object pressed, wherever the pointer is now. Pressing button A
        // and letting go over button B gives A its up event and neither a click.
        UiEvents::Execute<IPointerUpHandler>(pressTarget_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        // A click needs the release over the very handler that was pressed.
        GameObject* releasedOn = UiEvents::FindHandler<IPointerClickHandler>(hit);
        if (GameObject* click = clickTarget_.get(); click && click == releasedOn) {
            UiEvents::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
        }
        pressTarget_ = nullptr;
        clickTarget_ = nullptr;
        dragTarget_ = nullptr;
    }
}

// --- Elements by name ------------------------------------------------------------------------

const UiNode* UiSystem::FindNode(const std::string& name, std::string* why) {
    // Only the elements of that name and the elements above them need a fresh layout.
    tree_.Update(engine_);
    const glm::vec2 screen(engine_.viewport().size());
    const UiRect screenRect{{0.0f, 0.0f}, screen};
    const UiNode* hidden = nullptr;
    std::string reason;
    // Candidates come in drawing order. The first visible one wins; if none is, the reason given
    // is that of the first candidate, even when later ones fail for other reasons.
    for (const uint32_t index : tree_.Named(name)) {
        tree_.LayoutPath(index);
        const UiNode& n = tree_.nodes()[index];
        std::string problem;
        if (n.group.alpha <= 0.0f) {
            problem = "is fully transparent (an opacity group above it has alpha 0)";
        } else if (n.localRect.empty()) {
            problem = "has no size";
        } else if (!screenRect.Contains(n.Center())) {
            problem = "is off the screen (its centre is at " + Pixels(n.Center()) + ")";
        }
        // Points into the tree's node list, so it lasts only until the tree finds its elements
        // again.
        if (problem.empty()) return &n;
        if (!hidden) {
            hidden = &n;
            reason = problem;
        }
    }
    if (!why) return nullptr;
    if (hidden) {
        *why = "interface element \"" + name + "\" " + reason;
        return nullptr;
    }
    // Not laid out at all: say why, looking through inactive objects too.
    for (Canvas* canvas : Canvas::AllOf(engine_)) {
        for (RectTransform* rt : canvas->gameObject().GetComponentsInChildren<RectTransform>(true)) {
            if (rt->gameObject().name() != name) continue;
            if (!rt->gameObject().activeInHierarchy()) {
                *why = "interface element \"" + name + "\" is hidden (it or a parent is switched off)";
            } else {
                *why = "interface element \"" + name + "\" is hidden (its canvas is switched off)";
            }
            return nullptr;
        }
    }
    *why = "no interface element named \"" + name + "\"";
    return nullptr;
}

RectTransform* UiSystem::FindElement(const std::string& name) {
    const UiNode* node = FindNode(name, nullptr);
    return node ? node->rect : nullptr;
}

bool UiSystem::CheckClickable(const std::string& name, glm::vec2* centre, std::string* error) {
    // Whether another element covers it is a question for the whole layout.
    Refresh();
    std::string why;
    const UiNode* node = FindNode(name, &why);
    if (!node) {
        *error = why;
        return false;
    }
    *centre = node->Center();
    GameObject& element = node->rect->gameObject();
    GameObject* top = TopHit(*centre);
    if (!top) {
        *error = "interface element \"" + name + "\" takes no touches at its centre " + Pixels(*centre) +
                 " (nothing there receives touches)";
        return false;
    }
    // A hit on a parent or child of the element does not count as covered: the label inside a
    // button may be what is hit, and that still stands for the button.
    if (!Related(*top, element)) {
        *error = "interface element \"" + name + "\" is covered by \"" + top->name() + "\" at its centre " +
                 Pixels(*centre);
        return false;
    }
    return true;
}

bool UiSystem::QueueClick(const std::string& name, std::string* error) {
    std::string why;
    // While a queued click is pending, the held pointer may be its own press, so further clicks
    // are accepted and wait in line.
    if (!pointer()) {
        why = "no pointer input exists to press \"" + name + "\" with";
    } else if (!clickPending() && pointer()->GetMouseButton()) {
        why = "cannot press \"" + name + "\" while the pointer is held down (release it first)";
    } else if (glm::vec2 centre; CheckClickable(name, &centre, &why)) {
        clickQueue_.push_back(name);
        // With another click under way the name only waits; OnFrameStart starts it once the
        // earlier release has gone through.
        if (clickState_ == ClickState::Idle && clickQueue_.size() == 1) StartNextQueuedClick();
        return true;
    }
    if (error) *error = why;
    return false;
}

void UiSystem::StartNextQueuedClick() {
    while (!clickQueue_.empty()) {
        const std::string name = clickQueue_.front();
        // The name was copied first, since this destroys the string in the queue.
        clickQueue_.pop_front();
        glm::vec2 centre;
        std::string why;
        if (!CheckClickable(name, &centre, &why)) {
            // It was clickable when asked for; the clicks before it changed the screen.
            Log::Error("queued click not made: " + why);
            continue;
        }
        PointerInput& p = *pointer();
        // The position goes in before the press, so the press is at the element's centre. Neither
        // is an event yet: ProcessPointer picks them up when it next runs.
        p.ReportPosition(centre);
        p.ReportPressed(true);
        clickState_ = ClickState::PressReported;
        return;
    }
}

// --- Drawing ---------------------------------------------------------------------------------

void UiSystem::OnAfterUpdate() {
    if (autoDrawList_) UpdateDrawList();
}

void UiSystem::UpdateDrawList() {
    drawList_->Clear();
    BuildDrawList(*drawList_);
}

void UiSystem::BuildDrawList(DrawList2D& out) {
    Refresh();
    const glm::vec2 screen(engine_.viewport().size());
    const UiRect screenRect{{0.0f, 0.0f}, screen};
    int added = 0;
    for (const UiNode& n : tree_.nodes()) {
        if (!n.graphic || n.group.alpha <= 0.0f) continue;
        mesh_.Clear();
        n.graphic->Populate(mesh_, {n.localRect, n.pixelsPerUnit});
        // Glyphs stay on whole pixels when the element is neither rotated nor sheared.
        const bool axisAligned = n.world[0][1] == 0.0f && n.world[1][0] == 0.0f;
        // The matrix is applied by hand with its x and y parts only, since local points have z =
        // 0. With scale 2 and translation (100, 50), corner (10, 5) lands on (120, 60).
        const float w00 = n.world[0][0], w01 = n.world[0][1], w10 = n.world[1][0], w11 = n.world[1][1];
        const float w30 = n.world[3][0], w31 = n.world[3][1];
        for (UiQuad& q : mesh_.quads) {
            Quad2D quad;
            glm::vec2 lo(1e30f);
            glm::vec2 hi(-1e30f);
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 c = q.corners[i];
                quad.corners[i] = {w00 * c.x + w10 * c.y + w30, w01 * c.x + w11 * c.y + w31};
                lo = glm::min(lo, quad.corners[i]);
                hi = glm::max(hi, quad.corners[i]);
            }
            if (q.alphaTexture && axisAligned) {
                // One shift for all four corners keeps the glyph's size: bottom left (10.3, 20.6)
                // rounds to (10, 21), so each corner moves by (-0.3, 0.4).
                const glm::vec2 snap = glm::round(quad.corners[0]) - quad.corners[0];
                for (glm::vec2& c : quad.corners) c += snap;
            }
            const UiRect bounds = UiRect::FromMinMax(lo, hi);
            // Overlaps is strict, so a quad that only touches the edge of the screen or of the
            // clip is dropped.
            if (!bounds.Overlaps(screenRect)) continue;
            if (n.clipped && !bounds.Overlaps(n.clip)) continue;
            quad.color = q.color;
            // Opacities multiply: a quad at 0.5 under a group at 0.5 is drawn at 0.25.
            quad.color.a *= n.group.alpha;
            if (quad.color.a <= 0.0f) continue;
            quad.uvMin = q.uvMin;
            quad.uvMax = q.uvMax;
            quad.texture = std::move(q.texture);  // the mesh is refilled for the next element
            quad.alphaTexture = q.alphaTexture;
            if (n.clipped) quad.clip = {n.clip.min.x, n.clip.min.y, n.clip.size.x, n.clip.size.y};
            out.Add(quad);
            ++added;
        }
    }
    lastQuads_ = added;
}

}  // namespace np
