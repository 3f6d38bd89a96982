#pragma once
// The group cooldown timers: one time stamp (seconds since app start) per cooldown value,
// shared by every group with that value.
#include <map>

namespace game {

class AdMonitor {
public:
    // A group with cooldown `cooldown` (> 0) is entered with the stamp `cooldown`, so it
    // first shows once the app has run twice that long.
    void Enter(int cooldown);
    bool InCooldown(int cooldown, double now) const;
    void Stamp(int cooldown, double now);
    // Every timer starts again now.
    void MarkAll(double now);
    // Every timer is over (stamps an hour in the past).
    void ClearAll();

    const std::map<int, double>& stamps() const { return stamps_; }

private:
    std::map<int, double> stamps_;
};

}  // namespace game
