#include "tools/airecord/PersonHand.h"

namespace racetools {

void PersonHand::Reset(bool held) {
    held_ = held;
    wanted_ = held;
    pending_ = false;
}

bool PersonHand::Step(double now, bool wantHeld) {
    if (wantHeld != wanted_) {
        wanted_ = wantHeld;
        if (wantHeld == held_) {
            // Changed back before the thumb moved: the move is dropped.
            pending_ = false;
        } else if (wantHeld) {
            pending_ = true;
            dueAt_ = now + Reaction();
        } else if (Chance(timing_.missedReleaseChance)) {
            // The cue goes by: the finger stays down until the person notices.
            ++counts_.missedReleases;
            pending_ = true;
            dueAt_ = now + random_.Range(timing_.missedNoticeMin, timing_.missedNoticeMax);
        } else {
            double delay = Reaction();
            if (Chance(timing_.lateReleaseChance)) {
                ++counts_.lateReleases;
                delay += random_.Range(timing_.lateReleaseMin, timing_.lateReleaseMax);
            }
            pending_ = true;
            dueAt_ = now + delay;
        }
    }
    if (pending_ && now + 1e-9 >= dueAt_) {
        pending_ = false;
        held_ = wanted_;
    }
    return held_;
}

}  // namespace racetools
