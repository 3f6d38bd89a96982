#include "game/framework/startup/GameInit.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Quality.h"
#include "game/WinTool.h"
#include "game/framework/CharModel.h"
#include "game/framework/DailyDataModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/startup/GameAssets.h"
#include "game/framework/startup/GamePath.h"
#include "game/framework/startup/GlobalData.h"
#include "game/rewards/OffLineCoinTool.h"
#include "game/rewards/ToolsModel.h"
#include "game/rewards/small/Game.h"
#include "game/services/AnalyticsStartup.h"
#include "game/services/DiffConfig.h"
#include "game/services/NotificationCenter.h"
#include "game/services/RemoteConfigSetup.h"
#include "game/services/ThirdInit.h"
#include "game/services/ThirdSDK.h"

namespace game {

void GameInit::Awake() {
    if (inst_ && inst_ != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    inst_ = this;
    engine::Object::DontDestroyOnLoad(&gameObject());

    // The engine runs at the phone's pace: 45 frames a second, the scene drawn at 70 % of
    // the screen's width and height and scaled up, the screen never dimmed. (The engine
    // has one quality level and its window is the whole screen already.)
    engine::Quality::SetTargetFrameRate(GlobalData::FRAME_RATE);
    engine::Quality::SetResolutionScale(GlobalData::RESOLUTION_SCALE);
    engine::Device::SetKeepScreenOn(true);

    // Errors and failed assertions of the log go to the crash reports.
    engine::Log::SetCrashHook([](engine::LogLevel, std::string_view text) {
        ThirdSDK::inst().RecordException("", text, "");
    });

    GamePath::Init(false);
    WinTool::RegisteWindows();
    GameAssets::inst().Init();
    DailyDataModel::inst().Init();
    CharModel::inst().InitFirstAwake();
    DiffConfig::Init();
    engine::Input::SetMultiTouchEnabled(false);
    ToolsModel::inst().LoadData();
    Game::InitScored();
}

void GameInit::Start() {
    if (inst_ != this) return;
    InstallRemoteConfig(ThirdInit::inst().seams);
    InstallAnalyticsSeams(ThirdInit::inst().seams);
    ThirdInit::inst().Init(&gameObject());
    onDependencesOver_ = Message::Subscribe(MsgType::THIRD_DEPENDENCES_OVER, Listener::Of(this, [](GameInit*) {
        NotificationCenter::thirdDependencesOver = true;
    }));
}

void GameInit::Update() {
    if (inst_ != this) return;
    // The developer console is not part of this game: opening it only logs that.
    if (engine::Input::GetKeyDown(engine::KeyCode::KeypadMinus)) WindowManager::Open(WindowId::GM_CONSOLE);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Message::Send(MsgType::BACK_MENU_CLICK);
}

void GameInit::OnDestroy() {
    if (inst_ != this) return;
    inst_ = nullptr;
    engine::Log::SetCrashHook(nullptr);
}

void GameInit::OnApplicationPause(bool pause) {
    if (inst_ != this) return;
    if (pause) OffLineCoinTool::inst().OnQuitApp();
    Message::Send(MsgType::APPLICATION_PAUSE, pause);
    if (pause) {
        NotificationCenter::CheckNotification();
    } else {
        ThirdInit::inst().OnActive();
        // The resume interstitial is offered here once advertising and the per-country flags exist.
    }
}

void GameInit::OnApplicationFocus(bool focus) {
    if (inst_ != this) return;
    if (!focus) OffLineCoinTool::inst().OnQuitApp();
}

void GameInit::OnApplicationQuit() {
    if (inst_ != this) return;
    NotificationCenter::CheckNotification();
    OffLineCoinTool::inst().OnQuitApp();
}

}  // namespace game
