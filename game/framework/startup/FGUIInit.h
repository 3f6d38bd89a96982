#pragma once
// FGUIInit: the UI's set-up at start-up, kept across scene loads: the game's markup parser,
// windows that stay where they are when clicked, the modal wait pane (which goes as soon as
// the start scene or the race scene is in), windows' packages loaded through UITool, the
// default button sound played through the sound service, and the interface sounds following
// its effects switch. A later instance removes its own object.
#include "engine/core/Behaviour.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace game {

class FGUIInit : public engine::Behaviour {
public:
    static constexpr const char* kButtonSound = "Sound/button_click";

    static FGUIInit* inst() { return inst_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnMuteUpdate(const Payload&);

    static inline FGUIInit* inst_ = nullptr;
    int sceneListener_ = 0;
    Subscription onMute_;
};

}  // namespace game
