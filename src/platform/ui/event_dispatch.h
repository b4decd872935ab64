#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace np::UiEvents {

// Whether the object has an enabled component implementing the handler interface H.
template <class H>
bool Handles(const GameObject& object) {
    for (H* h : object.GetComponents<H>()) {
        if (const auto* c = dynamic_cast<const Component*>(h); c && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The nearest object, from `from` up through its parents, that handles H; null when none.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        if (Handles<H>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls `fn` on every enabled component of the object that implements H, in component
// order; a handler that switches off a later one stops it from being called.
template <class H, class Fn>
bool Execute(GameObject* target, Fn&& fn) {
    if (!target || !target->IsAlive()) return false;
    bool any = false;
    for (H* h : target->GetComponents<H>()) {
        const auto* c = dynamic_cast<const Component*>(h);
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*h);
        any = true;
    }
    return any;
}

// FindHandler then Execute: the object that took the event, or null.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* from, Fn&& fn) {
    GameObject* target = FindHandler<H>(from);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace np::UiEvents
