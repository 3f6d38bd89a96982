#pragma once
// Registers every behaviour of the game with the engine, so that scenes and templates
// can name them. Call once after creating the Engine, before loading a scene.
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
