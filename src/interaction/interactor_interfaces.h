#pragma once

#include <glm/glm.hpp>

namespace Interaction {

// What the finger can do to a world object. The interactors talk to objects only through
// these; a component implements the ones that make sense for it.
class IPickable {
public:
    virtual ~IPickable() = default;
    virtual bool IsPicked() const = 0;
    virtual void SetIsPicked(bool picked) = 0;
    virtual void PickUp() = 0;
    virtual bool IsMoving() const = 0;
    virtual void SetIsMoving(bool moving) = 0;
};

class IDraggable {
public:
    virtual ~IDraggable() = default;
    // point: where the drag ray hit the drag surface, in world space.
    virtual void DragIt(glm::vec3 point) = 0;
    virtual void SnapIt(glm::vec3 point) = 0;
};

class IDroppable {
public:
    virtual ~IDroppable() = default;
    virtual void DropIt(glm::vec3 point) = 0;
};

class IClickable {
public:
    virtual ~IClickable() = default;
    virtual void Clicked() = 0;
};

}  // namespace Interaction
