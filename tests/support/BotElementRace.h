#pragma once
// A headless race of the shipped data over every track element piece, with a bot's look at
// the road counted for heap allocations: shared by the tests that pin that the bots (the
// autoplay policies, the recorder's person-like bot) allocate nothing while they race.
#include <vector>

#include "game/session/HeadlessGame.h"
#include "game/session/bot/RaceFlow.h"
#include "engine/core/Time.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/support/AllocationCounter.h"

namespace rolltest {

// Each element piece once, between stretches of road (piece ids of the race scene's
// catalogue): glider pickup, glide ramp, sand, spring, tilting block, glass, tipping board,
// loose boards, a bridge, the end.
inline const std::vector<int> kEveryElementTrack = {0, 29, 0, 30, 0, 31, 0, 32, 0, 33, 0, 34, 0, 35, 0, 36, 0, 51, 0, 1};

struct BotElementRace {
    float farthest = 0.0f;   // z the player's wheel got to
    long allocations = 0;    // made by the bot's looks once the race ran
    bool racing = false;     // the race was running two seconds in
};

// Races `bot` (anything with BeforeFrame(now)) over kEveryElementTrack for up to 45 s.
// The bot starts the race; its first look after that grows its query buffers to the road in
// view and is not counted.
template <class Bot>
BotElementRace RaceEveryElement(session::HeadlessGame& game, bot::RaceFlow& flow, Bot& player) {
    BotElementRace result;
    game::RacingWheelModel::inst().chosenTrack = kEveryElementTrack;
    game.BuildLevel(1);
    auto frame = [&](bool count) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        SetAllocationCounting(count);
        flow.BeforeFrame(now);
        player.BeforeFrame(now);
        SetAllocationCounting(false);
        game.Frame();
    };
    for (int f = 0; f < 90; ++f) frame(false);
    result.racing = flow.racing();
    if (result.racing) {
        frame(false);
        ResetAllocationCount();
        for (int f = 0; f < 45 * 60 && flow.racing(); ++f) {
            frame(true);
            if (const game::WheelPlayer* wheel = game.control()._wheel) result.farthest = wheel->transform().position().z;
        }
        result.allocations = AllocationCount();
    }
    game::RacingWheelModel::inst().chosenTrack.clear();
    return result;
}

}  // namespace rolltest
