/*
 * Keeps one slot for each started routine and drives it through suspend and resume: Start runs the
 * coroutine to its first wait, and ResumeAll later tests that wait and continues the innermost
 * sub-routine. Slots are addressed by index because a resumed routine may start others and grow
 * the vector. Ending a routine only empties its slot; erasing is left to the end of ResumeAll and
 * to Clear, so indices hold during a pass. The running flag turns a stop from inside the routine
 * into a request, carried out once control returns.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {
namespace {

constexpr double kTimeSlack = 1e-6;  // seconds; float delays vs accumulated frame times

// The innermost routine of a chain is the one suspended on a timed or predicate wait, so its
// promise holds the wait to test and its handle is the one to resume.
Routine::Handle Leaf(Routine::Handle top) {
    Routine::promise_type* p = &top.promise();
    while (p->child) p = p->child;
    return Routine::Handle::from_promise(*p);
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::int64_t frame) {
    if (!routine.valid()) return {};
    Slot slot;
    slot.id = nextId_++;
    slot.owner = &owner;
    slot.ownerLife = owner.life();
    slot.top = routine.Release();
    slot.suspendFrame = frame;
    const std::uint64_t id = slot.id;
    slots_.push_back(std::move(slot));
    Resume(slots_.size() - 1);
    return {id};
}

void RoutineScheduler::Resume(std::size_t index) {
    Routine::Handle leaf = Leaf(slots_[index].top);
    slots_[index].running = true;
    leaf.resume();  // may start routines (slots_ grows; indices stay valid) or stop this one
    // Looked up again because the vector may have reallocated during resume().
    Slot& s = slots_[index];
    s.running = false;
    if (s.top.done() || s.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(std::size_t index) {
    Slot& s = slots_[index];
    s.ownerLife.reset();
    s.stopRequested = false;
    // The slot is emptied before destroy(), so a destructor that calls Stop or IsRunning for this
    // routine finds it already ended.
    Routine::Handle h = std::exchange(s.top, {});
    if (h) h.destroy();  // destructors of the routine's locals run here
}

bool RoutineScheduler::WaitOver(std::size_t index, double scaledTime, double realTime) {
    const RoutineWait& w = Leaf(slots_[index].top).promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        // With until at 2.0, a clock of 1.9999995 already counts as reached.
        case RoutineWait::Kind::ScaledTime: return scaledTime + kTimeSlack >= w.until;
        case RoutineWait::Kind::RealTime: return realTime + kTimeSlack >= w.until;
        case RoutineWait::Kind::Until:
        case RoutineWait::Kind::While: {
            // The predicate lives in the routine's frame, which cannot go while it runs.
            slots_[index].running = true;
            // An empty predicate ends the wait in both cases: Until gets true, While gets false.
            const bool value = w.predicate ? w.predicate() : w.kind == RoutineWait::Kind::Until;
            slots_[index].running = false;
            return w.kind == RoutineWait::Kind::Until ? value : !value;
        }
    }
    return true;
}

void RoutineScheduler::ResumeAll(std::int64_t frame, double scaledTime, double realTime) {
    // Routines started during the pass land at n or beyond and are not visited; Start has already
    // run them to their first wait.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Must come before the owner test, since Finish has reset ownerLife in an emptied slot.
        if (!slots_[i].top) continue;
        if (slots_[i].stopRequested || slots_[i].ownerLife->destroyed) {
            Finish(i);
            continue;
        }
        if (slots_[i].suspendFrame >= frame) continue;  // suspended this frame: at the earliest next frame
        const bool over = WaitOver(i, scaledTime, realTime);
        // The predicate may itself have stopped this routine.
        if (slots_[i].stopRequested) {
            Finish(i);
            continue;
        }
        if (!over) continue;
        slots_[i].suspendFrame = frame;
        Resume(i);
    }
    std::erase_if(slots_, [](const Slot& s) { return !s.top && !s.running; });
}

RoutineScheduler::Slot* RoutineScheduler::FindSlot(std::uint64_t id) {
    for (Slot& s : slots_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::FindSlot(std::uint64_t id) const {
    for (const Slot& s : slots_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    Slot* s = FindSlot(handle.id);
    if (!s || !s->top) return;
    if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
    } else {
        Finish(static_cast<std::size_t>(s - slots_.data()));
    }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.top || s.owner != &owner) continue;
        if (s.running) {
            s.stopRequested = true;
        } else {
            Finish(i);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Slot* s = handle ? FindSlot(handle.id) : nullptr;
    return s && s->top && !s->stopRequested;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.top && !s.stopRequested; }));
}

void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].top && !slots_[i].running) Finish(i);
    }
    std::erase_if(slots_, [](const Slot& s) { return !s.top; });
}

}  // namespace engine
