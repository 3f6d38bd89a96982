#pragma once
// AiData: one recorded run of a person, played back by an AI wheel: grow or shrink
// commands at track positions, in increasing z. Read from and written to the JSON of
// "LevelData/Ai/{level}_{n}".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AiStep {
    float posZ = 0;     // track position (metres) at which the command applies
    int scaleType = 0;  // 0 = grow (big), anything else = shrink (small)
};

struct AiData {
    float passTime = 0;  // seconds of the recorded run (not used by the race)
    float passScor = 0;  // score of the recorded run (not used by the race)
    std::vector<AiStep> lstAllStep;

    // Reads a path file's JSON text; on failure returns nothing and sets `problem` to the
    // key or position and what is wrong ("lstAllStep[3].posZ: expects a number").
    static std::optional<AiData> FromJson(std::string_view text, std::string& problem);
    std::string ToJson() const;
};

}  // namespace game
