/*
 * Brings results of worker tasks back to the main thread at a fixed point in the frame.
 * RunOnWorker passes tasks to the pool, tasks hand actions back through Enqueue under the mutex,
 * and Dispatch waits for the pool to go idle before running those actions in order. A process-wide
 * registry ties an engine to its current dispatcher, so Find and Of need only the engine.
 */
#include "platform/threading/main_thread_dispatcher.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/log/log.h"

namespace np {

namespace {

struct Registration {
    const Engine* engine;
    MainThreadDispatcher* dispatcher;
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

void RequireMainThread(const MainThreadDispatcher& dispatcher, const char* what) {
    if (!dispatcher.OnMainThread()) {
        throw std::logic_error(std::string("MainThreadDispatcher::") + what +
                               " called off the main thread: only Enqueue may be called from a worker");
    }
}

}  // namespace

MainThreadDispatcher::MainThreadDispatcher(Engine& engine, int workerThreads)
    : engine_(engine), mainThread_(std::this_thread::get_id()), workers_(workerThreads) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [&](const Registration& r) { return r.engine == &engine; });
    if (it != registry.end()) {
        Log::Warning("a second MainThreadDispatcher was made for one engine; the newer one now serves "
                     "MainThreadDispatcher::Of");
        // Overwriting the entry keeps one per engine, which Find relies on when it returns the
        // first match.
        it->dispatcher = this;
    } else {
        registry.push_back({&engine, this});
    }
    engine_.AddSystem(*this);
}

MainThreadDispatcher::~MainThreadDispatcher() {
    engine_.RemoveSystem(*this);
    auto& registry = Registry();
    // Matching by dispatcher rather than engine means one that was replaced finds no entry here
    // and leaves the newer one registered.
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [&](const Registration& r) { return r.dispatcher == this; }),
                   registry.end());
    // The workers finish what they were given before the pool goes; what they queue is dropped
    // with the dispatcher, as the game it would have touched is going too.
}

MainThreadDispatcher* MainThreadDispatcher::Find(const Engine& engine) {
    for (const Registration& r : Registry()) {
        if (r.engine == &engine) return r.dispatcher;
    }
    return nullptr;
}

MainThreadDispatcher& MainThreadDispatcher::Of(const Engine& engine) {
    if (MainThreadDispatcher* found = Find(engine)) return *found;
    throw std::logic_error("no MainThreadDispatcher exists for this engine: make an np::MainThreadDispatcher(engine) "
                           "at start-up");
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadDispatcher::RunOnWorker(std::function<void()> work) {
    RequireMainThread(*this, "RunOnWorker");
    workers_.Submit(std::move(work));
}

void MainThreadDispatcher::Dispatch() {
    RequireMainThread(*this, "Dispatch");
    ++dispatches_;
    // The pool starts its threads at the first Submit, so before that there is nothing to wait
    // for. A task failure throws before the queue is taken, so queued actions stay for the next
    // dispatch.
    if (workers_.started()) {
        try {
            workers_.WaitIdle();
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("a worker task of the main-thread dispatcher failed: ") + e.what());
        } catch (...) {
            throw std::runtime_error("a worker task of the main-thread dispatcher failed with an unknown error");
        }
    }
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping releases the lock before actions run, so an action can call Enqueue without
        // deadlock. With A and B queued and A enqueuing C, this pass runs A and B and leaves C in
        // queue_.
        due.swap(queue_);
    }
    for (std::function<void()>& action : due) action();
}

}  // namespace np
