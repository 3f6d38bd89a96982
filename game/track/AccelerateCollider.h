#pragma once
// AccelerateCollider: the end accelerator, a trigger volume near the end of the track that
// starts the final acceleration of any wheel entering it (the wheel itself makes sure that
// happens once per run).
#include "engine/core/Behaviour.h"

namespace game {

class AccelerateCollider : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
