/*
 * Puts the game's static state back by calling each owner's own reset in a fixed order. The models
 * go first, then the message bus, timers and window bookkeeping, and the ad and SDK layer last.
 * State that outlives a session and is missing from this list carries over into the next game.
 */
#include "game/GameState.h"

#include "game/framework/CharModel.h"
#include "game/framework/DailyDataModel.h"
#include "game/framework/Message.h"
#include "game/framework/SettingModel.h"
#include "game/framework/TimeManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/framework/startup/LobbyUtils.h"
#include "game/framework/startup/NextTick.h"
#include "game/framework/startup/UITool.h"
#include "game/framework/text/LangueModel.h"
#include "game/WinTool.h"
#include "game/framework/WindowExtend.h"
#include "game/framework/WindowManager.h"
#include "game/framework/WindowResource.h"
#include "game/track/AcceleratePlateCollider.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/rewards/small/Game.h"
#include "game/services/GamePlayMonitor.h"
#include "game/services/NotificationCenter.h"
#include "game/services/DiffConfig.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RmtCfg.h"
#include "game/services/RmtCfgDef.h"
#include "game/services/ThirdInit.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdAgent.h"
#include "game/services/ThirdSDK.h"

namespace game {

void ResetGameState() {
    // The next inst() builds a new profile from the stored settings, so a later step here that
    // asked for it would leave a live model behind.
    CharModel::ResetInstance();
    SettingModel::ResetInstance();
    SoundTool::ResetInstance();
    LangueModel::ResetInstance();
    DailyDataModel::ResetInstance();
    RacingWheelModel::ResetInstance();
    ToolsModel::ResetInstance();
    Game::Reset();
    Message::Reset();
    TimeManager::Reset();
    NextTick::Reset();
    UITool::Reset();
    LobbyUtils::Reset();
    NotificationCenter::thirdDependencesOver = false;
    WindowManager::Reset();
    // Goes together with the WindowManager reset above: its definitions are gone, and only a
    // cleared flag lets the next RegisteWindows fill them in again.
    WinTool::Reset();
    WindowExtend::ResetClassDefaults();
    WindowResource::SetPackageLoader(nullptr);
    AcceleratePlateCollider::ResetClassState();
    GamePlayMonitor::Reset();
    // The start-up's subscriptions go before the SDK layer whose threads answer them.
    ADTrader::ResetInstance();
    AdAgent::ResetInstance();
    ThirdInit::ResetInstance();
    RmtCfg::ResetInstance();
    RemoteConfig::ResetInstance();
    RmtCfgDef::Reset();
    DiffConfig::Reset();
    ThirdSDK::ResetInstance();
}

}  // namespace game
