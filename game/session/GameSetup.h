#pragma once
// The pieces Session builds a game from: every component type scenes may name, the physics
// world with the packaged layer matrix, and the start scene the start-up flow runs from.
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class PhysicsWorld;
}  // namespace engine

namespace session {

inline constexpr std::string_view kStartScene = "Preload";  // start-up scene
inline constexpr std::string_view kRaceScene = "Demo0";     // the race scene

// Every component type scenes may name: the engine's (physics, audio, effects, render) and the game's.
void RegisterAllComponents(engine::Engine& engine);

// The physics world with the packaged layer matrix "bundle/physicsLayers"; null, with the
// reason in `problem` (naming the file), when the matrix is missing or malformed, since
// lanes must never meet each other.
std::unique_ptr<engine::PhysicsWorld> MakePhysicsWorld(std::string& problem);

// Loads the start scene "Preload"; its start-up objects bring the race scene "Demo0" over
// the first frames. False, with the scene named in `problem`, when it fails.
bool LoadStartScenes(std::string& problem);

}  // namespace session
