/*
 * Runs tasks on a fixed number of threads, at least one, which take them from a shared queue in
 * submission order. One mutex guards the queue, the running count, the stop flag and the stored
 * failure.
 */
#include "platform/threading/worker_pool.h"

#include <algorithm>

namespace np {

WorkerPool::WorkerPool(int threadCount) : threadCount_(std::max(1, threadCount)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so a worker about to sleep on work_ cannot miss it.
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool WorkerPool::started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !threads_.empty();
}

void WorkerPool::Submit(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        if (threads_.empty()) {
            for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
        }
    }
    work_.notify_one();
}

void WorkerPool::WaitIdle() {
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue is not enough: a lone task that is still executing leaves tasks_ empty
        // with running_ at 1.
        idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
        // The swap also clears failure_, so a failure is reported once.
        std::swap(failure, failure_);
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing left to do
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !failure_) failure_ = failure;
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace np
