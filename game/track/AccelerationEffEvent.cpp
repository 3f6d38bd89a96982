/*
 * Looks up its object's particle system once in Awake and stops it when END_EFF_CLOSE arrives.
 */
#include "game/track/AccelerationEffEvent.h"

#include "engine/effects/ParticleSystem.h"
#include "game/framework/Message.h"

namespace game {

void AccelerationEffEvent::Awake() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
    onEndEffClose_ = Message::Subscribe(MsgType::END_EFF_CLOSE, Listener::Of(this, &AccelerationEffEvent::CloseLoop));
}

void AccelerationEffEvent::CloseLoop(const Payload& /*obj*/) {
    // With no system found, the message does nothing.
    if (_particleSystem && _particleSystem->IsPlaying()) _particleSystem->Stop();
}

}  // namespace game
