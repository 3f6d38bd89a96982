#pragma once
// AutoDes: destroys its object a set time after it was created (short-lived effects).
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class AutoDes : public engine::Behaviour {
public:
    float existTime = 0.0f;  // seconds the object lives (scaled time)

    void Start() override;

private:
    static engine::Routine DestroyAfter(AutoDes* self, float seconds);
};

}  // namespace game
