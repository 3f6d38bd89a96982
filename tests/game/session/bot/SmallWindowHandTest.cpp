// The bots answer the small windows as a player who takes the plain option: the coins of
// the reward window taken, a notice confirmed, a question answered no, the offer, the
// contact window, the rate prompt and the sign-in window closed without a video, a mail, a
// rating or a sign-in; a notice over the offer goes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/CharModel.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/AskWindow.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/Game.h"
#include "game/session/HeadlessGame.h"
#include "game/services/ThirdSDK.h"
#include "game/session/bot/SmallWindowHand.h"

namespace bot {
namespace {

using game::WindowId;
using game::WindowManager;

bool Living(WindowId id) { return WindowManager::GetWindow(id) != nullptr; }

int questionYes = 0, questionNo = 0;

TEST(SmallWindowHandTest, EachWindowGetsItsPlainAnswer) {
    struct Case {
        const char* name;
        void (*open)();
        std::vector<WindowId> gone;  // closed by the answers, in the order they go
        int coins;                   // paid on the way
    };
    const Case cases[] = {
        {"coin window", [] { game::CoinAchieveWindow::Open(40, game::ObtainType::OT_FREE_COIN); },
         {WindowId::COIN_ACHIEVE}, 40},
        {"notice", [] { game::Game::ShowConfirmWindow("text"); }, {WindowId::CONFIRM}, 0},
        {"offer with a notice over it",
         [] {
             WindowManager::Open(WindowId::AD_EARN_COIN, {game::Payload(100)});
             game::Game::ShowConfirmWindow("no video");
         },
         {WindowId::CONFIRM, WindowId::AD_EARN_COIN}, 0},
        {"rate prompt", [] { game::Game::ShowScoreWindow(false); }, {WindowId::RATE_US}, 0},
        {"contact window", [] { WindowManager::Open(WindowId::CONTACT_US); }, {WindowId::CONTACT_US}, 0},
        {"question", [] { game::AskWindow::Open("sure?", [] { ++questionYes; }, [] { ++questionNo; }); },
         {WindowId::ASK}, 0},
        {"sign-in window", [] { WindowManager::Open(WindowId::SIGN_IN); }, {WindowId::SIGN_IN}, 0},
        {"game-open notice", [] { WindowManager::Open(WindowId::GAME_OPEN, {game::Payload("Roll")}); },
         {WindowId::GAME_OPEN}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session::HeadlessGame game(ROLL_DATA_DIR, 3);
        ASSERT_EQ(game.problem(), "");
        EXPECT_FALSE(AnswerSmallWindows(game.input())) << "nothing to answer yet";
        const int before = game::CharModel::inst().gold();
        c.open();
        std::vector<WindowId> gone;
        for (int f = 0; f < 90 && gone.size() < c.gone.size(); ++f) {
            AnswerSmallWindows(game.input());
            game.Frame();
            for (const WindowId id : c.gone)
                if (!Living(id) && std::find(gone.begin(), gone.end(), id) == gone.end()) gone.push_back(id);
        }
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(game::CharModel::inst().gold(), before + c.coins);
        EXPECT_FALSE(Living(WindowId::CONTACT_US)) << "no rating given, so no contact window";
        EXPECT_FALSE(AnswerSmallWindows(game.input())) << "nothing left to answer";
        for (int f = 0; f < 30; ++f) game.Frame();  // time for a sign-in answer, had one been asked
        EXPECT_FALSE(game::ThirdSDK::inst().isSignedIn());
    }
    EXPECT_EQ(questionYes, 0);
    EXPECT_EQ(questionNo, 1);
}

}  // namespace
}  // namespace bot
