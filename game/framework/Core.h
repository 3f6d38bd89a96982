#pragma once
// Core: the long-lived behaviour that ticks the timer table once per frame and hosts the
// timed routines other code starts on it. The first instance is kept across scene loads;
// any later instance removes its own object.
#include <thread>

#include "engine/core/Behaviour.h"

namespace game {

class Core : public engine::Behaviour {
public:
    // The live instance, or null before the start scene has made one.
    static Core* inst() { return inst_; }

    // Thread the game runs on (recorded when the instance was created); code handed a
    // callback from elsewhere compares against it.
    std::thread::id mainThreadID;

    void Awake() override;
    // Ticks TimeManager with the scaled frame time, so a paused time scale freezes timers.
    void Update() override;
    void OnDestroy() override;

private:
    static inline Core* inst_ = nullptr;
};

}  // namespace game
