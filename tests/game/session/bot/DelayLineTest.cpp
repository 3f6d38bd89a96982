// The bot's reaction delay: a decision acts only once it is `delay` seconds old.
#include <vector>

#include <gtest/gtest.h>

#include "game/session/bot/DelayLine.h"

namespace bot {
namespace {

constexpr double kFrame = 1.0 / 45.0;

TEST(DelayLineTest, ADecisionActsAfterTheDelayAndNotAFrameBefore) {
    DelayLine line(0.15, true);
    // Frames 0..20 at 45 fps; the decision flips to false at frame 3 (t = 0.0667).
    int firstFalse = -1;
    for (int f = 0; f <= 20; ++f) {
        const bool acted = line.Push(f * kFrame, f < 3);
        if (!acted && firstFalse < 0) firstFalse = f;
    }
    // 3 / 45 + 0.15 = 0.2167 s: frame 9.75, so frame 10 is the first whose time has passed it.
    EXPECT_EQ(firstFalse, 10);
}

TEST(DelayLineTest, AShortFlickerStillReachesTheHandLater) {
    // What the eyes saw for two frames is acted on, just late: a person cannot undo a reaction.
    DelayLine line(0.1, false);
    std::vector<bool> acted;
    for (int f = 0; f < 20; ++f) acted.push_back(line.Push(f * 0.02, f == 5 || f == 6));
    for (int f = 0; f < 20; ++f) EXPECT_EQ(acted[f], f == 10 || f == 11) << "frame " << f;
}

TEST(DelayLineTest, ResetDropsWhatWasPendingAndActsOnTheNewValueAtOnce) {
    DelayLine line(0.5, false);
    line.Push(0.0, true);
    line.Push(0.1, true);
    line.Reset(false);
    for (int f = 0; f < 10; ++f) EXPECT_FALSE(line.Push(0.2 + f * 0.1, false)) << "frame " << f;
}

TEST(DelayLineTest, TinyFramesKeepTheWholeDelay) {
    // A millisecond frame time puts thousands of frames inside one delay: the change made
    // at frame 2000 must act exactly one second later, not earlier.
    DelayLine line(1.0, false);
    int firstTrue = -1;
    for (int f = 0; f < 5000 && firstTrue < 0; ++f) {
        if (line.Push(f * 0.001, f >= 2000)) firstTrue = f;
    }
    EXPECT_EQ(firstTrue, 3000);
}

}  // namespace
}  // namespace bot
