#pragma once
// BridgeControl: on the root of a bridge track piece. It tells the race that the level has
// a bridge and removes its piece on a reset; the race then builds a fresh copy, so a replay
// starts with whole boards and joints.
#include "engine/core/Behaviour.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace game {

class BridgeControl : public engine::Behaviour {
public:
    // RACING_WHEEL_GAME_RESET: destroys the whole piece.
    void Reset3(const Payload& obj);

    void Start() override;

private:
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
