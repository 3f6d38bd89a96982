// The bots' answer to the finish window, tapping as a finger does: the plain coins after a
// pause, nothing while another window covers it, and with video offers taken each offer
// tried once before the plain button.
#include <memory>

#include <gtest/gtest.h>

#include "game/framework/CharModel.h"
#include "game/framework/WindowManager.h"
#include "game/race/GameControl.h"
#include "game/rewards/RacingWheelFinishWindow.h"
#include "game/session/HeadlessGame.h"
#include "game/session/bot/FinishWindowHand.h"

namespace bot {
namespace {

class FinishWindowHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<session::HeadlessGame>(ROLL_DATA_DIR, 2);
        ASSERT_EQ(game_->problem(), "");
        for (int i = 0; i < 200 && !game::WindowManager::GetWindow(game::WindowId::RACING_WHEEL); ++i) game_->Frame();
        // A loss, so that the coin page is the window's only page.
        auto& list = game::GameControl::inst()->_lstAllGamePlayer;
        std::swap(list[0], list[1]);
        game::WindowManager::Open(game::WindowId::FINISH, {90});
    }
    // Frames of the hand and the game for `seconds`; the simulated time goes on from `now_`.
    void Run(FinishWindowHand& hand, double seconds) {
        for (double t = 0; t < seconds; t += session::HeadlessGame::kFrameDt) {
            hand.BeforeFrame(now_, game_->input());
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

TEST_F(FinishWindowHandTest, AWatcherTriesTheOfferOnceAndWaitsWhileTheNoticeCoversTheWindow) {
    FinishWindowHand hand(AdsChoice::Watch);
    Run(hand, 1.5);
    ASSERT_TRUE(game::WindowManager::IsOpened(game::WindowId::CONFIRM)) << "no video: the notice";
    Run(hand, 2.0);
    EXPECT_EQ(game::CharModel::inst().gold(), 0) << "nothing tapped under the notice";
    game::WindowManager::Close(game::WindowId::CONFIRM);
    Run(hand, 2.0);
    EXPECT_EQ(game::CharModel::inst().gold(), 90) << "the plain coins, not the offer again";
    EXPECT_FALSE(game::WindowManager::IsOpened(game::WindowId::CONFIRM));
}

}  // namespace
}  // namespace bot
