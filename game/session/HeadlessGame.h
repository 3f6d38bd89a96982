#pragma once
// HeadlessGame: the game as `rollgame --headless` runs it, inside another program (race
// benchmarks, tests): a Session on a fixed simulated clock with a fresh in-memory profile, a
// scripted input source for a bot and no race flow of its own (the caller brings one), with
// start-up run until the race scene's first frame, so the race is built. One at a time.
//   session::HeadlessGame game(ROLL_DATA_DIR);
//   if (!game.problem().empty()) ...;
//   game.BuildLevel(7);
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/session/Session.h"

namespace engine {
class Engine;
class ScriptedInput;
}  // namespace engine

namespace game {
class GameControl;
}

namespace session {

class HeadlessGame {
public:
    static constexpr double kFrameDt = 1.0 / 45.0;  // the harness's simulated frame, seconds
    static constexpr int kStartFrames = 450;        // start-up reaches the race within 10 s

    // Reads the packaged data from `dataRoot`; all randomness from `seed`.
    explicit HeadlessGame(const std::filesystem::path& dataRoot, std::uint64_t seed = 1);

    // "" when the race is built; else what went wrong (the log has the details).
    const std::string& problem() const { return problem_; }

    Session& session() { return session_; }
    engine::Engine& engine() { return session_.engine(); }
    engine::ScriptedInput& input() { return *session_.input(); }
    // The race controller; only while problem() is empty.
    game::GameControl& control();

    // One frame of kFrameDt.
    void Frame();
    // Stores `level` in the profile, rebuilds the race for it (GameControl::NextLevel),
    // readies the race window (its gauge armed, as after a lost race) and runs the frame that
    // frees the old race.
    void BuildLevel(int level);

private:
    Session session_;
    std::string problem_;
};

}  // namespace session
