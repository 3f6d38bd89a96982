/*
 * Hands work from any thread to the main thread through one queue in arrival order. Post adds an
 * entry that is ready at once; Expect reserves a place that Fulfil fills later by ticket. Drain
 * moves the due entries to running_ under the lock, then runs them without it.
 */
#include "engine/services/MainThreadDispatcher.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

MainThreadDispatcher::MainThreadDispatcher(double maxWaitSeconds)
    : maxWaitSeconds_(maxWaitSeconds), mainThread_(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(Action action) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({.ticket = 0, .due = 0.0, .filled = true, .action = std::move(action)});
    }
    filled_.notify_all();
}

MainThreadDispatcher::Ticket MainThreadDispatcher::Expect(double due) {
    std::lock_guard lock(mutex_);
    // Tickets start at 1, leaving 0 to mark posts, and are not reused after Clear, so a late
    // answer cannot fill a newer slot.
    const Ticket ticket = nextTicket_++;
    queue_.push_back({.ticket = ticket, .due = due, .filled = false, .action = {}});
    return ticket;
}

void MainThreadDispatcher::Fulfil(Ticket ticket, Action action) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(queue_.begin(), queue_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
        if (it == queue_.end() || it->filled) return;
        it->action = std::move(action);
        it->filled = true;
    }
    filled_.notify_all();
}

int MainThreadDispatcher::Drain(double now) {
    Log::Assert(std::this_thread::get_id() == mainThread_, "MainThreadDispatcher::Drain called off the main thread");
    if (draining_) return 0;  // an action drained again: its own frame's drain goes on
    draining_ = true;
    running_.clear();
    {
        std::unique_lock lock(mutex_);
        auto due = [now](const Entry& e) { return e.ticket == 0 || e.due <= now; };
        // A slot that is due waits for its worker: the answer belongs to this frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWaitSeconds_);
        // Waiting releases the lock, which lets Fulfil in. A post that arrives meanwhile joins
        // this drain.
        const bool allFilled = filled_.wait_until(lock, deadline, [&] {
            return std::all_of(queue_.begin(), queue_.end(), [&](const Entry& e) { return !due(e) || e.filled; });
        });
        if (!allFilled) {
            Log::Errorf("MainThreadDispatcher: an answer due at {:.3f} s did not come within {} s; dropped", now,
                        maxWaitSeconds_);
        }
        // Out in arrival order; what stays keeps its order.
        auto keep = queue_.begin();
        // With post A, slot B due at 5 and post C, a drain at 3 runs A and C and keeps B. Due
        // slots still unfilled go to neither list.
        for (auto& entry : queue_) {
            if (due(entry)) {
                if (entry.filled) running_.push_back(std::move(entry));
            } else {
                // Skips moving an entry onto itself, which could empty its action.
                if (&*keep != &entry) *keep = std::move(entry);
                ++keep;
            }
        }
        queue_.erase(keep, queue_.end());
    }
    // Run outside the lock: an action may post or expect (it then runs at a later drain).
    int ran = 0;
    for (auto& entry : running_) {
        if (entry.action) {
            entry.action();
            ++ran;
        }
    }
    running_.clear();
    draining_ = false;
    return ran;
}

// Leaves running_ alone, so an action that calls this does not stop the rest of its drain.
void MainThreadDispatcher::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

std::size_t MainThreadDispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
