#pragma once
// The range of designed levels that the content cycles through once the player is past
// the last one, read from the packaged "bundle/levelLoop" ({"min": int, "max": int}).
#include <string_view>

namespace game {

struct LevelLoop {
    int levelLoopMin = 6;   // first level of the cycle
    int levelLoopMax = 50;  // last designed level

    static constexpr std::string_view kResource = "bundle/levelLoop";

    // Reads the resource. A missing member keeps its default. A file that is missing or
    // does not parse (logged by the resource loader), or is malformed (not an object, a
    // member that is not an integer, min outside 1..max; logged here with the file name)
    // gives the defaults.
    static LevelLoop Load();
};

// The level whose designed content is built for race level `level`: the level itself up
// to levelLoopMax, then a cycle through levelLoopMin - 1 .. levelLoopMax - 1.
int AssetLevelFor(int level, const LevelLoop& loop);

}  // namespace game
