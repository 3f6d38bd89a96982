/*
 * Binds each track behaviour to the name under which data can create it, together with the members
 * that data may set. Registration goes through the registry passed in, one chained call per type.
 * Plain members are bound by member pointer, and a curve that needs its own parser is bound
 * through a pair of functions.
 */
#include "game/track/TrackComponents.h"

#include "game/track/AccelerateCollider.h"
#include "game/track/AcceleratePlateCollider.h"
#include "game/track/AccelerationEffEvent.h"
#include "game/track/Aerate.h"
#include "game/track/AutoDes.h"
#include "game/track/BoardReset.h"
#include "game/track/BridgeControl.h"
#include "game/track/CubeCollider.h"
#include "game/track/CurveField.h"
#include "game/track/DontFall.h"
#include "game/track/EndCollider.h"
#include "game/track/EndPosCollider.h"
#include "game/track/GlassCollider.h"
#include "game/track/GliderColider.h"
#include "game/track/GlidingCollider.h"
#include "game/track/ParticleEndPosFixer.h"
#include "game/track/SandCollider.h"
#include "game/track/SpringCollider.h"

namespace game {

// The strings are lookup keys for scenes and templates, so they have to match the data letter for
// letter, unusual spellings included. Renaming a C++ class or member leaves the key alone;
// changing a key also means changing the data that uses it.
void RegisterTrackComponents(engine::ComponentRegistry& registry) {
    registry.Register<AcceleratePlateCollider>("AcceleratePlateCollider")
        .Field("accelerateTime", &AcceleratePlateCollider::accelerateTime)
        .Field("speedTimes", &AcceleratePlateCollider::speedTimes)
        .Field("endForce", &AcceleratePlateCollider::endForce);
    // A type registered without Field calls can be created by name, but no member of it is exposed
    // here.
    registry.Register<AccelerateCollider>("AccelerateCollider");
    registry.Register<AccelerationEffEvent>("AccelerationEffEvent");
    registry.Register<Aerate>("Aerate");

    // Gliders.
    registry.Register<GliderColider>("GliderColider")
        .Field("springForce", &GliderColider::springForce)
        .Field("height", &GliderColider::height)
        .Field("continueTime", &GliderColider::continueTime)
        .Field("maxSpeedTimes", &GliderColider::maxSpeedTimes)
        .Field("downForce", &GliderColider::downForce)
        .Field("endForce", &GliderColider::endForce);
    // Shares its first four keys with GliderColider but ends in downSpeed, where that type has
    // downForce and endForce, so the two sets of data are not interchangeable.
    registry.Register<GlidingCollider>("GlidingCollider")
        .Field("springForce", &GlidingCollider::springForce)
        .Field("height", &GlidingCollider::height)
        .Field("continueTime", &GlidingCollider::continueTime)
        .Field("maxSpeedTimes", &GlidingCollider::maxSpeedTimes)
        .Field("downSpeed", &GlidingCollider::downSpeed);

    // Terrain pieces.
    registry.Register<SandCollider>("SandCollider")
        .Field("dragMin", &SandCollider::dragMin)
        .Field("dragMax", &SandCollider::dragMax);
    // Only the two forces vary per piece; the push-down time is a compile-time constant of the
    // class.
    registry.Register<SpringCollider>("SpringCollider")
        .Field("springForce", &SpringCollider::springForce)
        .Field("endForce", &SpringCollider::endForce);
    registry.Register<CubeCollider>("CubeCollider");
    registry.Register<GlassCollider>("GlassCollider");
    registry.Register<DontFall>("DontFall");
    registry.Register<BoardReset>("BoardReset");
    registry.Register<BridgeControl>("BridgeControl");

    registry.Register<EndCollider>("EndCollider")
        .Field("SlowDown", &EndCollider::SlowDown)
        .Field("lstAllFloor", &EndCollider::lstAllFloor)
        .Field("cubeParent", &EndCollider::cubeParent);
    registry.Register<EndPosCollider>("EndPosCollider");
    registry.Register<AutoDes>("AutoDes").Field("existTime", &AutoDes::existTime);
    // The work buffer and the particle system reference are left out because Awake fills them.
    // When targetObj is set, its position is used and target is ignored.
    registry.Register<ParticleEndPosFixer>("ParticleEndPosFixer")
        .Field("timeDelay", &ParticleEndPosFixer::timeDelay)
        .Field("target", &ParticleEndPosFixer::target)
        .Field("targetObj", &ParticleEndPosFixer::targetObj)
        .Custom(
            "ani",
            [](ParticleEndPosFixer& fixer, const nlohmann::json& json, std::string& problem) {
                // The curve is parsed straight into the component, and the parser's result and
                // problem text go back to the registry. The second function carries the curve over
                // from an original to its copy.
                return ReadLifeCurve(json, fixer.ani, problem);
            },
            [](ParticleEndPosFixer& copy, const ParticleEndPosFixer& original) { copy.ani = original.ani; });
}

}  // namespace game
