#pragma once
// HeadlessGame: the game as `rollgame --headless` runs it, inside another program (race
// benchmarks, content tools, tests): a fresh profile in a temporary folder, every component
// type registered, the physics world, a scripted input source for a bot, and the start
// scenes loaded with their first frame run, so the race is built. One at a time; it resets
// the game's singletons when it starts and ends.
//   bot::HeadlessGame game(ROLL_DATA_DIR);
//   if (!game.problem().empty()) ...;
//   game.BuildLevel(7);
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
class ScriptedInput;
}  // namespace engine

namespace game {
class GameControl;
}

namespace bot {

class HeadlessGame {
public:
    static constexpr double kFrameDt = 1.0 / 45.0;  // the harness's simulated frame, seconds

    // Reads the packaged data from `dataRoot`; all randomness from `seed`.
    explicit HeadlessGame(const std::filesystem::path& dataRoot, std::uint64_t seed = 1);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // "" when the race is built; else what went wrong (the log has the details).
    const std::string& problem() const { return problem_; }

    engine::Engine& engine() { return *engine_; }
    engine::ScriptedInput& input() { return *input_; }
    // The race controller; only while problem() is empty.
    game::GameControl& control();

    // One frame of kFrameDt.
    void Frame();
    // Stores `level` in the profile, rebuilds the race for it (GameControl::NextLevel) and
    // runs the frame that frees the old race.
    void BuildLevel(int level);

private:
    std::filesystem::path dataDir_;  // the profile's temporary folder
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;
    std::string problem_;
};

}  // namespace bot
