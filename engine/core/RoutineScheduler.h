#pragma once
// Runs the timed routines of every behaviour: starts them, resumes them once per frame
// after Update, stops them. Owned by the Engine; game code goes through Behaviour.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; `frame` is the current frame number.
    RoutineHandle Start(Behaviour& owner, Routine routine, std::int64_t frame);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const;

    // The routine phase: resumes every routine whose wait is over, at most once each.
    // Routines that suspended during `frame` itself wait for the next frame.
    void ResumeAll(std::int64_t frame, double scaledTime, double realTime);

    // Destroys every routine (engine teardown and reset).
    void Clear();

private:
    struct Slot {
        std::uint64_t id = 0;
        const Behaviour* owner = nullptr;
        std::shared_ptr<ObjectLife> ownerLife;
        Routine::Handle top;            // null once ended or stopped (compacted later)
        std::int64_t suspendFrame = 0;  // frame in which it last suspended
        bool running = false;           // inside resume(): cannot be destroyed now
        bool stopRequested = false;
    };

    void Resume(std::size_t index);
    void Finish(std::size_t index);
    bool WaitOver(std::size_t index, double scaledTime, double realTime);
    Slot* FindSlot(std::uint64_t id);
    const Slot* FindSlot(std::uint64_t id) const;

    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
