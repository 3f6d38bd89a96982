// Timing the start gauge: a tap only where both the needle now and the one the next frame
// shows are in the perfect zone.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/hud/StartGauge.h"
#include "game/session/bot/NeedleWatch.h"

namespace bot {
namespace {

TEST(NeedleWatch, TapsOnlyWhenNowAndNextFrameAreBothPerfect) {
    const struct {
        const char* name;
        float before;
        float now;
        bool tap;
    } cases[] = {
        {"rising into the zone", 38.0f, 46.0f, true},
        {"near the top, slowing", 78.0f, 79.5f, true},
        {"falling, still well inside", 70.0f, 62.0f, true},
        {"falling, the next frame leaves the zone", 56.0f, 48.0f, false},
        {"below the zone", 20.0f, 30.0f, false},
        {"just under the spare degrees", 40.0f, 44.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NeedleWatch watch;
        EXPECT_FALSE(watch.See(c.before));
        EXPECT_EQ(watch.See(c.now), c.tap);
    }
}

TEST(NeedleWatch, TheFirstSightOfASwingNeverTaps) {
    NeedleWatch watch;
    EXPECT_FALSE(watch.See(70.0f));
    EXPECT_TRUE(watch.See(72.0f));
    watch.Reset();
    EXPECT_FALSE(watch.See(72.0f)) << "a new swing: no pace yet";
}

TEST(NeedleWatch, OnTheGaugesSwingEveryTapLandsPerfect) {
    // The needle swings -80..80 over 0.7 s each way (in-out sine), read once a frame at 45 fps;
    // whichever of now and the next frame the window reads, a tap gives grade 0.
    auto needle = [](double t) {
        const double phase = std::fmod(t, 1.4);
        const double u = phase < 0.7 ? phase / 0.7 : 2.0 - phase / 0.7;
        return static_cast<float>(-80.0 + 160.0 * (1.0 - std::cos(std::numbers::pi * u)) / 2.0);
    };
    NeedleWatch watch;
    int taps = 0;
    for (int frame = 0; frame < 45 * 3; ++frame) {
        const double t = frame / 45.0;
        if (!watch.See(needle(t))) continue;
        ++taps;
        EXPECT_EQ(game::StartGrade(needle(t)), 0) << t;
        EXPECT_EQ(game::StartGrade(needle(t + 1.0 / 45.0)), 0) << t;
    }
    EXPECT_GT(taps, 0) << "the swing reaches the zone twice a second";
}

}  // namespace
}  // namespace bot
