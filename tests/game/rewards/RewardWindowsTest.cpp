// The offline window and the daily reward window on the shipped UI packages: what they show,
// the plain claim, the claim after a rewarded video on the local ad service (twice the coins
// offline, four times daily), a video without its reward, the offline offer that survives a
// restart, and the daily window waiting for the offline window at start-up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/OffLineCoinTool.h"
#include "game/rewards/OffLineWindow.h"
#include "game/rewards/SevenRewardTool.h"
#include "game/rewards/SevenRewardWindow.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/services/ads/LocalAdService.h"
#include "game/ui/generated/UIBtnDayReward.h"
#include "game/ui/generated/UIBtnDouble.h"
#include "game/ui/generated/UIBtnNah.h"
#include "game/ui/generated/UIBtnObtain.h"
#include "game/ui/generated/UIBtnOk.h"
#include "game/ui/generated/UIOffLineFrame.h"
#include "game/ui/generated/UISevenDayReward.h"
#include "game/ui/generated/UISevenDayRewardControl.h"
#include "game/ui/generated/UIbtn5.h"
#include "tests/game/settings/SettingsFixture.h"

namespace game::test {
namespace {

// Drives the two reward windows through taps and game time, on top of the settings fixture. No
// video is ready unless a test calls StartAds first, so the same windows can be checked with and
// without the video offer. The checks look at both the coins held and the stored offer, since a
// claim has to change the two together.
class RewardWindowsTest : public SettingsTest {
protected:
    static OffLineWindow* Offline() {
        return dynamic_cast<OffLineWindow*>(WindowManager::GetWindow(WindowId::OFF_LINE_COIN));
    }
    static SevenRewardWindow* Daily() {
        return dynamic_cast<SevenRewardWindow*>(WindowManager::GetWindow(WindowId::LB_SEVENT_REWARD));
    }
    static int Gold() { return CharModel::inst().gold(); }
    static std::string Text(engine::ui::GTextField* t) { return t ? t->text() : "<none>"; }
    // The ad layer started on the local service, its videos loaded.
    void StartAds() {
        AdLabor::OnAppStartCheck();
        // The loads answer only as frames run, so without this wait the windows would still find
        // no video.
        RunFor(2.0);
    }
    // The cast is unchecked, so it holds only while the ad layer runs on the local service.
    LocalAdService& Ads() { return static_cast<LocalAdService&>(ADTrader::inst().service()); }
    // Opens the offline window with `coins` and lets it finish showing.
    UIOffLineFrame* OpenOffline(int coins) {
        // Goes through Offer rather than opening the window directly, because Offer also adds to
        // coins left uncollected earlier.
        OffLineWindow::Offer(coins);
        RunFor(0.6);
        if (!Offline() || !Offline()->view()) {
            // Records the failure and returns null; callers assert on the result before they use
            // the view.
            ADD_FAILURE() << "no offline window";
            return nullptr;
        }
        return Offline()->view();
    }
    UISevenDayRewardControl* OpenDaily() {
        WindowManager::Open(WindowId::LB_SEVENT_REWARD);
        RunFor(0.6);
        if (!Daily() || !Daily()->view() || !Daily()->view()->control) {
            ADD_FAILURE() << "no daily reward window";
            return nullptr;
        }
        return Daily()->view()->control;
    }
};

// Starts no ads, so the video button leads to the notice. The offer must survive that, and then be
// paid exactly once.
TEST_F(RewardWindowsTest, OfflineWithoutAVideoShowsTheAmountAndPaysItOnce) {
    UIOffLineFrame* v = OpenOffline(120);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Text(v->coin), "120");
    EXPECT_EQ(Text(v->watchVideoBtn->coin), "240");
    EXPECT_EQ(v->c1->selectedIndex(), 1) << "no video ready";
    Offline()->WatchVideo();  // the video offer without a video: the notice, the coins still on offer
    RunFor(0.6);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::CONFIRM));
    EXPECT_FALSE(Offline()->paid());
    WindowManager::Close(WindowId::CONFIRM);
    RunFor(0.6);
    EXPECT_EQ(OffLineCoinTool::inst().OfferedCoin(), 120) << "the offer is stored when the window opens";
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0) << "and a new quit time with it";
    Tap(v->btnGetCoin);
    // The window may still exist while it closes. A second collect in that time must pay nothing,
    // so the gold stays at 120 and does not become 240.
    if (OffLineWindow* still = Offline()) still->CollectCoin();
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(OffLineCoinTool::inst().OfferedCoin(), 0);
    EXPECT_EQ(engine::Prefs::GetInt(CharModel::kGoldKey), 120);
    RunFor(1.0);
    EXPECT_EQ(Offline(), nullptr);
}

