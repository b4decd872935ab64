#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_tree.h"

namespace np {

class DrawList2D;
class PointerInput;
class RectTransform;

// The interface layer of one engine: lays out every canvas, turns the primary pointer into
// presses, releases and clicks on the topmost element that takes touches, answers "is the
// pointer over the interface", and fills the 2D draw list after the 3D pass.
//
// Make it after the engine's PointerInput (systems run in the order they were made, and the
// interface reads the pointer the input has just updated); destroy it before the engine.
// Game code finds it with UiSystem::Of(engine).
//
// Every frame, at the start (after input): lay out, hit-test the pointer, send the pointer
// events. After Update, the timed sequences and the tweens, it lays out again (so panels
// shown during the frame appear) and fills its draw list, which the renderer draws over the
// 3D picture (Renderer::AddOverlay(ui.drawList()) once). A loop that wants changes made in
// LateUpdate too switches the automatic fill off and calls UpdateDrawList before rendering.
class UiSystem : public FrameSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Find(const Engine& engine);
    // As Find, but throws std::logic_error when the engine has none.
    static UiSystem& Of(Engine& engine);

    // --- The pointer ------------------------------------------------------------------------
    // The game's "is the pointer over an interface element" test: the default pointer, or
    // pointer 0, or the first touch when it has just begun, is over an element that takes
    // touches (as hit-tested at the start of this frame).
    bool IsPointerOverUi() const;
    // For one pointer: -1 is the default pointer (mouse), 0 the first finger (only while a
    // touch exists); other ids are never over the interface.
    bool IsPointerOverUi(int pointerId) const;
    // False when the engine has no interface system.
    static bool IsPointerOverUiOf(const Engine& engine);
    // The element that took the touch at the start of this frame, or null.
    GameObject* hoveredElement() const { return hovered_.get(); }
    // The topmost element that takes touches at a screen point, from a fresh layout.
    GameObject* RaycastAt(glm::vec2 screen);

    // --- Elements by name (scripts) ---------------------------------------------------------
    // The first element of that name, in drawing order, that is active and visible: under a
    // switched-on canvas, not fully transparent, with a size, its centre on the screen.
    RectTransform* FindElement(const std::string& name);
    // Presses and releases the primary pointer at the centre of the named element, as a
    // player would: down now (or after the clicks queued before it), up one frame later; the
    // click lands on the frame after that. False with the reason in *error when the element
    // does not exist, is hidden, is covered by another element or takes no touches.
    bool QueueClick(const std::string& name, std::string* error);
    bool clickPending() const { return clickState_ != ClickState::Idle || !clickQueue_.empty(); }

    // --- Drawing --------------------------------------------------------------------------
    // The interface quads of this frame, screen pixels, in drawing order.
    const DrawList2D& drawList() const { return *drawList_; }
    // Lays out and refills drawList().
    void UpdateDrawList();
    // Whether drawList() is refilled after the tweens of every frame (on by default).
    void SetAutoDrawList(bool on) { autoDrawList_ = on; }
    // Appends this frame's interface quads in drawing order (screen pixels).
    void BuildDrawList(DrawList2D& out);
    int lastQuadCount() const { return lastQuads_; }

    // The laid-out elements of the last layout (tests and tools). A lookup by name lays out
    // only the elements it looks at, so call Refresh first for the whole picture.
    const UiTree& tree() const { return tree_; }
    // Lays out every element now (finding them again first if the hierarchy changed).
    void Refresh();

    void OnFrameStart() override;
    void OnAfterUpdate() override;
    void OnEndOfFrame() override;

private:
    enum class ClickState { Idle, PressReported, PressSeen, ReleaseReported };

    PointerInput* pointer() const;
    GameObject* TopHit(glm::vec2 screen) const;
    void ProcessPointer();
    void UpdateHover(GameObject* hit, const PointerEventData& event);
    const UiNode* FindNode(const std::string& name, std::string* why);
    bool CheckClickable(const std::string& name, glm::vec2* centre, std::string* error);
    void StartNextQueuedClick();

    Engine& engine_;
    UiTree tree_;
    UiMesh mesh_;
    std::unique_ptr<DrawList2D> drawList_;
    bool autoDrawList_ = true;
    int lastQuads_ = 0;

    // Pointer state across frames.
    Ref<GameObject> hovered_;
    std::vector<Ref<GameObject>> entered_;
    Ref<GameObject> pressTarget_;
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    bool overUi_ = false;

    // Clicks asked for by name.
    ClickState clickState_ = ClickState::Idle;
    std::deque<std::string> clickQueue_;
};

}  // namespace np
