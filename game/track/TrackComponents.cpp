#include "game/track/TrackComponents.h"

namespace game {

void RegisterTrackComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
