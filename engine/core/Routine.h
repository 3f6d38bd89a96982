#pragma once
// Timed routines: C++20 coroutines owned by a behaviour (Behaviour::StartCoroutine). Inside,
//   co_await WaitForSeconds(s);   // scaled seconds
//   co_await WaitForSecondsRealtime(s);
//   co_await NextFrame();
//   co_await WaitUntil(predicate); co_await WaitWhile(predicate);
//   co_await OtherRoutine(args);  // runs a sub-routine to its end
// Write routines as member functions or free functions taking their state as parameters;
// keep coroutine lambdas capture-free (g++ 12 mishandles captured state in coroutine lambdas).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledTime, RealTime, Until, While };
    Kind kind = Kind::NextFrame;
    double until = 0.0;              // ScaledTime / RealTime: resume once the clock reaches this
    std::function<bool()> predicate; // Until / While
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        promise_type* child = nullptr;  // sub-routine being awaited; the scheduler resumes the innermost
        Handle parent;                  // set while this routine runs as someone's sub-routine

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Takes the coroutine out (the scheduler owns it from then on).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside another runs it to its end, then continues the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine; empty when StartCoroutine refused. Stopping a routine that
// already ended is harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // Whether the routine is still running (not ended, not stopped).
    bool IsRunning() const;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// --- Awaitables -------------------------------------------------------------------------

// Resumes in the first routine phase at which scaled time has advanced by `seconds`
// (at the earliest on the next frame; paused while timeScale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Like WaitForSeconds, in unscaled (real) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Tested once per routine phase from the next frame on; resumes when it returns true
// (WaitUntil) or false (WaitWhile).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
