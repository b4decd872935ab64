/*
 * Keeps two lists, suspended coroutines and delayed calls, and advances both from the engine's
 * frame. Start takes over a coroutine and runs it to its first wait; Resume then records when that
 * wait was asked for and, for timed waits, when it ends. Tick later resumes the sequences whose
 * wait is over and then fires the calls that are due, while RunEndOfFrame handles the end-of-frame
 * waits. Sequences and calls may start or stop others while a pass runs, so stopping only marks
 * entries dead, and Compact erases them after the pass.
 */
#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace np {

Scheduler::~Scheduler() { Clear(); }

// Returns 0 for an empty routine, an id no entry gets because nextId_ starts at 1. The id is
// returned even if the sequence already finished or failed in its first run; IsRunning then
// reports false.
RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->handle = routine.Release();
    entry->owner = Ref<Component>(owner);
    entry->owned = owner != nullptr;
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    const RoutineHandle id = ref.id;
    // The vector may grow while the sequence runs, so resume through a stable pointer.
    Resume(ref);
    return id;
}

// Runs the sequence to its next suspension, then decides its fate. The promise can still be read
// after the body ends because final_suspend keeps the coroutine frame alive until Kill destroys
// it.
void Scheduler::Resume(RoutineEntry& entry) {
    entry.running = true;
    // Counts nested resumes, since a sequence may start another from its own body. Compact erases
    // nothing until this is back to 0.
    ++depth_;
    entry.handle.resume();
    --depth_;
    entry.running = false;
    auto& promise = entry.handle.promise();
    // The error is logged here and goes no further, so one failing sequence does not keep the
    // others from running in the same Tick.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("timed sequence stopped by an error: ") + e.what());
        } catch (...) {
            Log::Error("timed sequence stopped by an unknown error");
        }
        promise.error = nullptr;
        Kill(entry);
        return;
    }
    // The sequence may have been stopped from inside its own body; Kill could then only mark it,
    // and the frame is destroyed here.
    if (entry.dead || entry.handle.done()) {
        Kill(entry);
        return;
    }
    // A wait asked for between frames counts from the frame before, so that the coming frame
    // is already a later one.
    entry.requestFrame = frameOpen_ ? time_.frameCount : time_.frameCount - 1;
    const RoutineWait& wait = promise.wait;
    // With time at 3.0 and a wait of 1.5 the target is 4.5. While the time scale is 0, time stands
    // still and the target is not reached.
    if (wait.kind == RoutineWait::Kind::GameSeconds) entry.target = time_.time + wait.seconds;
    if (wait.kind == RoutineWait::Kind::RealSeconds) entry.target = time_.unscaledTime + wait.seconds;
}

void Scheduler::Kill(RoutineEntry& entry) {
    entry.dead = true;
    if (entry.running) return;  // destroyed once it has suspended again
    // The handle does not own the frame, so it must be destroyed by hand, and cleared so that a
    // second Kill does nothing.
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

// The owned flag tells a sequence that never had an owner from one whose owner is gone, as both
// give a null pointer. A deactivated owner ends the sequence rather than pausing it.
bool Scheduler::OwnerGone(const RoutineEntry& entry) const {
    if (!entry.owned) return false;
    Component* owner = entry.owner.get();
    return owner == nullptr || !owner->gameObject().activeInHierarchy();
}

void Scheduler::Stop(RoutineHandle handle) {
    for (auto& entry : routines_) {
        if (entry->id == handle && !entry->dead) Kill(*entry);
    }
}

void Scheduler::StopAllOwnedBy(const Component* owner) {
    for (auto& entry : routines_) {
        if (!entry->dead && entry->owned && entry->owner.get() == owner) Kill(*entry);
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& e) { return e->id == handle && !e->dead; });
}

size_t Scheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->dead; }));
}

void Scheduler::InvokeOperation(Component& owner, const std::string& operation, double delay, double period) {
    auto entry = std::make_unique<CallEntry>();
    entry->owner = Ref<Component>(&owner);
    entry->owned = true;
    entry->name = operation;
    entry->byOperation = true;
    // A negative delay counts as 0, which makes the call due at the next Tick.
    entry->due = time_.time + std::max(0.0, delay);
    entry->period = period;
    calls_.push_back(std::move(entry));
}

