/*
 * Runs the game without a window on a temporary profile folder. The constructor prepares
 * process-wide state first, then the engine, its physics and input, the start scenes and one
 * frame. It returns early at a failed step, so the problem text must be checked before a frame or
 * level is run. Two instances alive together would share the clock, settings and game state.
 */
#include "app/bot/HeadlessGame.h"

#include <cstdlib>
#include <system_error>

#include "app/bot/GameSetup.h"
#include "app/bot/RaceFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/GameState.h"
#include "game/race/GameControl.h"

namespace bot {

namespace fs = std::filesystem;

HeadlessGame::HeadlessGame(const fs::path& dataRoot, std::uint64_t seed) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "rollgame-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in this buffer, so pattern holds the real folder
    // path afterwards.
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a temporary folder for the profile";
        return;
    }
    dataDir_ = pattern;
    engine::WallClock::SetSimulated(1700000000.0);
    engine::Random::InitState(seed);
    engine::Resources::SetRoot(dataRoot);
    engine::Prefs::Open(dataDir_ / "prefs.db");
    game::ResetGameState();
    engine_ = std::make_unique<engine::Engine>();
    RegisterAllComponents(*engine_);
    std::unique_ptr<engine::PhysicsWorld> physics = MakePhysicsWorld(problem_);
    if (!physics) return;
    engine_->SetPhysics(std::move(physics));
    auto input = std::make_unique<engine::ScriptedInput>();
    input_ = input.get();
    engine_->SetInputSource(std::move(input));
    if (!LoadStartScenes(problem_)) return;
    Frame();
    problem_ = RaceFlow::BuildProblem(true);
}

HeadlessGame::~HeadlessGame() {
    // The engine goes while the settings are still open, and they close before their folder is
    // deleted.
    engine_.reset();
    game::ResetGameState();
    // Empty when mkdtemp failed, which is before the settings were opened.
    if (dataDir_.empty()) return;
    engine::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

game::GameControl& HeadlessGame::control() { return *game::GameControl::inst(); }

void HeadlessGame::Frame() { engine_->Frame(kFrameDt); }

void HeadlessGame::BuildLevel(int level) {
    engine::Prefs::SetInt(game::CharModel::kLevelKey, level);
    control().NextLevel();
    Frame();
}

}  // namespace bot