TEST_F(RewardWindowsTest, OfflineVideoPaysTwiceTheAmountAndNothingElse) {
    StartAds();
    ASSERT_TRUE(ADTrader::inst().IsAvaiable(OffLineWindow::kVideoScene));
    UIOffLineFrame* v = OpenOffline(90);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->c1->selectedIndex(), 0);
    Tap(v->watchVideoBtn);
    // Both buttons are pressed in turn, but only the video may pay. The result is 2 * 90 = 180,
    // where paying the plain coins too would give 270.
    Tap(v->noAdBtn);  // under the video: not taken while it plays
    RunFor(6.0);
    EXPECT_EQ(Gold(), 180);
    EXPECT_EQ(OffLineCoinTool::inst().OfferedCoin(), 0);
    EXPECT_EQ(Offline(), nullptr);
    EXPECT_TRUE(Saw("sdk", R"("obtain_type":4,"gold_num":180)")) << "reported as a finish-video gain";
}

TEST_F(RewardWindowsTest, OfflineVideoWithoutItsRewardLeavesTheCoinsOnOffer) {
    StartAds();
    UIOffLineFrame* v = OpenOffline(60);
    ASSERT_NE(v, nullptr);
    // Makes the coming video end without its reward. It has to be set before the tap that starts
    // the video.
    Ads().ForceNextReward(false);
    Tap(v->watchVideoBtn);
    RunFor(6.0);
    EXPECT_EQ(Gold(), 0);
    ASSERT_NE(Offline(), nullptr);
    EXPECT_EQ(OffLineCoinTool::inst().OfferedCoin(), 60);
    // The plain button still pays the base 60, which shows that the failed video did not use up
    // the offer.
    Tap(Offline()->view()->noAdBtn);
    EXPECT_EQ(Gold(), 60);
}

TEST_F(RewardWindowsTest, AnUncollectedOfferComesBackAfterARestartWithTheNewHours) {
    ASSERT_NE(OpenOffline(50), nullptr);
    // The game is killed while the window shows, and started again three hours later.
    Restart();
    // Registered again after the restart, before a window is opened.
    WinTool::RegisteWindows();
    engine::WallClock::Advance(3 * 3600.0);
    // Counted from the opening of the window before the restart, which stored a new quit time.
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 3);
    UIOffLineFrame* v = OpenOffline(30);
    ASSERT_NE(v, nullptr);
    // The stored 50 and the new 30 are joined into one offer.
    EXPECT_EQ(Text(v->coin), "80");
    // Away again while it shows: the open window grows.
    OffLineWindow::Offer(20);
    // The window is already open, so Offer raises its amount in place: 80 + 20 = 100. The view
    // kept in v is therefore still the one shown.
    EXPECT_EQ(Text(v->coin), "100");
    EXPECT_EQ(OffLineCoinTool::inst().OfferedCoin(), 100);
    Tap(v->btnGetCoin);
    EXPECT_EQ(Gold(), 100);
}

