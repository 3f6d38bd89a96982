/*
 * Makes the three wheel behaviours and the path recorder creatable by name. The wheels share one
 * field table, WheelFields, while the recorder is registered without fields.
 */
#include "game/wheels/WheelComponents.h"

#include "game/wheels/GetGameAiData.h"
#include "game/wheels/WheelAi.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {

namespace {

// The wheel fields a template may set, shared by the three wheel behaviours.
template <class T>
void WheelFields(engine::ComponentTypeBuilder<T> type) {
    // The pointers name WheelControl members even when T is a derived wheel, so a field that
    // WheelAi redeclares under the same name would still be set in the base class.
    type.Field("runWayNumber", &WheelControl::runWayNumber)
        .Field("names", &WheelControl::names)
        .Field("minScale", &WheelControl::minScale)
        .Field("maxScale", &WheelControl::maxScale)
        .Field("colliderMin", &WheelControl::colliderMin)
        .Field("colliderMax", &WheelControl::colliderMax)
        .Field("playerState", &WheelControl::playerState)
        .Field("maxCameraDis", &WheelControl::maxCameraDis)
        .Field("maxForce", &WheelControl::maxForce)
        .Field("maxSpeed", &WheelControl::maxSpeed)
        .Field("timesAcceleration", &WheelControl::timesAcceleration);
}

}  // namespace

void RegisterWheelComponents(engine::ComponentRegistry& registry) {
    // Register returns the typed builder that WheelFields fills, so a field added there reaches
    // all three wheels at once.
    WheelFields(registry.Register<WheelControl>("WheelControl"));
    WheelFields(registry.Register<WheelPlayer>("WheelPlayer"));
    WheelFields(registry.Register<WheelAi>("WheelAi"));
    registry.Register<GetGameAiData>("GetGameAiData");
}

}  // namespace game
