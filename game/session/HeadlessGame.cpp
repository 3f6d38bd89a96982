#include "game/session/HeadlessGame.h"

#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/race/GameControl.h"

namespace session {
namespace {

SessionDescription Describe(const std::filesystem::path& dataRoot, std::uint64_t seed) {
    SessionDescription d;
    d.seed = seed;
    d.clock = {.simulated = true, .start = kFixedClockStart};
    d.dataRoot = dataRoot;
    d.userData = UserData::InMemory;
    d.raceFlow.reset();
    d.frameDt = HeadlessGame::kFrameDt;
    d.raceWanted = true;
    return d;
}

}  // namespace

HeadlessGame::HeadlessGame(const std::filesystem::path& dataRoot, std::uint64_t seed)
    : session_(Describe(dataRoot, seed)) {
    problem_ = session_.problem();
    if (!problem_.empty()) return;
    Frame();
    problem_ = session_.buildProblem();
}

game::GameControl& HeadlessGame::control() { return *game::GameControl::inst(); }

void HeadlessGame::Frame() { session_.Frame(); }

void HeadlessGame::BuildLevel(int level) {
    engine::Prefs::SetInt(game::CharModel::kLevelKey, level);
    control().NextLevel();
    Frame();
}

}  // namespace session
