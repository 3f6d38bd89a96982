// PersonHand: the reaction delay, dropped moves, late and missed releases, step by step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/airecord/PersonHand.h"

namespace racetools {
namespace {

struct Moment {
    // Handed to Step as it stands, so the expected values depend on the gap between one moment's
    // time and the next.
    double time;    // seconds
    bool want;      // the eyes want the finger down
    bool expected;  // where the finger is afterwards
};

struct HandCase {
    const char* name;
    bool startHeld;
    PersonHand::Timing timing;
    std::vector<Moment> moments;
    // Slip totals read once, after the last moment. They count slips as the hand decides them, so
    // a release that never lands can still add one.
    int late;
    int missed;
};

// A fixed 0.2 s reaction and no slips unless a case asks for them.
PersonHand::Timing Steady(double late = 0.0, double missed = 0.0, double extra = 0.3) {
    // Each minimum equals its maximum, so whatever is drawn from the range is the same number. A
    // release wanted at 1.0 s then lands at 1.2 s, or at 1.0 + 0.2 + 0.3 = 1.5 s when late.
    PersonHand::Timing timing;
    // The notice time replaces the reaction and isn't added to it: a missed release wanted at 1.0
    // s lands at 2.0 s, not 2.2 s.
    timing.missedNoticeMin = 1.0;
    timing.missedNoticeMax = 1.0;
    timing.reactionMean = 0.2;
    timing.reactionSpread = 0.0;
    timing.lateReleaseChance = late;
    timing.lateReleaseMin = extra;
    timing.lateReleaseMax = extra;
    timing.missedReleaseChance = missed;
    return timing;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of HandCase. Without
// it a failing case is printed as raw bytes.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class PersonHandCases : public ::testing::TestWithParam<HandCase> {};

TEST_P(PersonHandCases, FingerFollowsTheEyes) {
    const HandCase& c = GetParam();
    bot::BotRandom random(7);
    PersonHand hand(c.timing, random);
    // The hand starts in the case's state with no move pending, so a release case doesn't need a
    // press first.
    hand.Reset(c.startHeld);
    for (const Moment& m : c.moments) {
        EXPECT_EQ(hand.Step(m.time, m.want), m.expected) << "at " << m.time << " s";
    }
    EXPECT_EQ(hand.counts().lateReleases, c.late);
    EXPECT_EQ(hand.counts().missedReleases, c.missed);
}

// Two cases show how the counts work. In MissedReleaseOverAShortStretchNeverComes the release of
// 1.0 s would be noticed at 2.0 s, but the eyes want the finger down again at 1.5 s and the move
// is dropped; the same happens at 4.0 s, so two misses are counted while the finger never lifts.
// In PressesAreNeverMissed the press lands on time at 1.2 s, and the one miss belongs to the
// release wanted in the last moment.
INSTANTIATE_TEST_SUITE_P(
    Hand, PersonHandCases,
    ::testing::Values(
        HandCase{"PressLandsAfterTheReaction", false, Steady(),
                 {{0.0, false, false}, {1.0, true, false}, {1.19, true, false}, {1.2, true, true}, {2.0, true, true}},
                 0, 0},
        HandCase{"ReleaseLandsAfterTheReaction", true, Steady(),
                 {{1.0, false, true}, {1.1, false, true}, {1.2, false, false}}, 0, 0},
        HandCase{"MindChangedBackBeforeTheThumbMovedDropsTheMove", false, Steady(),
                 {{1.0, true, false}, {1.1, false, false}, {1.25, false, false}, {3.0, false, false}}, 0, 0},
        HandCase{"AChangeBackLaterStartsItsOwnDelay", false, Steady(),
                 {{1.0, true, false}, {1.2, true, true}, {1.5, false, true}, {1.69, false, true}, {1.7, false, false}},
                 0, 0},
        HandCase{"LateReleaseAddsItsExtra", true, Steady(1.0),
                 {{1.0, false, true}, {1.2, false, true}, {1.49, false, true}, {1.5, false, false}}, 1, 0},
        HandCase{"PressesAreNeverLate", false, Steady(1.0),
                 {{1.0, true, false}, {1.2, true, true}}, 0, 0},
        HandCase{"MissedReleaseIsMadeWhenNoticed", true, Steady(0.0, 1.0),
                 {{1.0, false, true}, {1.2, false, true}, {1.99, false, true}, {2.0, false, false}}, 0, 1},
        HandCase{"MissedReleaseOverAShortStretchNeverComes", true, Steady(0.0, 1.0),
                 {{1.0, false, true}, {1.5, true, true}, {2.0, true, true}, {3.0, true, true}, {4.0, false, true},
                  {4.5, true, true}, {6.0, true, true}},
                 0, 2},
        HandCase{"PressesAreNeverMissed", false, Steady(0.0, 1.0),
                 {{1.0, true, false}, {1.2, true, true}, {2.0, false, true}}, 0, 1}),
    [](const ::testing::TestParamInfo<HandCase>& param) { return std::string(param.param.name); });

// Measures the delay of every change over a long run at millisecond steps.
struct DelayStats {
    // Starts above any real delay so that the first measured one replaces it.
    double min = 1e9;
    double max = 0.0;
    int releases = 0;
    int late = 0;
    int missed = 0;
};

// Flips the wish every 2 s, beginning with a press, so an even number of changes holds half as
// many releases. The fixed seed makes each run repeat exactly.
DelayStats RunChanges(const PersonHand::Timing& timing, int changes) {
    bot::BotRandom random(42);
    PersonHand hand(timing, random);
    hand.Reset(false);
    DelayStats stats;
    double t = 0.0;
    bool want = false;
    for (int i = 0; i < changes; ++i) {
        want = !want;
        if (!want) ++stats.releases;
        const double changedAt = t;
        bool landed = false;
        // Hold the judgement for 2 s: long enough for any delay, late and missed releases included.
        for (; t < changedAt + 2.0; t += 0.001) {
            // Step stands first in the condition so that it runs on every millisecond, also after
            // the change has landed. With the operands swapped the hand would stand still for the
            // rest of the 2 s.
            if (hand.Step(t, want) == want && !landed) {
                landed = true;
                const double delay = t - changedAt;
                // Late and missed releases would swamp the reaction range, so releases beyond it
                // stay out of min and max. Presses are measured whatever their delay.
                if (want || delay < timing.reactionMean + timing.reactionSpread + 0.01) {
                    stats.min = std::min(stats.min, delay);
                    stats.max = std::max(stats.max, delay);
                }
            }
        }
        EXPECT_TRUE(landed) << "change " << i << " never reached the screen";
    }
    stats.late = hand.counts().lateReleases;
    stats.missed = hand.counts().missedReleases;
    return stats;
}

TEST(PersonHand, ReactionDelaysSpreadAroundTheMean) {
    PersonHand::Timing timing;
    timing.lateReleaseChance = 0.0;
    timing.missedReleaseChance = 0.0;
    const DelayStats stats = RunChanges(timing, 400);
    EXPECT_GE(stats.min, timing.reactionMean - timing.reactionSpread - 1e-6);
    // Steps are 1 ms apart, so a move lands on the first step at or after its due time and can
    // measure up to 0.001 s too long. The rest is for rounding in the summed clock.
    EXPECT_LE(stats.max, timing.reactionMean + timing.reactionSpread + 0.0011);
    // Spread out, not one fixed delay.
    EXPECT_LT(stats.min, timing.reactionMean - timing.reactionSpread * 0.5);
    EXPECT_GT(stats.max, timing.reactionMean + timing.reactionSpread * 0.5);
}

TEST(PersonHand, SlipsComeAtAboutTheirChance) {
    const PersonHand::Timing timing;  // 12 % late, 4 % missed
    const DelayStats stats = RunChanges(timing, 4000);
    // 4000 changes give 2000 releases, enough for the measured shares to settle within the
    // tolerances below.
    ASSERT_GT(stats.releases, 1500);
    const double late = static_cast<double>(stats.late) / stats.releases;
    const double missed = static_cast<double>(stats.missed) / stats.releases;
    // A missed release is not also counted as late, so the late share is taken from the remainder:
    // 0.12 * (1 - 0.04) = 0.1152.
    EXPECT_NEAR(late, timing.lateReleaseChance * (1.0 - timing.missedReleaseChance), 0.03);
    EXPECT_NEAR(missed, timing.missedReleaseChance, 0.02);
}

}  // namespace
}  // namespace racetools
