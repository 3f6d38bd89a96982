#pragma once
// The game's own timer table: one-shot and repeating callbacks driven by the frame time
// that Core passes to Update once per frame (scaled, so a paused time scale freezes
// every timer). Main thread only.
//
//   auto id = TimeManager::Add(1.0f, Callback::Of(this, &Gauge::OnTick), true, this);  // every second
//   TimeManager::Add(0.5f, Callback::Of(this, &Gauge::Flash), 3, this);                // three times
//   TimeManager::Remove(this);                                                        // on dispose
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "game/framework/Callback.h"
#include "game/framework/TimerStruct.h"

namespace game {

class TimeManager {
public:
    TimeManager() = delete;

    // Fires `callBack` every `interval` seconds, `repeatCount` times (0 or less: forever).
    // The first firing comes `interval` seconds from now. Returns the new timer's id.
    template <std::integral Count>
        requires(!std::same_as<Count, bool>)
    static std::uint32_t Add(float interval, const Callback& callBack, Count repeatCount, const void* target = nullptr) {
        return AddTimer(interval, callBack, static_cast<std::int32_t>(repeatCount), target);
    }
    // Fires once after `delaySecond`, or every `delaySecond` when `isLoop`.
    static std::uint32_t Add(float delaySecond, const Callback& callBack, bool isLoop, const void* target = nullptr) {
        return AddTimer(delaySecond, callBack, isLoop ? 0 : 1, target);
    }
    // Fires once on the next tick (after 0.001 s).
    static std::uint32_t CallLater(const Callback& callback, const void* target = nullptr);

    // Removes the timer with that id, if present.
    template <std::integral Id>
        requires(!std::same_as<Id, bool>)
    static void Remove(Id timerId) {
        RemoveId(static_cast<std::uint32_t>(timerId));
    }
    // Removes every timer tagged with `target`; a null target removes nothing.
    static void Remove(const void* target);
    // Removes the timers whose callback equals `callback`: all of them, or with
    // `removeAll` false only the one found last in table order.
    static void Remove(const Callback& callback, bool removeAll);
    // Removes every timer.
    static void ClearInvoke();

    // The tick: counts every timer down by `deltaTime` seconds, reloads or retires the
    // ones that ran out, then calls their callbacks in table order. A timer fires at most
    // once per tick. A callback that throws is unscheduled with every timer sharing its
    // callback, logged as an error, and the tick goes on.
    static void Update(float deltaTime);

    // Seconds accumulated from every tick.
    static float GetPlayingTime();

    // Timers in the table (tests and the debug console).
    static std::size_t Count();
    // The timer with that id, or nullptr.
    static const TimerStruct* Find(std::uint32_t timerId);

private:
    friend void ResetGameState();
    static void Reset();
    static std::uint32_t AddTimer(float interval, const Callback& callBack, std::int32_t repeatCount, const void* target);
    static void RemoveId(std::uint32_t timerId);
};

}  // namespace game
