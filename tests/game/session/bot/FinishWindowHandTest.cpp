// The bots' answer to the finish window, tapping as a finger does: the plain coins after a
// pause; with video offers taken, the double video, and nothing while a video or another
// window covers the finish window.
#include <memory>

#include <gtest/gtest.h>

#include "game/framework/CharModel.h"
#include "game/framework/WindowManager.h"
#include "game/race/GameControl.h"
#include "game/rewards/RacingWheelFinishWindow.h"
#include "game/session/HeadlessGame.h"
#include "game/services/ads/ADTrader.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/session/bot/AdCardHand.h"
#include "game/session/bot/FinishWindowHand.h"

namespace bot {
namespace {

class FinishWindowHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<session::HeadlessGame>(ROLL_DATA_DIR, 2);
        ASSERT_EQ(game_->problem(), "");
        for (int i = 0; i < 200 && !game::WindowManager::GetWindow(game::WindowId::RACING_WHEEL); ++i) game_->Frame();
        for (int i = 0; i < 135; ++i) game_->Frame();  // the ad layer's first videos are ready
        // A loss, so that the coin page is the window's only page.
        auto& list = game::GameControl::inst()->_lstAllGamePlayer;
        std::swap(list[0], list[1]);
        game::WindowManager::Open(game::WindowId::FINISH, {90});
    }
    // Frames of the hand and the game for `seconds`; the simulated time goes on from `now_`.
    // An ad card on the screen is closed once it has run, as the bots do.
    void Run(FinishWindowHand& hand, double seconds) {
        for (double t = 0; t < seconds; t += session::HeadlessGame::kFrameDt) {
            if (!GetThroughAd(game_->input())) hand.BeforeFrame(now_, game_->input());
            game_->Frame();
            now_ += session::HeadlessGame::kFrameDt;
        }
    }
    static game::RacingWheelFinishWindow* Finish() {
        return dynamic_cast<game::RacingWheelFinishWindow*>(game::WindowManager::GetWindow(game::WindowId::FINISH));
    }

    std::unique_ptr<session::HeadlessGame> game_;
    double now_ = 0.0;
};

TEST_F(FinishWindowHandTest, ThePlainPlayerTakesTheCoinsAfterAPause) {
    FinishWindowHand hand(AdsChoice::Skip);
    Run(hand, 0.3);
    EXPECT_EQ(game::CharModel::inst().gold(), 0) << "a person looks before tapping";
    Run(hand, 1.5);
    EXPECT_EQ(game::CharModel::inst().gold(), 90);
    Run(hand, 2.0);
    EXPECT_EQ(Finish(), nullptr) << "the next race is under way";
    EXPECT_EQ(game::CharModel::inst().gold(), 90);
}

TEST_F(FinishWindowHandTest, AWatcherTakesTheDoubleVideoAndWaitsWhileOtherWindowsCoverTheFinish) {
    ASSERT_TRUE(game::ADTrader::inst().IsAvaiable("scn_video_settle"));
    FinishWindowHand hand(AdsChoice::Watch);
    Run(hand, 1.5);
    ASSERT_TRUE(Finish() && Finish()->videoPending()) << "the double video plays";
    for (double t = 0; t < 15.0 && !game::WindowManager::IsOpened(game::WindowId::COIN_ACHIEVE); t += 0.1) Run(hand, 0.1);
    ASSERT_TRUE(game::WindowManager::IsOpened(game::WindowId::COIN_ACHIEVE)) << "rewarded: the coin window";
    Run(hand, 2.0);
    EXPECT_EQ(game::CharModel::inst().gold(), 0) << "nothing tapped under the coin window";
    auto* coins = dynamic_cast<game::CoinAchieveWindow*>(game::WindowManager::GetWindow(game::WindowId::COIN_ACHIEVE));
    ASSERT_NE(coins, nullptr);
    coins->Dismiss();
    Run(hand, 4.0);
    EXPECT_EQ(game::CharModel::inst().gold(), 180) << "twice the coins, and not the plain ones on top";
    EXPECT_EQ(Finish(), nullptr);
}

}  // namespace
}  // namespace bot
