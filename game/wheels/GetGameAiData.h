#pragma once
// GetGameAiData: the recorder of AI paths. While recording it notes a grow step where the
// player presses and a shrink step where the player releases (at the player's wheel z), and
// on PassGame writes the run as an AiData file "LevelData/Ai/{level}_{n}.json" under a data
// folder. Used by the path-recording tool; nothing in the race starts or finishes it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/wheels/AiData.h"

namespace game {

class GetGameAiData : public engine::Behaviour {
public:
    // Stored counter of the path files written for a level.
    static constexpr std::string_view kCounterFormat = "AI_Level{0}";

    // The live recorder, or null.
    static GetGameAiData* inst() { return inst_; }

    bool _timeStart = false;          // recording
    float timeStep = 0;               // seconds since the last step was noted
    float timeAll = 0;                // seconds of the finished run
    float passScore = 0;              // score given when the run was finished
    std::vector<AiStep> _lstAllStep;  // the steps noted so far
    float _beginSec = 0;              // time the recording began
    int levels = 0;                   // level of the finished run
    // Data folder SaveData writes under (the repository's data/ for the tool); empty means
    // the resource root.
    std::filesystem::path saveRoot;

    void StartGame();
    void TimeStart();
    // Ends the recording with its score and level and saves it (SaveData).
    void PassGame(float passScors, int level);
    // Writes "<saveRoot>/LevelData/Ai/{levels}_{n}.json"; returns the file, empty on failure.
    std::filesystem::path SaveData();
    // The device variant: deletes "FileName.txt" in `folder`, then appends the JSON as one
    // line to "{levels}_{n}.json" there. Returns the file, empty on failure.
    std::filesystem::path AnidorSaveData(const std::filesystem::path& folder);
    // "{level}_{n}" with n the stored counter of the level (1 when never stored), which is
    // then advanced.
    static std::string GetDataName(int level);
    // The recorded run as a path record.
    AiData Recorded() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Note(int scaleType);

    static inline GetGameAiData* inst_ = nullptr;
};

}  // namespace game
