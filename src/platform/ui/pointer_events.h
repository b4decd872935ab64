#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ref.h"

namespace np {

class GameObject;

// What an interface element learns about the primary pointer when it is pressed, released,
// clicked, entered, left or dragged. Positions are screen pixels, origin bottom left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};                // movement since the last frame
    Ref<GameObject> pointerCurrentRaycast;  // the topmost element under the pointer
    Ref<GameObject> pointerPress;           // the object that took the press
};

// Components take part in pointer events by implementing any of these. An event goes to the
// nearest object, from the element under the pointer up through its parents, that has a
// component implementing it; every enabled component of that object that implements it is
// called, in component order.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and a release over the same click handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

// Every frame the pointer moves while held, sent to the drag handler found at the press.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

}  // namespace np
