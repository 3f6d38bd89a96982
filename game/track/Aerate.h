#pragma once
// Aerate: a charge pickup along the player's track. A wheel touching it makes it vanish in
// a burst whose particles home onto the wheel; only the player's wheel counts the charge
// (which strengthens its final acceleration), so a pickup an AI wheel takes is lost.
#include "engine/core/Behaviour.h"

namespace game {

class Aerate : public engine::Behaviour {
public:
    static constexpr float kBurstSeconds = 5.0f;  // lifetime of the pickup burst

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
