/*
 * Runs timers from one shared table that Update counts down. Update has two phases: it walks the
 * table, collecting due callbacks and retiring timers with no repeats left, then calls what it
 * collected. Adding and removing work on the same table and must leave it sorted by id. A callback
 * that throws is unscheduled, and the others still run.
 */
#include "game/framework/TimeManager.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

struct TimerState {
    // _dicTimer: ids only grow, so a vector kept in insertion order is also sorted by id,
    // which gives ordered walks and binary-search lookups without a separate index.
    std::vector<TimerStruct> timers;
    float playingTime = 0.0f;            // _playingTime, seconds
    std::uint32_t timeId = 0;            // _timeId: the last id handed out
    std::vector<Callback> firing;        // reused every tick
    bool firingNow = false;              // inside the callback phase of Update
};

TimerState& State() {
    static TimerState state;
    return state;
}

// Binary search, valid only while ids ascend; erasing and compacting both keep that order.
std::vector<TimerStruct>::iterator FindId(std::vector<TimerStruct>& timers, std::uint32_t id) {
    auto it = std::lower_bound(timers.begin(), timers.end(), id,
                               [](const TimerStruct& t, std::uint32_t v) { return t.timerId < v; });
    return it != timers.end() && it->timerId == id ? it : timers.end();
}

void RemoveAllWith(const Callback& callback) {
    auto& timers = State().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TimerStruct& t) { return t.callBack == callback; }),
                 timers.end());
}

}  // namespace

std::uint32_t TimeManager::AddTimer(float interval, const Callback& callBack, std::int32_t repeatCount,
                                    const void* target) {
    TimerState& s = State();
    TimerStruct timer;
    // Incremented before use, so the first id is 1.
    timer.timerId = ++s.timeId;
    timer.timerDelay = interval;
    timer.callBack = callBack;
    timer.repeatCount = repeatCount;
    timer.target = target;
    timer.curTime = interval;
    s.timers.push_back(timer);
    return timer.timerId;
}

std::uint32_t TimeManager::CallLater(const Callback& callback, const void* target) {
    // Fires once, in the first Update that brings the elapsed time to a millisecond, never inside
    // this call.
    return AddTimer(0.001f, callback, 1, target);
}

void TimeManager::RemoveId(std::uint32_t timerId) {
    auto& timers = State().timers;
    auto it = FindId(timers, timerId);
    if (it != timers.end()) timers.erase(it);
}

void TimeManager::Remove(const void* target) {
    // Timers added without a target store null, so a null here would match all of them.
    if (!target) return;
    auto& timers = State().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TimerStruct& t) { return t.target == target; }),
                 timers.end());
}

void TimeManager::Remove(const Callback& callback, bool removeAll) {
    if (removeAll) {
        RemoveAllWith(callback);
        return;
    }
    auto& timers = State().timers;
    // Searches from the back to find the newest equal registration; next(last).base() turns the
    // reverse iterator into a forward one on the same element.
    auto last = std::find_if(timers.rbegin(), timers.rend(), [&](const TimerStruct& t) { return t.callBack == callback; });
    if (last != timers.rend()) timers.erase(std::next(last).base());
}

void TimeManager::ClearInvoke() { State().timers.clear(); }

void TimeManager::Update(float deltaTime) {
    if (deltaTime == 0.0f) return;
    TimerState& s = State();
    // A nested Update would clear the `firing` list that the outer call is still walking.
    if (s.firingNow) {
        engine::Log::Assert(false, "@TimeManager Update called from a timer callback; ignored");
        return;
    }
    s.playingTime += deltaTime;

    // Count down; retire used-up timers by compacting the table in place (order kept).
    s.firing.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        TimerStruct& t = s.timers[i];
        bool retire = false;
        t.curTime -= deltaTime;
        if (t.curTime <= 0.0f) {
            // Copied out before any retirement, so a timer's last firing still happens. Removing a
            // timer during the callback phase does not cancel a callback already collected here.
            s.firing.push_back(t.callBack);
            // A count of 3 fires three times; zero or a negative count repeats until removed.
            if (t.repeatCount > 0 && --t.repeatCount == 0) {
                retire = true;
            } else {
                // Missed firings are not made up: a late timer restarts from zero.
                t.curTime += t.timerDelay;
                // With a delay of 0.5 and 0.1 left, a step of 0.3 leaves about 0.3, keeping the
                // overshoot; a step of 1.0 leaves about -0.4, which is raised to 0 and fires next
                // tick.
                if (t.curTime < 0.0f) t.curTime = 0.0f;
            }
        }
        if (!retire) {
            if (kept != i) s.timers[kept] = t;
            ++kept;
        }
    }
    s.timers.resize(kept);

    // Callbacks run after the walk, so they may add and remove timers freely.
    s.firingNow = true;
    for (std::size_t i = 0; i < s.firing.size(); ++i) {
        // A copy and an index, because a callback that leads to Reset empties `firing`; the
        // running callback stays intact and the loop then ends.
        const Callback callback = s.firing[i];
        try {
            callback();
        } catch (const std::exception& e) {
            // Removes each timer with an equal callback, not just the one that fired, so the
            // failure does not repeat every tick.
            RemoveAllWith(callback);
            engine::Log::Errorf("@TimeManager timer callback failed and was unscheduled: {}", e.what());
        } catch (...) {
            RemoveAllWith(callback);
            engine::Log::Error("@TimeManager timer callback failed and was unscheduled: unknown exception");
        }
    }
    s.firingNow = false;
}

float TimeManager::GetPlayingTime() { return State().playingTime; }

std::size_t TimeManager::Count() { return State().timers.size(); }

const TimerStruct* TimeManager::Find(std::uint32_t timerId) {
    auto& timers = State().timers;
    auto it = FindId(timers, timerId);
    // Points into the vector, so adding or removing timers, or an Update, can invalidate it.
    return it == timers.end() ? nullptr : &*it;
}

void TimeManager::Reset() {
    TimerState& s = State();
    s.timers.clear();
    s.playingTime = 0.0f;
    // Ids start again at 1, so an id kept from before may match a new timer.
    s.timeId = 0;
    s.firing.clear();
    s.firingNow = false;
}

}  // namespace game
