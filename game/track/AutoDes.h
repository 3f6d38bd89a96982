#pragma once
// AutoDes: destroys its object a set time after it was created (short-lived effects).
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class AutoDes : public engine::Behaviour {
public:
    float existTime = 0.0f;  // seconds the object lives from its creation (scaled time)

    // The count starts when the object is created, not at its first frame; a disabled
    // AutoDes still removes its object.
    void Awake() override;

private:
    static engine::Routine DestroyAfter(AutoDes* self);

    float bornAt_ = 0.0f;  // scaled time of creation
};

}  // namespace game
