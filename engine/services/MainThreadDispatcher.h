#pragma once
// The main-thread dispatcher: a queue of actions, guarded by a lock, that any thread may
// fill and that the main thread drains in order once per frame. Platform services answer
// from their own threads through it, so their callbacks reach the game only on the main
// thread.
//
// Two ways in:
//   Post(action)          from any thread: runs at the next drain, in arrival order;
//   Expect(due) / Fulfil  an answer the main thread knows is coming: the slot is taken, in
//                         order, on the main thread when the request is made, and released
//                         at the first drain whose time is at or after `due`. If the worker
//                         has not filled it by then, the drain waits for it. A run on
//                         simulated time therefore sees every answer on the same frame,
//                         however the threads were scheduled.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    using Action = std::function<void()>;
    using Ticket = std::uint64_t;

    // Longest a drain waits (by default) for a slot that is due but not yet filled, in real seconds;
    // after that the slot is dropped with an error (its worker is stuck or gone).
    static constexpr double kMaxWaitSeconds = 10.0;

    // The thread that creates the dispatcher is its main thread. `maxWaitSeconds`: how long
    // a drain waits for a due slot.
    explicit MainThreadDispatcher(double maxWaitSeconds = kMaxWaitSeconds);
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Any thread: `action` runs at the next drain, after what arrived before it.
    void Post(Action action);

    // Main thread: takes the next slot, released at the first drain at `due` seconds (the
    // time Drain is given) or later. Fulfil fills it from any thread.
    Ticket Expect(double due);
    // Any thread: the action of a slot taken by Expect. An unknown or already filled ticket
    // is ignored.
    void Fulfil(Ticket ticket, Action action);

    // Main thread: runs, in the order they were posted or expected, every posted action and
    // every slot due at `now`, waiting for due slots not yet filled. What the actions post
    // or expect runs at a later drain. Returns the number of actions run.
    int Drain(double now);

    // Drops everything queued (a session ends); slots filled later are ignored.
    void Clear();

    // Queued actions and expected slots not yet run.
    std::size_t pending() const;
    std::thread::id mainThread() const { return mainThread_; }

private:
    struct Entry {
        Ticket ticket = 0;   // 0: a plain post
        double due = 0.0;    // slots: release time
        bool filled = false;
        Action action;
    };

    mutable std::mutex mutex_;
    std::condition_variable filled_;
    std::vector<Entry> queue_;    // in arrival order
    std::vector<Entry> running_;  // taken out by the drain under way (reused)
    Ticket nextTicket_ = 1;
    double maxWaitSeconds_;
    bool draining_ = false;       // main thread only
    std::thread::id mainThread_;
};

}  // namespace engine
