/*
 * Holds the game's window table and feeds it to WindowManager. RegisteWindows walks the packages
 * once and hands each to InitWindowPackage, which runs the package's binder and then registers its
 * rows. A static flag guards the walk, and ResetGameState clears it so that a new session can
 * register again. Adding a window means adding a row under the package that holds its content
 * component.
 */
#include "game/WinTool.h"

#include <string>

#include "game/framework/WindowManager.h"
#include "game/framework/startup/PreloadWindow.h"
#include "game/framework/text/LangueWindow.h"
#include "game/hud/GameMainWindow.h"
#include "game/rewards/BoxsRwdWindow.h"
#include "game/rewards/RSkinWindow.h"
#include "game/rewards/RacingWheelFinishWindow.h"
#include "game/rewards/OffLineWindow.h"
#include "game/rewards/SevenRewardWindow.h"
#include "game/rewards/small/AdEarnCoinWindow.h"
#include "game/rewards/small/AskWindow.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/CoinEffectWindow.h"
#include "game/rewards/small/ConfirmWindow.h"
#include "game/rewards/small/ContactUsWindow.h"
#include "game/rewards/small/GameOpenWindow.h"
#include "game/rewards/small/LobbyWindow.h"
#include "game/rewards/small/RateUsWindow.h"
#include "game/rewards/small/UseTipEffectWindow.h"
#include "game/services/ads/ui/AdBreakWindow.h"
#include "game/settings/SettingWindow.h"
#include "game/settings/SignInWindow.h"
#include "game/ui/generated/CommonBinder.h"
#include "game/ui/generated/LobbyBinder.h"
#include "game/ui/generated/PreloadBinder.h"

namespace game {

// The table is built on the first call and then kept for the life of the process, so references to
// its rows stay valid. Its names are views of string literals, which live as long.
const std::vector<WinTool::Package>& WinTool::Table() {
    static const std::vector<Package> table = {
        {"Preload",
         {"PreloadBinder", &PreloadBinder::BindAll},
         {
             {WindowId::PRELOAD, "PreloadFrame", WindowClass::Of<PreloadWindow>()},
         }},
        {"Common",
         {"CommonBinder", &CommonBinder::BindAll},
         {
             {WindowId::ASK, "AskWindow", WindowClass::Of<AskWindow>()},
             {WindowId::SIGN_IN, "SignInFrame", WindowClass::Of<SignInWindow>()},
             {WindowId::COIN_MOVE, "CoinMoveFrame", WindowClass::Of<CoinEffectWindow>()},
             {WindowId::CONFIRM, "ConfirmWindow", WindowClass::Of<ConfirmWindow>()},
             {WindowId::COIN_ACHIEVE, "CoinAchieveFrame", WindowClass::Of<CoinAchieveWindow>()},
             {WindowId::AD_EARN_COIN, "AdEarnCoinFrame", WindowClass::Of<AdEarnCoinWindow>()},
             {WindowId::AD_BREAK, "AdBreakFrame", WindowClass::Of<AdBreakWindow>()},
             {WindowId::USE_TIP_EFFECT, "UseTipEffectFrame", WindowClass::Of<UseTipEffectWindow>()},
         }},
        {"Lobby",
         {"LobbyBinder", &LobbyBinder::BindAll},
         {
             // Full-screen ones (OcclusionFullWinExtend): RACING_WHEEL_SKIN, FINISH,
             // RACING_WHEEL, RACING_WHEEL_BOX, OFF_LINE_COIN.
             {WindowId::LOBBY, "GameLobbyFrame", WindowClass::Of<LobbyWindow>()},
             {WindowId::RACING_WHEEL, "GameMain", WindowClass::Of<GameMainWindow>()},
             {WindowId::RACING_WHEEL_SKIN, "SkinPage", WindowClass::Of<RSkinWindow>()},
             {WindowId::RACING_WHEEL_BOX, "BoxsRwdFrame", WindowClass::Of<BoxsRwdWindow>()},
             {WindowId::FINISH, "FinishFrane", WindowClass::Of<RacingWheelFinishWindow>()},
             {WindowId::SETTING, "SettingWindow", WindowClass::Of<SettingWindow>()},
             {WindowId::LANGUE, "LangueWindow", WindowClass::Of<LangueWindow>()},
             {WindowId::RATE_US, "RateUsFrame", WindowClass::Of<RateUsWindow>()},
             {WindowId::CONTACT_US, "ContactUsFrame", WindowClass::Of<ContactUsWindow>()},
             {WindowId::LB_SEVENT_REWARD, "SevenDayReward", WindowClass::Of<SevenRewardWindow>()},
             {WindowId::OFF_LINE_COIN, "OffLineFrame", WindowClass::Of<OffLineWindow>()},
             {WindowId::GAME_OPEN, "GameOpenFrame", WindowClass::Of<GameOpenWindow>()},
         }},
    };
    return table;
}

// The flag is set before the walk, so a nested call made while a binder runs returns at once
// instead of registering everything twice. It also means a walk cut short is not taken up again
// until the flag is reset.
void WinTool::RegisteWindows() {
    if (isRegiste_) return;
    isRegiste_ = true;
    for (const Package& package : Table()) InitWindowPackage(package.binderType, package.packageName, package.windows);
}

// Does not look at the flag itself, so each direct call binds and registers the package again.
void WinTool::InitWindowPackage(const BinderType& binderType, std::string_view packageName,
                                const std::vector<Window>& windowList) {
    // The binder runs before any row is registered, and also when every row is then skipped. A
    // package without a binder still gets its windows registered.
    if (binderType.bindAll) binderType.bindAll();
    for (const Window& row : windowList) {
        if (!row.windowType) continue;  // its class is not part of the game yet
        // The views are turned into strings for the call. The first row, for example, arrives as
        // PRELOAD, "Preload", its binder, "PreloadFrame", the PreloadWindow class and false, since
        // a row that leaves out multiOpen gets false.
        WindowManager::Register(row.windowId, std::string(packageName), binderType, std::string(row.uiType),
                                row.windowType, row.multiOpen);
    }
}

}  // namespace game
