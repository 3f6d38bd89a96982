// How the bots answer the offline coins and the daily reward: the plain option without videos,
// the video offer when they take videos and one is ready, and the plain option after a video
// that brought no reward. The taps go through the pointer, as a finger's do.
#include <gtest/gtest.h>

#include "engine/ui/UIFrameDriver.h"
#include "game/framework/CharModel.h"
#include "game/framework/TimeTool.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/OffLineWindow.h"
#include "game/rewards/SevenRewardWindow.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/services/ads/LocalAdService.h"
#include "game/session/bot/RewardWindowHand.h"
#include "tests/game/settings/SettingsFixture.h"

namespace game::test {
namespace {

class RewardWindowHandTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The pointer reaches the UI as in a run: through the frame driver.
        engine::GameObject::Create("UIFrameDriver")->AddComponent<engine::ui::UIFrameDriver>();
    }
    // The bot's answer before each frame, for `seconds`.
    void Answer(bool takeVideos, double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            bot::AnswerRewardWindows(*input_, takeVideos);
            engine_->Frame(kFrame);
        }
    }
    LocalAdService& Ads() { return static_cast<LocalAdService&>(ADTrader::inst().service()); }
};

TEST_F(RewardWindowHandTest, ThePlainOptionCollectsTheCoinsAndClaimsTheDay) {
    OffLineWindow::Offer(70);
    EXPECT_TRUE(bot::RewardWindowWaits() || WindowManager::IsOpening(WindowId::OFF_LINE_COIN));
    Answer(false, 3.0);
    EXPECT_EQ(CharModel::inst().gold(), 70 + 50) << "the offline coins, then day 1 of the daily reward";
    EXPECT_FALSE(bot::RewardWindowWaits());
}

TEST_F(RewardWindowHandTest, TakingVideosWatchesOneAndTakesThePlainOptionWhenItPaysNothing) {
    AdLabor::OnAppStartCheck();
    RunFor(2.0);
    CharModel::inst().UpdateLastRewardTime(TimeTool::Now().DayOfYear());  // the daily reward is claimed
    OffLineWindow::Offer(40);
    Answer(true, 8.0);
    EXPECT_EQ(CharModel::inst().gold(), 80) << "twice the coins after the video";

    CharModel::inst().UpdateLastRewardTime(0);
    WindowManager::Open(WindowId::LB_SEVENT_REWARD);
    Ads().ForceNextReward(false);
    Answer(true, 8.0);
    EXPECT_EQ(CharModel::inst().gold(), 80 + 50) << "the video paid nothing: the day's coins, not asked again";
}

}  // namespace
}  // namespace game::test
