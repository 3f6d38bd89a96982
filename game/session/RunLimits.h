#pragma once
// The sound ranges of a run's numbers, shared by rollgame's command line and the input
// script reader, so that neither lets through a value the game cannot run with.
#include <cstdint>

#include "game/framework/CharModel.h"

namespace session {

// The longest run, in simulated seconds (about 115 days): --max-seconds, --screenshot-at,
// a script's waits and timeouts. Longer can never be reached by a run anyway, and the
// frame clock stays exact to well under a microsecond up to it.
inline constexpr double kMaxRunSeconds = 1e7;

// The latest wall-clock instant a run may see, seconds since 1970: 2100-01-01 00:00 UTC.
// The game counts UTC seconds in 32 bits (good until 2106); the margin leaves room for a
// long run and clock jumps. The earliest is 0 (1970-01-01).
inline constexpr double kLatestClock = 4102444800.0;

// The most finished races one run may ask for (--races): the default time limit of a
// racing run is 600 s per race and stays within kMaxRunSeconds.
inline constexpr int kMaxRaces = 10000;

// The highest race level that may be stored from the command line (--level): the highest
// the profile keeps.
inline constexpr int kMaxLevel = game::CharModel::kMaxLevel;

}  // namespace session
