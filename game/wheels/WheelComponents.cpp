#include "game/wheels/WheelComponents.h"

namespace game {

void RegisterWheelComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
