#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace np {

// What a suspended timed sequence waits for before it continues.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> condition;
};

// The return type of a timed sequence, a C++20 coroutine:
//
//   np::Routine GameManager::ShowRewardLater() {
//       co_await np::Wait::Seconds(levelCompleteUIDelay);
//       ShowCompleteUI();
//   }
//
// Hand it to Component::StartRoutine (or Engine::StartRoutine); it runs at once up to its
// first wait and is resumed by the scheduler on the main thread.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

using RoutineHandle = std::uint64_t;

namespace detail {
struct WaitAwaitable {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// The waits a timed sequence can `co_await`.
namespace Wait {
// Game seconds (scaled by the time scale; a scale of 0 holds the sequence).
inline detail::WaitAwaitable Seconds(double s) { return {{RoutineWait::Kind::GameSeconds, s, {}}}; }
// Real seconds, ignoring the time scale.
inline detail::WaitAwaitable RealSeconds(double s) { return {{RoutineWait::Kind::RealSeconds, s, {}}}; }
// The next frame, after its Update.
inline detail::WaitAwaitable NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
// The end of this frame, after rendering.
inline detail::WaitAwaitable EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0.0, {}}}; }
// The first later frame on which the condition holds.
inline detail::WaitAwaitable Until(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(condition)}};
}
}  // namespace Wait

}  // namespace np
