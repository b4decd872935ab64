/*
 * Samples the reported pointer state once per frame into edges and a touch phase, and maps each
 * engine to its input.
 */
#include "platform/input/pointer_input.h"

#include <map>

namespace np {

namespace {
std::map<const Engine*, PointerInput*>& Registry() {
    static std::map<const Engine*, PointerInput*> registry;
    return registry;
}
}  // namespace

PointerInput::PointerInput(Engine& engine) : engine_(engine) {
    Registry()[&engine] = this;
    engine.AddSystem(*this);
}

PointerInput::~PointerInput() {
    engine_.RemoveSystem(*this);
    auto& registry = Registry();
    auto it = registry.find(&engine_);
    // A newer input for the same engine takes over the slot, so an older one must leave it alone.
    if (it != registry.end() && it->second == this) registry.erase(it);
}

PointerInput* PointerInput::Of(const Engine& engine) {
    auto& registry = Registry();
    auto it = registry.find(&engine);
    return it == registry.end() ? nullptr : it->second;
}

void PointerInput::OnFrameStart() {
    lastPosition_ = position_;
    position_ = rawPosition_;
    // Edges compare against the previous frame, so pressedLastFrame_ changes only after both; a
    // press and release between two frames goes unseen.
    down_ = rawPressed_ && !pressedLastFrame_;
    up_ = !rawPressed_ && pressedLastFrame_;
    held_ = rawPressed_;
    pressedLastFrame_ = rawPressed_;
    if (down_) {
        phase_ = TouchPhase::Began;
    } else if (up_) {
        phase_ = TouchPhase::Ended;
    } else if (held_) {
        phase_ = position_ != lastPosition_ ? TouchPhase::Moved : TouchPhase::Stationary;
    } else {
        phase_ = TouchPhase::None;
    }
}

}  // namespace np
