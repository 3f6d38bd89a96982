#pragma once
// Content checks of the race's tuning and catalogue files, read by the game's own models:
// "cfg/RacingWheelModelData", "bundle/levelLoop" and "cfg/aiLevelData" (RacingWheelModel),
// "bundle/toolsData" (ToolsModel) with a wheel template "Prefabs/Wheel{id}" per skin, and
// the AI path files "LevelData/Ai/{level}_{n}".
#include <vector>

#include "tools/validate/CheckContext.h"

namespace validate {

// What the later checks need from the models.
struct ModelFacts {
    bool modelLoaded = false;
    int levelLoopMax = 50;     // levels 1..max are read by the game
    std::vector<int> skinIds;  // catalogue ids, in file order
};

ModelFacts CheckModels(CheckContext& context);

// The AI paths the race picks from ("LevelData/Ai/1_1" .. "49_1") exist, and every path file
// parses and lists its steps in increasing z.
void CheckAiPaths(CheckContext& context);

// Number of AI path files the race picks from: "LevelData/Ai/{1..kAiPathFiles}_1".
inline constexpr int kAiPathFiles = 49;

}  // namespace validate
