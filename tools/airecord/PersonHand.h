#pragma once
// PersonHand: how a person's thumb follows what the eyes decide. Each change of mind
// reaches the screen after a reaction delay drawn around a mean; a change taken back
// before the thumb moved is dropped; a release is now and then late by an extra moment,
// or missed: the cue goes by unnoticed, and the thumb stays down until the person notices
// a second or so later (the wheel crashed or flew short), unless the eyes want it down
// again by then anyway.
// Pure timing, no engine: fed one judgement per frame, it says where the finger is.
#include "game/session/bot/BotRandom.h"

namespace racetools {

class PersonHand {
public:
    struct Timing {
        double reactionMean = 0.2;          // seconds from deciding to acting, on average
        double reactionSpread = 0.06;       // ... drawn uniformly within this many seconds of the mean
        double lateReleaseChance = 0.12;    // chance that a release comes late
        double lateReleaseMin = 0.2;        // extra seconds of a late release
        double lateReleaseMax = 0.5;
        double missedReleaseChance = 0.04;  // chance that the cue for a release is missed
        double missedNoticeMin = 0.8;       // seconds until a missed release is noticed and made
        double missedNoticeMax = 1.6;
    };

    struct Counts {
        int lateReleases = 0;
        int missedReleases = 0;
    };

    PersonHand(Timing timing, bot::BotRandom& random) : timing_(timing), random_(random) {}

    // Forgets every move on its way; the finger is at `held` and the eyes agree.
    void Reset(bool held);

    // At `now` (seconds, not earlier than the last call) the eyes want the finger down
    // (`wantHeld`) or up; returns where the finger is after this moment.
    bool Step(double now, bool wantHeld);

    bool held() const { return held_; }
    const Counts& counts() const { return counts_; }

private:
    double Reaction() {
        return random_.Range(timing_.reactionMean - timing_.reactionSpread, timing_.reactionMean + timing_.reactionSpread);
    }
    bool Chance(double p) { return p > 0.0 && random_.Range(0.0, 1.0) < p; }

    Timing timing_;
    bot::BotRandom& random_;
    Counts counts_;
    bool held_ = false;     // where the finger is
    bool wanted_ = false;   // the latest judgement
    bool pending_ = false;  // a move of the finger is on its way ...
    double dueAt_ = 0.0;    // ... and lands at this time
};

}  // namespace racetools
