#pragma once
// Registers the race controller, level assets and cameras behaviours with the component registry, so that scenes and
// templates can create them and set their fields.
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterRaceComponents(engine::ComponentRegistry& registry);

}  // namespace game
