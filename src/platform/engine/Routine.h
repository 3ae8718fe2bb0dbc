// Routines: C++20 coroutines that a component runs across frames. A routine `co_yield`s
// WaitSeconds{0.05f} or NextFrame{}; the engine resumes it when that has passed.
// g++ has <coroutine>; the phone build's libc++ only <experimental/coroutine>, hence the alias.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif

#include <exception>
#include <utility>

namespace engine {

struct WaitSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame } wait = Wait::None;
        float seconds = 0.0f;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended until the engine runs its first step, at once when it is started.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Kept until its owner lets go, so `done()` can be read.
        coro::suspend_always final_suspend() noexcept { return {}; }
        coro::suspend_always yield_value(WaitSeconds w) noexcept {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
        coro::suspend_always yield_value(NextFrame) noexcept {
            wait = Wait::Frame;
            return {};
        }
        void return_void() noexcept { wait = Wait::None; }
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            release();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { release(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs the routine to its next yield (or its end).
    void step() {
        if (!done()) handle_.resume();
    }
    const promise_type& promise() const { return handle_.promise(); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void release() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_ = nullptr;
};

}  // namespace engine
