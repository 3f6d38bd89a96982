#include "game/framework/startup/LobbyUtils.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/GRoot.h"
#include "game/framework/Core.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/startup/UITool.h"
#include "game/rewards/SevenRewardTool.h"

namespace game {
namespace {

bool ActiveSceneIs(std::string_view name) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == name;
}

// The scene is read at once and switched in once it is ready; meanwhile every frame says so.
engine::Routine LoadSceneRoutine(std::shared_ptr<engine::SceneLoadOperation> operation, float* progress) {
    operation->allowSceneActivation = false;
    while (operation->progress() < 0.9f) {
        *progress = operation->progress();
        Message::Send(MsgType::LB_SCENE_PROGRESS);
        co_await engine::NextFrame();
    }
    *progress = operation->progress();
    operation->allowSceneActivation = true;
    Message::Send(MsgType::LB_SCENE_COMPLETE);
    // Only to tell the preload window when the scene is in.
    while (!operation->isDone()) co_await engine::NextFrame();
    *progress = 1.0f;
}

}  // namespace

void LobbyUtils::GoToLobby() {
    // The roulette's count of spins without a video starts again here once the roulette exists.
    Message::Send(MsgType::SHOW_GAME_THEME_EFFECT);
    if (ActiveSceneIs(kRaceScene)) {
        Message::Send(MsgType::BACK_HOME_PAGE);
        WindowManager::Open(WindowId::LOBBY);
        // The seven-day reward when it is due and its video is ready; the game-open prompt is
        // offered here once it exists.
        if (SevenRewardTool::inst().IsGetReward()) WindowManager::Open(WindowId::LB_SEVENT_REWARD);
        return;
    }
    LoadScene(kRaceScene);
}

void LobbyUtils::LoadScene(std::string_view scene) {
    engine::ui::GRoot::inst().ShowModalWait();
    Core* core = Core::inst();
    std::shared_ptr<engine::SceneLoadOperation> operation =
        core ? engine::SceneManager::LoadSceneAsync(scene) : nullptr;
    if (!operation) {
        if (!core) engine::Log::Errorf("@LobbyUtils no Core to load the scene \"{}\" on", scene);
        // The scene manager has named the file and the problem; the player is not kept waiting.
        failedScene_ = std::string(scene);
        engine::ui::GRoot::inst().CloseModalWait();
        return;
    }
    progress_ = 0.0f;
    core->StartCoroutine(LoadSceneRoutine(std::move(operation), &progress_));
}

void LobbyUtils::RestartGame() {
    // Every lobby window is closed here first once the lobby exists.
    WindowManager::CloseAllWindow();
    UITool::RemoveAllPackage();
    engine::ui::GRoot::inst().ShowModalWait();
    LoadScene(kStartScene);
}

void LobbyUtils::Reset() {
    progress_ = -1.0f;
    failedScene_.clear();
}

}  // namespace game
