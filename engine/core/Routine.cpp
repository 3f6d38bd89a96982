/*
 * Lets coroutines wait for conditions and await one another. A Routine owns its coroutine frame;
 * awaiting it links the two promises as parent and child and jumps straight into it, and its end
 * unlinks them and jumps back. The wait types resume nothing themselves: they record a kind with a
 * deadline or predicate in the promise for the code that resumes routines.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // A sub-routine hands control straight back to the routine that awaited it.
    if (Handle parent = finished.promise().parent) {
        // Cleared before the parent runs, because the parent may then free the finished frame.
        parent.promise().child = nullptr;
        return parent;
    }
    // With no parent, control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

// The exception stops here after logging; an awaiting parent carries on as if the routine had
// finished normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("Routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying `other` leaves a single owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    // Both links must be set before the handle is returned, since the sub-routine starts running
    // at that point.
    handle_.promise().parent = caller;
    caller.promise().child = &handle_.promise();
    return handle_;  // run the sub-routine now, up to its first wait
}

bool RoutineHandle::IsRunning() const {
    Engine* engine = Engine::Current();
    return engine && engine->routines().IsRunning(*this);
}

namespace {

double ScaledNow() {
    Engine* engine = Engine::Current();
    return engine ? engine->time().time : 0.0;
}

double RealNow() {
    Engine* engine = Engine::Current();
    return engine ? engine->time().realtimeSinceStartup : 0.0;
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::ScaledTime;
    // Stored as an absolute time: waiting 0.5 seconds at time 12 gives 12.5.
    w.until = ScaledNow() + seconds;
    w.predicate = nullptr;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = RealNow() + seconds;
    w.predicate = nullptr;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::NextFrame;
    w.predicate = nullptr;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Until;
    // Moved out of the awaiter, so each WaitUntil object serves one wait.
    w.predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::While;
    w.predicate = std::move(predicate);
}

}  // namespace engine
