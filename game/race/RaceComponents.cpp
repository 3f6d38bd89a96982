#include "game/race/RaceComponents.h"

namespace game {

void RegisterRaceComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
