#pragma once
// RaceWindowStandIn: what the race window will do for music and settings, until it exists.
// When the preload window gives way (PRELOAD_FINISH), it starts the race music on the sound
// service's music channel and puts the Lobby package's settings button ("BtnSetting") on
// the UI root's top right corner; the button opens SETTING. Only the button itself takes
// touches, so the race's hold-to-grow input elsewhere on the screen is untouched.
// The race window replaces this component (and its object in the start scene).
#include "engine/core/Behaviour.h"
#include "engine/ui/GObject.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class UIBtnSetting;

class RaceWindowStandIn : public engine::Behaviour {
public:
    // Distance of the button from the root's top and right edges, UI pixels.
    static constexpr float kMargin = 24.0f;

    // Kept across scene loads: it is made in the start scene and acts in the race scene.
    // The start scene loaded again (a language change) makes another, which removes its
    // own object: the first one goes on.
    void Awake() override;
    void OnDestroy() override;

    // The settings button on the root, or null before PRELOAD_FINISH.
    UIBtnSetting* settingButton() const { return button_.get(); }

private:
    void OnPreloadFinish();
    void ShowSettingButton();

    static inline RaceWindowStandIn* inst_ = nullptr;
    engine::ui::UIRef<UIBtnSetting> button_;
    bool listening_ = false;
};

void RegisterRaceWindowStandIn(engine::ComponentRegistry& registry);

}  // namespace game
