/*
 * Keeps the last stamp of each cooldown value and compares it with the time the caller passes in.
 */
#include "game/services/ads/AdMonitor.h"

namespace game {

void AdMonitor::Enter(int cooldown) {
    // An existing stamp is kept. With cooldown 30 the stamp is 30, so at 59 the group still waits
    // and at 60 it is free.
    if (cooldown > 0) stamps_.try_emplace(cooldown, static_cast<double>(cooldown));
}

bool AdMonitor::InCooldown(int cooldown, double now) const {
    if (cooldown <= 0) return false;
    const auto it = stamps_.find(cooldown);
    if (it == stamps_.end()) return now < cooldown;
    return now - it->second < cooldown;
}

void AdMonitor::Stamp(int cooldown, double now) {
    if (cooldown > 0) stamps_[cooldown] = now;
}

void AdMonitor::MarkAll(double now) {
    for (auto& [cooldown, stamp] : stamps_) stamp = now;
}

void AdMonitor::ClearAll() {
    for (auto& [cooldown, stamp] : stamps_) stamp = -3600.0;
}

}  // namespace game
