#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace np {

class Component;

// Runs timed sequences (coroutines) and delayed calls on the main thread, once per frame
// after Update, and the end-of-frame waits after rendering. Nothing here is tied to a level:
// a sequence ends when it finishes, when it is stopped, or when its owning component is
// destroyed or its object deactivated.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a sequence and runs it at once up to its first wait. `owner` may be null.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // Delayed calls. A call names an operation of its owner, or carries a function.
    // A period > 0 repeats it. `realTime` counts unscaled seconds.
    void InvokeOperation(Component& owner, const std::string& operation, double delay, double period = -1.0);
    void Call(double delay, std::function<void()> fn, Component* owner = nullptr, const std::string& name = {},
              bool realTime = false);
    void CancelInvoke(const Component* owner);
    void CancelInvoke(const Component* owner, const std::string& name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Called by the engine's frame.
    void OpenFrame() { frameOpen_ = true; }
    void Tick();
    void RunEndOfFrame();
    void CloseFrame() { frameOpen_ = false; }
    // Ends every sequence and call at once (engine shutdown).
    void Clear();

private:
    struct RoutineEntry {
        RoutineHandle id = 0;
        Routine::Handle handle;
        Ref<Component> owner;
        bool owned = false;
        int64_t requestFrame = 0;
        double target = 0.0;
        bool running = false;
        bool dead = false;
    };
    struct CallEntry {
        Ref<Component> owner;
        bool owned = false;
        std::string name;
        bool byOperation = false;
        std::function<void()> fn;
        double due = 0.0;
        double period = -1.0;
        bool realTime = false;
        bool dead = false;
    };

    void Resume(RoutineEntry& entry);
    bool OwnerGone(const RoutineEntry& entry) const;
    void Kill(RoutineEntry& entry);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<CallEntry>> calls_;
    RoutineHandle nextId_ = 1;
    int depth_ = 0;
    bool frameOpen_ = false;  // between OpenFrame and CloseFrame
};

}  // namespace np
