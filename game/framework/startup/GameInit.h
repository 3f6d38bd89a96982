#pragma once
// GameInit: the start-up object of the start scene, kept across scene loads. When created
// it sets the engine up (frame rate, resolution, the screen kept on), sends the log's
// errors to the crash reports, registers the windows, starts the daily data, the
// first-start time and the skin data; when it starts it starts the SDK layer and the ad
// layer (once the remote configuration is ready). It handles pause, focus loss and quit
// (a resume may show the resume interstitial) for the whole game, and each frame the
// developer-console key (keypad minus) and the device back key. A later instance removes its own object.
#include "engine/core/Behaviour.h"
#include "game/framework/Subscription.h"

namespace game {

class GameInit : public engine::Behaviour {
public:
    static GameInit* inst() { return inst_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnApplicationPause(bool pause) override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    static inline GameInit* inst_ = nullptr;
    Subscription onDependencesOver_;
};

}  // namespace game
