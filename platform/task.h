// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Task close() {
//       co_await engine::wait(1.f);   // one second of the scaled game clock
//       ...
//   }
//   start_sequence(close());          // runs at once up to its first wait
//
// A sequence resumes on the main thread between frames, at the first frame on which its wait has
// passed. It ends with its owner: when the owning component is destroyed or its object is
// deactivated, the sequence is dropped without resuming.
#pragma once

#include "platform/coroutine.h"
#include <exception>
#include <utility>

namespace engine {

class Task {
public:
    struct promise_type {
        /// Scaled-clock time at which the sequence wants to run again.
        double wake_at = 0.0;
        /// When true, the sequence waits for the next frame instead of a time.
        bool next_frame = false;
        /// The scaled clock of the scene that runs the sequence (set before its first step).
        const double* clock = nullptr;
        std::exception_ptr error;

        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Awaitable: suspends the sequence for `seconds` of the scaled game clock.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        double now = h.promise().clock ? *h.promise().clock : 0.0;
        h.promise().wake_at = now + seconds;
        h.promise().next_frame = false;
    }
    void await_resume() const noexcept {}
};

/// Awaitable: suspends the sequence until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().next_frame = true; }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitFrame next_frame() { return {}; }

}  // namespace engine
