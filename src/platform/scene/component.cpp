/*
 * Gives a component its link to the object that owns it and to the engine's scheduler. Operations
 * are stored by name and can be called at once or handed to the scheduler for later, with this
 * component passed along so that its calls and routines can be cancelled together.
 */
#include "platform/scene/component.h"

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace np {

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value || destroyed_) return;
    // The new value is stored before the owner refreshes, so isActiveAndEnabled already answers
    // with it during that refresh. Setting the same value again returns above and triggers
    // nothing.
    enabled_ = value;
    engine().NoteHierarchyChange();
    owner_->RefreshActivation();
}

bool Component::CallOperation(const std::string& name) {
    auto it = operations_.find(name);
    if (it == operations_.end()) {
        Log::Warning("no operation \"" + name + "\" on object \"" + owner_->name() + "\"");
        return false;
    }
    // Copy: the operation may register operations and so move the stored function.
    auto op = it->second;
    op();
    return true;
}

void Component::Invoke(const std::string& operation, float delaySeconds) {
    engine().scheduler().InvokeOperation(*this, operation, delaySeconds);
}

void Component::InvokeRepeating(const std::string& operation, float firstDelay, float period) {
    engine().scheduler().InvokeOperation(*this, operation, firstDelay, period);
}

void Component::CancelInvoke() { engine().scheduler().CancelInvoke(this); }

void Component::CancelInvoke(const std::string& operation) { engine().scheduler().CancelInvoke(this, operation); }

bool Component::IsInvoking(const std::string& operation) const {
    return engine().scheduler().IsInvoking(this, operation);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the owner's activity counts here, so a disabled component on an active object can still
    // start a routine. A result of 0 means none was started.
    if (!owner_->activeInHierarchy()) {
        Log::Warning("timed sequence not started: object \"" + owner_->name() + "\" is inactive");
        return 0;
    }
    return engine().scheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { engine().scheduler().Stop(handle); }

void Component::StopAllRoutines() { engine().scheduler().StopAllOwnedBy(this); }

}  // namespace np
