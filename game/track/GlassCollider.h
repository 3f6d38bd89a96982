#pragma once
// GlassCollider: a glass pane across the road. The first wheel to enter its trigger volume
// in a race shatters it (the burst shows on that wheel's name tag for 2 s, the pane goes
// away); a reset puts the pane back. Solid colliders on the pane only stop a wheel: a piece
// can place the trigger where only a grown wheel reaches it.
#include "engine/core/Behaviour.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class GameObject;
}

namespace game {

class GlassCollider : public engine::Behaviour {
public:
    static constexpr float kBurstSeconds = 2.0f;  // how long the burst effect lives

    bool onColl = false;  // already shattered this race

    // RACING_WHEEL_GAME_RESET: the pane is whole again.
    void OnClickRetry(const Payload& obj);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Shatter(engine::GameObject& touching);
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
