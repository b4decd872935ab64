#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/threading/worker_pool.h"

namespace np {

// Hands work to a worker thread and brings what must touch the game back onto the main
// thread. Game state belongs to the main thread; a worker only ever queues actions here,
// and the actions run at the next dispatch, which the engine makes once a frame after Update
// and the timed sequences.
//
// A dispatch first waits for the worker tasks handed over before it, so an action a worker
// queues always runs at the first dispatch after the task was handed over, however the
// threads happen to be scheduled: seeded runs stay the same run.
//
// Make it once per engine, on the main thread; components find it with Of(engine).
class MainThreadDispatcher : public FrameSystem {
public:
    explicit MainThreadDispatcher(Engine& engine, int workerThreads = 1);
    ~MainThreadDispatcher() override;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    static MainThreadDispatcher* Find(const Engine& engine);
    // As Find, but throws std::logic_error when the engine has none.
    static MainThreadDispatcher& Of(const Engine& engine);

    // Any thread: `action` runs on the main thread at the next dispatch, after the actions
    // queued before it.
    void Enqueue(std::function<void()> action);
    // Main thread: runs `work` on a worker thread. The work must not touch game state; it
    // hands results back with Enqueue.
    void RunOnWorker(std::function<void()> work);
    // Main thread: waits for the worker tasks handed over so far, then runs the queued
    // actions in order. Actions queued while they run wait for the next dispatch. A worker
    // task that threw is reported here, as a std::runtime_error naming the dispatcher.
    void Dispatch();

    // Dispatches made so far, and whether the caller is on the thread that made this.
    int dispatchCount() const { return dispatches_; }
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    void OnAfterUpdate() override { Dispatch(); }

private:
    Engine& engine_;
    const std::thread::id mainThread_;
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    int dispatches_ = 0;
    // Last, so that it is torn down first: its threads finish their tasks, which may still
    // queue actions, while the queue exists.
    WorkerPool workers_;
};

}  // namespace np
