#include "game/session/HeadlessGame.h"

#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/race/GameControl.h"
#include "game/session/bot/RaceWindowHand.h"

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
    // Start-up: the preload window brings the race scene, which builds the race in its first frame.
    for (int frame = 0; frame < kStartFrames && !session_.raceChecked(); ++frame) Frame();
    problem_ = session_.raceChecked() ? session_.buildProblem()
                                      : "start-up did not bring the race scene within " +
                                            std::to_string(kStartFrames) + " frames";
}

game::GameControl& HeadlessGame::control() { return *game::GameControl::inst(); }

void HeadlessGame::Frame() { session_.Frame(); }

void HeadlessGame::BuildLevel(int level) {
    engine::Prefs::SetInt(game::CharModel::kLevelKey, level);
    control().NextLevel();
    // The race window gets ready for it as after a lost race: its gauge is armed again.
    bot::ReadyRaceWindow(false);
    Frame();
}

}  // namespace session
