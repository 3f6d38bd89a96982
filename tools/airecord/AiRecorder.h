#pragma once
// AiRecorder: records the AI path of one level. A headless race of the level with a fresh
// profile (so the recorder's stored counter starts at 1), the path recorder GetGameAiData
// started with the race, a PersonBot playing, and PassGame with the slot's coins when the
// player's wheel stops: the recorder writes "<out>/LevelData/Ai/{level}_1.json".
// The race reads the data through a stand-in folder whose AI paths are all empty: the
// opponents' lanes touch the player's run (the shared finish area, the physics solver's
// shared iterations), so a recording must not depend on the paths recorded before it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/session/bot/RaceFlow.h"
#include "game/wheels/AiData.h"
#include "tools/airecord/PersonBot.h"

namespace racetools {

struct RecordSetup {
    std::filesystem::path dataRoot;  // packaged data the race is built from
    std::filesystem::path outRoot;   // the recorder writes <outRoot>/LevelData/Ai/
    int level = 1;
    std::uint64_t seed = 1;          // run seed; the level's race and bot draw from RaceSeed(seed, level)
    double maxSeconds = 300.0;       // simulated seconds a race may take
    double stallSeconds = 15.0;      // seconds without progress after which the race is given up
    PersonBot::Traits traits;
};

struct Recording {
    std::string problem;             // empty when the file was written and reads back as a path
    std::filesystem::path file;      // the file written
    game::AiData path;               // what it holds
    bot::RaceResult result;          // how the recorded race ended
    PersonBot::Counts counts;        // the bot's presses, releases and slips
};

// The seed of level `level`'s race in a recording run with seed `seed`: the same level and
// seed give the same race, different levels of one run differ.
std::uint64_t RaceSeed(std::uint64_t seed, int level);

// The race picks its AI paths from "LevelData/Ai/1_1" to "LevelData/Ai/{kAiPathFiles}_1".
inline constexpr int kAiPathFiles = 49;

// Makes `folder` read like `dataRoot` (links to its entries) except that LevelData/Ai holds
// the kAiPathFiles paths, each without steps. False, with the reason in `problem`, when a
// link or file cannot be made.
bool MakeStandInData(const std::filesystem::path& dataRoot, const std::filesystem::path& folder, std::string& problem);

Recording RecordLevel(const RecordSetup& setup);

}  // namespace racetools
