#pragma once
// Registers the track elements behaviours with the component registry, so that scenes and
// templates can create them and set their fields.
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterTrackComponents(engine::ComponentRegistry& registry);

}  // namespace game
