#pragma once
// Registers the wheels behaviours with the component registry, so that scenes and
// templates can create them and set their fields.
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterWheelComponents(engine::ComponentRegistry& registry);

}  // namespace game
