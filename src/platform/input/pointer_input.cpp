/*
 * Turns queued pointer reports into one steady state per frame. The Report calls append to
 * pending_; OnFrameStart takes reports from the front until a press, a release or an empty queue
 * stops it, then derives the touch phase from the flags. Construction enters the object in the
 * engine's systems and in a map keyed by engine address, and destruction undoes both, so the
 * engine must outlive it.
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
    // A later PointerInput for the same engine takes over the slot, so an older one must not erase
    // it.
    if (it != registry.end() && it->second == this) registry.erase(it);
}

PointerInput* PointerInput::Of(const Engine& engine) {
    auto& registry = Registry();
    auto it = registry.find(&engine);
    return it == registry.end() ? nullptr : it->second;
}

void PointerInput::ReportPosition(glm::vec2 pixels) {
    if (pixels == reportedPosition_) return;  // not a move
    reportedPosition_ = pixels;
    // Moves in a row before the next press or release: only the last one is ever seen.
    if (!pending_.empty() && pending_.back().kind == ReportKind::Move) {
        pending_.back().position = pixels;
    } else {
        pending_.push_back({ReportKind::Move, pixels});
    }
}

void PointerInput::ReportPressed(bool pressed) {
    if (pressed == reportedPressed_) return;
    reportedPressed_ = pressed;
    // Stores the position now, so moves reported later cannot shift where the press or release
    // happened.
    pending_.push_back({pressed ? ReportKind::Press : ReportKind::Release, reportedPosition_});
}

void PointerInput::OnFrameStart() {
    lastPosition_ = position_;
    down_ = false;
    up_ = false;
    bool draggedThisFrame = false;
    while (!pending_.empty()) {
        const Report report = pending_.front();
        // A drag and the release that ends it are two frames: the held finger is seen where
        // it went before it lifts.
        if (report.kind == ReportKind::Release && draggedThisFrame) break;
        pending_.pop_front();
        position_ = report.position;
        // Held at (10, 10), a move to (50, 10) and a release give Moved at (50, 10) this frame and
        // Ended in the next.
        if (report.kind == ReportKind::Move) draggedThisFrame = held_ && report.position != lastPosition_;
        if (report.kind == ReportKind::Press) {
            down_ = true;
            held_ = true;
            break;
        }
        if (report.kind == ReportKind::Release) {
            up_ = true;
            held_ = false;
            break;
        }
    }
    position_ = engine_.viewport().Clamp(position_);
    // down_ and up_ are never both set, because either one ends the loop above.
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
