#include "game/framework/startup/FGUIInit.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/sound/SoundTool.h"
#include "game/framework/startup/AssetManager.h"
#include "game/framework/startup/LobbyUtils.h"
#include "game/framework/startup/UITool.h"
#include "game/framework/text/MyUBBParser.h"
#include "game/ui/generated/UIModalWaitingFrame.h"

namespace game {

void FGUIInit::Awake() {
    if (inst_ && inst_ != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    inst_ = this;
    engine::Object::DontDestroyOnLoad(&gameObject());
    onMute_ = SoundTool::inst().Subscribe(SoundEvent::MUTE_UPDATE, Listener::Of(this, &FGUIInit::OnMuteUpdate));
    engine::ui::UIConfig::SetUBBParser(std::make_shared<MyUBBParser>());
    engine::ui::UIConfig::bringWindowToFrontOnClick = false;
    engine::ui::UIConfig::globalModalWaiting = std::string(UIModalWaitingFrame::URL);
    UITool::InstallWindowLoader();
    // The wait pane is a component of the start package: that package outlives a restart,
    // so the pane is there while the other packages are gone and the start scene comes back.
    UITool::LoadUIPackage("Preload", false);
    // The modal wait pane shown while a scene loads goes once the new scene is in.
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener([](engine::Scene& scene) {
        if (scene.name() == LobbyUtils::kStartScene || scene.name() == LobbyUtils::kRaceScene) {
            engine::ui::GRoot::inst().CloseModalWait();
        }
    });
}

void FGUIInit::Start() {
    if (inst_ != this) return;
    AssetManager::LoadResource<engine::AudioClip>(kButtonSound, [](std::shared_ptr<const engine::AudioClip> clip) {
        // A missing clip is logged by the loader; the buttons then stay silent.
        if (clip) engine::ui::UIConfig::buttonSound = clip->path;
    });
    // The UI's sounds (button clicks) play once on the sound service's effects channel.
    engine::ui::UIConfig::playSound = [](const std::string& sound, float volume) {
        SoundTool& service = SoundTool::inst();
        service.PlaySound(service.LoadSound(sound), volume);
    };
}

// The button sounds are effects: they go with the effects switch.
void FGUIInit::OnMuteUpdate(const Payload&) {
    engine::ui::UIConfig::interfaceSoundsEnabled = !SoundTool::inst().sfxMute();
}

void FGUIInit::OnDestroy() {
    if (inst_ != this) return;
    inst_ = nullptr;
    onMute_ = {};
    engine::ui::UIConfig::playSound = nullptr;
    if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

}  // namespace game
