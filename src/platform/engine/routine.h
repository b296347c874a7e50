// Timed sequences: C++20 coroutines that a script starts by name and that wait for the next
// frame or for seconds of scaled game time.
//
//   Routine star_ienum() {
//       co_await seconds(0.3f);
//       show("2_anim");
//   }
//   start_routine("star_ienum", star_ienum());
//
// A run goes at once up to its first wait. The engine resumes waiting runs once per frame,
// after the scripts' updates, when their wait has passed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace brimwell {

class Engine;

class Routine {
  public:
    struct promise_type {
        Engine* engine = nullptr;
        // The run may resume in the first frame whose number is at least this...
        std::int64_t resume_frame = 0;
        // ...and whose game time is at least this.
        double resume_time = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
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
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits `s` seconds of scaled game time; a wait of 0 (or less) waits one frame. With the time
// scale at 0, a wait longer than 0 stands still.
struct WaitSeconds {
    float s;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float s) {
    return {s};
}
inline WaitSeconds next_frame() {
    return {0};
}

}  // namespace brimwell
