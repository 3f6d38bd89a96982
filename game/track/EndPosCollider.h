#pragma once
// EndPosCollider: the solid finish ground behind the end line. A wheel touching it is told
// it has reached the finish (WheelControl::OnEnePos): the player's wheel starts waiting
// for rest, an AI wheel stops steering.
#include "engine/core/Behaviour.h"

namespace game {

class EndPosCollider : public engine::Behaviour {
public:
    void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace game