void Scheduler::Call(double delay, std::function<void()> fn, Component* owner, const std::string& name,
                     bool realTime) {
    auto entry = std::make_unique<CallEntry>();
    entry->owner = Ref<Component>(owner);
    entry->owned = owner != nullptr;
    entry->name = name;
    entry->fn = std::move(fn);
    entry->realTime = realTime;
    entry->due = (realTime ? time_.unscaledTime : time_.time) + std::max(0.0, delay);
    calls_.push_back(std::move(entry));
}

// Only marks the calls, because it may run from a call that Tick is firing while it walks the list
// by index. Calls made without an owner are not matched, even by a null argument.
void Scheduler::CancelInvoke(const Component* owner) {
    for (auto& call : calls_) {
        if (call->owned && call->owner.get() == owner) call->dead = true;
    }
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& name) {
    for (auto& call : calls_) {
        if (call->owned && call->owner.get() == owner && call->name == name) call->dead = true;
    }
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
        return !c->dead && c->owned && c->owner.get() == owner && c->name == name;
    });
}

void Scheduler::Tick() {
    // The count is taken before the loop, so sequences started during this pass are first looked
    // at in a later Tick.
    const size_t routineCount = routines_.size();
    for (size_t i = 0; i < routineCount; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.dead) continue;
        if (OwnerGone(entry)) {
            Kill(entry);
            continue;
        }
        // If the wait was asked for in an open frame with frameCount 10, requestFrame is 10 and
        // the sequence is passed over until the count reads 11.
        if (time_.frameCount <= entry.requestFrame) continue;
        const RoutineWait& wait = entry.handle.promise().wait;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::GameSeconds: ready = time_.time >= entry.target; break;
            case RoutineWait::Kind::RealSeconds: ready = time_.unscaledTime >= entry.target; break;
            // A missing condition counts as met, so the sequence goes on instead of waiting
            // forever.
            case RoutineWait::Kind::Until: ready = !wait.condition || wait.condition(); break;
            case RoutineWait::Kind::EndOfFrame: break;
        }
        if (ready) Resume(entry);
    }

    const size_t callCount = calls_.size();
    for (size_t i = 0; i < callCount; ++i) {
        CallEntry& call = *calls_[i];
        if (call.dead) continue;
        // Unlike OwnerGone, this does not look at whether the owner's object is active.
        if (call.owned && !call.owner) {
            call.dead = true;
            continue;
        }
        const double now = call.realTime ? time_.unscaledTime : time_.time;
        if (now < call.due) continue;
        // The next due time, or the end of a one-shot call, is settled before the call runs, so
        // the callee can cancel its own repeats. With due 10.0 and period 0.5, firing at 10.2
        // gives 10.5; firing at 11.2 gives 11.7, and the missed repeats are dropped.
        if (call.period > 0.0) {
            call.due += call.period;
            if (call.due <= now) call.due = now + call.period;  // never fire twice in one frame
        } else {
            call.dead = true;
        }
        if (call.byOperation) {
            call.owner->CallOperation(call.name);
        } else if (call.fn) {
            // Copy: the call may schedule more calls, which can move the function.
            auto fn = call.fn;
            fn();
        }
    }
    Compact();
}

// No frame check is made, so a wait asked for during this frame ends in this same frame. A
// sequence that asks for EndOfFrame again from here has already been passed by the loop and waits
// for the next call.
void Scheduler::RunEndOfFrame() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.dead || entry.handle.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        if (OwnerGone(entry)) {
            Kill(entry);
            continue;
        }
        Resume(entry);
    }
    Compact();
}

void Scheduler::Compact() {
    if (depth_ > 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->dead && !e->running; }),
                    routines_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->dead; }),
                 calls_.end());
}

// Destroys the frames first, since dropping the entries alone would leak them.
void Scheduler::Clear() {
    for (auto& entry : routines_) {
        if (entry->handle) entry->handle.destroy();
        entry->handle = {};
    }
    routines_.clear();
    calls_.clear();
}

}  // namespace np