TEST_F(RewardWindowsTest, DailyOnTheFirstStartShowsDayOneAndClosingClaimsIt) {
    UISevenDayRewardControl* p = OpenDaily();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->btnObtain->titles), "+50");
    // The video pays four times the day's coins: 4 * 50 = 200.
    EXPECT_EQ(Text(p->btnDouble->title_), "+200");
    EXPECT_TRUE(p->btnDouble->grayed()) << "no video ready";
    const std::vector<UIBtnDayReward*> tiles = {p->btnDay1, p->btnDay2, p->btnDay7};
    EXPECT_EQ(tiles[0]->rewardState->selectedIndex(), 1);
    EXPECT_EQ(tiles[1]->rewardState->selectedPage(), "unreceived");
    EXPECT_EQ(Text(tiles[2]->txtRewardNum), "+100");
    // Closing counts as the plain claim, so the player cannot lose the day's coins by leaving the
    // window.
    Tap(p->btnClose);
    EXPECT_EQ(Gold(), 50) << "stored the moment it is claimed";
    EXPECT_EQ(engine::Prefs::GetInt(CharModel::kGoldKey), 50);
    // Both ways to claim are tried again while the window may still be closing. The gold must stay
    // at 50.
    if (SevenRewardWindow* still = Daily()) {
        still->OnClickClose();
        still->OnClickVideo();
    }
    RunFor(1.0);
    EXPECT_EQ(Daily(), nullptr);
    EXPECT_EQ(Gold(), 50);
    EXPECT_TRUE(Saw("sdk", R"("obtain_type":0,"gold_num":50,"reward_scale":1)"));
    EXPECT_FALSE(SevenRewardTool::inst().IsRewardDue());
}

TEST_F(RewardWindowsTest, DailyVideoPaysFourTimesAndAFailedOneLeavesTheWindowOpen) {
    StartAds();
    // The count is that of days already claimed, so 4 makes day 5 the next one. It pays 80, or 4 *
    // 80 = 320 with the video.
    CharModel::inst().UpdateRewardDayCount(4);
    UISevenDayRewardControl* p = OpenDaily();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->btnDouble->grayed());
    EXPECT_EQ(p->btnDay4->rewardState->selectedPage(), "received");
    EXPECT_EQ(Text(p->btnDouble->title_), "+320");
    Ads().ForceNextReward(false);
    Tap(p->btnDouble);
    RunFor(6.0);
    ASSERT_NE(Daily(), nullptr);
    // The failed video also clears the window's reward flag and pays nothing. The window stays
    // open, so the same button can be tried again once another video has loaded.
    EXPECT_FALSE(Daily()->canVideoReward);
    EXPECT_EQ(Gold(), 0);
    RunFor(2.0);  // the next video loads
    Tap(p->btnDouble);
    RunFor(6.0);
    EXPECT_EQ(Gold(), 320);
    // The cycle moves by one for the claim, however many times over it paid; the failed video did
    // not move it.
    EXPECT_EQ(CharModel::inst().rewardDayCount(), 5);
    RunFor(1.0);
    EXPECT_EQ(Daily(), nullptr);
}

TEST_F(RewardWindowsTest, TheInstallsFirstSessionIsNotOfferedTheDailyRewardTheNextStartIs) {
    // With nothing stored yet this marks the session as the first one, which holds the offer back.
    // After the restart the same call finds the earlier session, and the offer comes.
    CharModel::inst().InitFirstAwake();
    ASSERT_TRUE(CharModel::inst().isFirstAwake());
    SevenRewardTool::inst().OfferWhenDue();
    RunFor(0.6);
    EXPECT_EQ(Daily(), nullptr);
    Restart();
    WinTool::RegisteWindows();
    CharModel::inst().InitFirstAwake();
    SevenRewardTool::inst().OfferWhenDue();
    RunFor(0.6);
    EXPECT_NE(Daily(), nullptr);
}

TEST_F(RewardWindowsTest, AtStartUpTheDailyRewardWaitsForTheOfflineWindow) {
    OpenOffline(40);
    // Asked for while the offline window is open. The request is kept and not dropped: below, the
    // daily window appears after the offline one is collected, without a second call.
    SevenRewardTool::inst().OfferWhenDue();
    RunFor(0.6);
    EXPECT_EQ(Daily(), nullptr);
    Tap(Offline()->view()->btnGetCoin);
    RunFor(0.6);
    ASSERT_NE(Daily(), nullptr);
    Tap(Daily()->view()->control->btnClose);
    RunFor(1.0);
    SevenRewardTool::inst().OfferWhenDue();
    RunFor(0.6);
    EXPECT_EQ(Daily(), nullptr) << "claimed today";
    // 40 from the offline window and 50 for day one.
    EXPECT_EQ(Gold(), 90);
}

}  // namespace
}  // namespace game::test
