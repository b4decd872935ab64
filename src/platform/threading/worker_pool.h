#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace np {

// A few threads that run tasks handed to them. The threads start with the first task, so a
// game that never hands one over never has them. A task that throws does not take its thread
// down: the first failure is kept and thrown again from WaitIdle on the caller's thread.
class WorkerPool {
public:
    explicit WorkerPool(int threadCount = 1);
    // Finishes the tasks already handed over, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Any thread.
    void Submit(std::function<void()> task);
    // Blocks until every task handed over so far has finished; then throws the first failure
    // of a task since the last call, if any.
    void WaitIdle();

    int threadCount() const { return threadCount_; }
    bool started() const;

private:
    void Run();

    const int threadCount_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    int running_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace np
