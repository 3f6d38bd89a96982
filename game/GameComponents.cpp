/*
 * Fills the engine's component registry with the start-up behaviours, then passes the same
 * registry to the race, wheel and track code, which add their own.
 */
#include "game/GameComponents.h"

#include "game/framework/Core.h"
#include "game/framework/startup/FGUIInit.h"
#include "game/framework/startup/GameInit.h"
#include "game/framework/startup/InitPreload.h"
#include "game/race/RaceComponents.h"
#include "game/track/TrackComponents.h"
#include "game/wheels/WheelComponents.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Scenes and templates use this string, so keep it if the class is renamed.
    registry.Register<Core>("Core");
    registry.Register<GameInit>("GameInit");
    registry.Register<FGUIInit>("FGUIInit");
    registry.Register<InitPreload>("InitPreload");
    RegisterRaceComponents(registry);
    RegisterWheelComponents(registry);
    RegisterTrackComponents(registry);
}

}  // namespace game
