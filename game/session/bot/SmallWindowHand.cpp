#include "game/session/bot/SmallWindowHand.h"

#include <string>
#include <vector>

#include "game/framework/WindowManager.h"
#include "game/session/UiTarget.h"

namespace bot {
namespace {

// In the order a player meets them on top of one another: a question or a notice opens over
// the offer, the contact window over the rate prompt.
constexpr game::WindowId kOrder[] = {game::WindowId::ASK, game::WindowId::CONFIRM, game::WindowId::COIN_ACHIEVE,
                                     game::WindowId::AD_EARN_COIN, game::WindowId::CONTACT_US,
                                     game::WindowId::RATE_US, game::WindowId::SIGN_IN, game::WindowId::GAME_OPEN};

// The path of a window's plain answer, made on first use (only once such a window is open).
const std::vector<std::string>& AnswerOf(game::WindowId window) {
    static const std::vector<std::string> confirm{"ConfirmWindow", "btnConfirm"};
    static const std::vector<std::string> coins{"CoinAchieveFrame", "btnReceive"};
    static const std::vector<std::string> offer{"AdEarnCoinFrame", "frame", "btnClose"};
    static const std::vector<std::string> contact{"ContactUsFrame", "frame", "btnClose"};
    static const std::vector<std::string> rate{"RateUsFrame", "frame", "btnClose"};
    static const std::vector<std::string> ask{"AskWindow", "btnCancel"};
    static const std::vector<std::string> signIn{"SignInFrame", "frame", "btnClose"};
    static const std::vector<std::string> gameOpen{"GameOpenFrame", "btnOk"};
    switch (window) {
        case game::WindowId::ASK: return ask;
        case game::WindowId::SIGN_IN: return signIn;
        case game::WindowId::GAME_OPEN: return gameOpen;
        case game::WindowId::CONFIRM: return confirm;
        case game::WindowId::COIN_ACHIEVE: return coins;
        case game::WindowId::AD_EARN_COIN: return offer;
        case game::WindowId::CONTACT_US: return contact;
        default: return rate;
    }
}

}  // namespace

bool AnswerSmallWindows(engine::ScriptedInput& input) {
    for (const game::WindowId window : kOrder) {
        if (!game::WindowManager::IsOpened(window) || game::WindowManager::IsClosing(window)) continue;
        const session::UiTargetLookup found = session::FindUiTarget(AnswerOf(window));
        if (!found.object) continue;
        session::TapUiObject(*found.object, input);
        return true;
    }
    return false;
}

}  // namespace bot
