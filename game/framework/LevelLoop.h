#pragma once
// The range of designed levels that the content cycles through once the player is past
// the last one, read from the packaged "bundle/levelLoop" ({"min": int, "max": int}).
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct LevelLoop {
    int levelLoopMin = 6;   // first level of the cycle
    int levelLoopMax = 50;  // last designed level

    static constexpr std::string_view kResource = "bundle/levelLoop";
    // The most designed levels a loop may name: each is a file of its own, and 50 ship.
    static constexpr int kMaxLevels = 1000;

    // Reads the resource. A missing member keeps its default. A file that is missing or
    // does not parse (logged by the resource loader), or is malformed (not an object, a
    // member that is not an integer, min outside 2..max, max above kMaxLevels; logged here
    // with the file name) gives the defaults.
    static LevelLoop Load();

    // Checks a parsed "bundle/levelLoop" document and reads it into `out`; a missing member
    // keeps the value `out` already has. When it does not fit (not an object, an unknown
    // key, a member that is not an integer, min outside 2..max, max above kMaxLevels)
    // returns false with `problem` saying what and where ("min: expects an integer, got
    // string \"six\"") and leaves `out` unchanged. Load uses it; the level model uses it to refuse a bad file.
    static bool Read(const nlohmann::json& json, LevelLoop& out, std::string& problem);
};

// The level whose designed content is built for race level `level`: the level itself up
// to levelLoopMax, then a cycle through levelLoopMin - 1 .. levelLoopMax - 1.
int AssetLevelFor(int level, const LevelLoop& loop);

}  // namespace game
