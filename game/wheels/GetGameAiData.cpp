/*
 * Turns the player's presses and releases into a replayable path and stores it as JSON. TimeStart
 * opens a recording, Update hands button edges to Note, which appends to _lstAllStep, and PassGame
 * closes the recording, fills in the totals and calls SaveData. Both save methods read the level,
 * totals and steps from the members, so these must be set before a save.
 */
#include "game/wheels/GetGameAiData.h"

#include <fstream>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/StoredInt.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {

void GetGameAiData::Awake() { inst_ = this; }

void GetGameAiData::OnDestroy() {
    // Only the registered recorder clears the pointer, so destroying an older one after a newer
    // one has woken leaves the newer reachable.
    if (inst_ == this) inst_ = nullptr;
}

void GetGameAiData::StartGame() { TimeStart(); }

void GetGameAiData::TimeStart() {
    _timeStart = true;
    _beginSec = engine::Time::time();
    _lstAllStep.clear();
    _lstAllStep.push_back({timeStep, 0});
}

void GetGameAiData::Update() {
    if (!_timeStart) return;
    timeStep += engine::Time::deltaTime();
    // The press is tested before the release, so a click that begins and ends within one frame is
    // noted as grow, then shrink.
    if (engine::Input::GetMouseButtonDown(0)) Note(0);
    if (engine::Input::GetMouseButtonUp(0)) Note(1);
}

void GetGameAiData::Note(int scaleType) {
    const GameControl* gc = GameControl::inst();
    if (!gc || !gc->_wheel) return;
    float z = gc->_wheel->transform().position().z;
    // A wheel that rolled back would write a step behind the previous one, which the path
    // reader refuses. Playback applies such a step right after the previous one anyway, so
    // noting it at the previous step's z plays the same.
    if (!_lstAllStep.empty() && z < _lstAllStep.back().posZ) z = _lstAllStep.back().posZ;
    _lstAllStep.push_back({z, scaleType});
    timeStep = 0;
}

void GetGameAiData::PassGame(float passScors, int level) {
    _timeStart = false;
    passScore = passScors;
    levels = level;
    timeAll = engine::Time::time() - _beginSec;
    SaveData();
}

std::string GetGameAiData::GetDataName(int level) {
    // Each call uses up a number, whether or not a file follows: with 3 stored for level 7 it
    // returns "7_3" and leaves 4.
    const std::string key = fmt::format(fmt::runtime(kCounterFormat), level);
    // The counter only counts up; a damaged one starts again from a sound number.
    const int n = ReadStoredInt("GetGameAiData", key, {1, std::numeric_limits<int>::max() - 1, 1});
    // The bound of max - 1 on n keeps this sum within int.
    engine::Prefs::SetInt(key, n + 1);
    return fmt::format("{}_{}", level, n);
}

AiData GetGameAiData::Recorded() const {
    AiData data;
    data.passTime = timeAll;
    data.passScor = passScore;
    data.lstAllStep = _lstAllStep;
    return data;
}

std::filesystem::path GetGameAiData::SaveData() {
    const std::filesystem::path root = saveRoot.empty() ? engine::Resources::Root() : saveRoot;
    const std::filesystem::path folder = root / "LevelData" / "Ai";
    std::error_code error;
    // With an error code passed, a failure here does not throw; it surfaces below, when the stream
    // cannot be opened or written.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / (GetDataName(levels) + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Recorded().ToJson() << '\n';
    if (!out) {
        engine::Log::Errorf("GetGameAiData: cannot write {}", file.string());
        return {};
    }
    return file;
}

std::filesystem::path GetGameAiData::AnidorSaveData(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::remove(folder / "FileName.txt", error);
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / (GetDataName(levels) + ".json");
    // Appending keeps what a file of the same name already holds, where SaveData would replace it.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << Recorded().ToJson() << '\n';
    if (!out) {
        engine::Log::Errorf("GetGameAiData: cannot write {}", file.string());
        return {};
    }
    return file;
}

}  // namespace game
