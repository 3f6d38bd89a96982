#include "game/framework/startup/FGUIInit.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIConfig.h"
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
    // The sound service's mute switch turns the interface sounds off and on here once it exists.
    engine::ui::UIConfig::SetUBBParser(std::make_shared<MyUBBParser>());
    engine::ui::UIConfig::bringWindowToFrontOnClick = false;
    engine::ui::UIConfig::globalModalWaiting = std::string(UIModalWaitingFrame::URL);
    UITool::InstallWindowLoader();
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
}

void FGUIInit::OnDestroy() {
    if (inst_ != this) return;
    inst_ = nullptr;
    if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

}  // namespace game
