#include "game/GameComponents.h"

#include "game/framework/Core.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<Core>("Core");
}

}  // namespace game
