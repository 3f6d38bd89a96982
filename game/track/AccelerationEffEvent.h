#pragma once
// AccelerationEffEvent: sits on a looping particle effect of the final run and stops the
// loop when the player's final acceleration is nearly over (END_EFF_CLOSE).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class AccelerationEffEvent : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> _particleSystem;  // the system on this object

    // END_EFF_CLOSE: stops emitting if the system is playing (the payload is ignored).
    void CloseLoop(const Payload& obj);

    void Awake() override;

private:
    Subscription onEndEffClose_;  // END_EFF_CLOSE
};

}  // namespace game
