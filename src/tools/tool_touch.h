#pragma once

namespace np {
class GameObject;
class PointerInput;
}  // namespace np

// The finger as a tool sees it. A tool works the nails only with a touch that began while it
// was interactable: while the level controller flies it in (or away) it takes nothing, and a
// finger already down when it arrives (a press during the camera's move, a finger still held
// from the treatment before) is not its touch until it is lifted and put down again. A tool
// without a draggable entity counts as always interactable.
class ToolTouch {
public:
    // Reads the pointer for this frame; call once per frame before asking.
    void Update(const np::GameObject& tool, const np::PointerInput* pointer);

    bool interactable() const { return interactable_; }
    // The tool's own touch is down.
    bool held() const { return owned_; }
    // Its touch began or ended this frame.
    bool pressedNow() const { return pressedNow_; }
    bool releasedNow() const { return releasedNow_; }

private:
    bool interactable_ = false;
    bool owned_ = false;
    bool pressedNow_ = false;
    bool releasedNow_ = false;
};

// True unless the object carries a draggable entity that is not interactable.
bool ToolIsInteractable(const np::GameObject& tool);
