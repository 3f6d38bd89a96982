// The video-for-coins offer (no video: the notice, and the offer stays; a rewarded video:
// the coin window for the amount; any video: the offer goes) and the lobby (LOBBY_SHOW,
// the ad layer's start, the state controller, the double back press that quits).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/rewards/small/AdEarnCoinWindow.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/ConfirmWindow.h"
#include "game/rewards/small/LobbyWindow.h"
#include "game/rewards/small/UIGameLobbyFrame.h"
#include "game/services/NotificationCenter.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdAgent.h"
#include "game/services/ads/AdLabor.h"
#include "game/services/ads/LocalAdService.h"
#include "game/ui/generated/UIAdEarnCoinBtn.h"
#include "game/ui/generated/UIAdEarnCoinFrame.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UICoinAchieveFrame.h"
#include "game/ui/generated/UIConfirmWindow.h"
#include "tests/game/rewards/small/SmallWinFixture.h"

namespace game::test {
namespace {

// Supplies a small ad configuration and tests two windows that depend on the ad layer: the coin
// offer and the lobby. The offer tests start the ad layer only where a video is wanted, then let
// simulated time pass for loading and playing. The lobby tests send messages and look at the
// window, the trace or the engine's quit state. In the configuration the scene names group rv,
// which names unit v1, which holds the platform and format, so the three codes must stay in step.
constexpr const char* kAdCfg = R"({
  "admobApp": "app-g",
  "scenes": [{"code": "scn_video_common", "groups": [{"group": "rv"}]}],
  "groups": [{"code": "rv", "units": [{"unit": "v1"}]}],
  "units": [{"code": "v1", "platform": "admob", "format": "reward.video"}]})";

class OfferTest : public SmallWinTest {
protected:
    // Gives null, with a failure already recorded, when the offer does not show.
    AdEarnCoinWindow* OpenOffer(int num) {
        WindowManager::Open(WindowId::AD_EARN_COIN, {Payload(num)});
        return Shown<AdEarnCoinWindow>(WindowId::AD_EARN_COIN);
    }
    // The ad layer over the local service with one video placement, a video loaded.
    void StartAds() {
        // Set before the start check so that the ad layer gets this configuration when it comes
        // up.
        AdAgent::inst().seams.remoteAdCfg = [] { return std::string(kAdCfg); };
        AdLabor::OnAppStartCheck();
        // Time for the local service to load a video; the assertion below proves that it did.
        RunFor(1.2);
        // Fails if the scene code in the configuration no longer matches kVideoScene. It leaves
        // only this helper, so the caller carries on.
        ASSERT_TRUE(ADTrader::inst().IsAvaiable(AdEarnCoinWindow::kVideoScene));
    }
    // An unchecked cast, valid only while the fixture installs the local service.
    LocalAdService& service() { return static_cast<LocalAdService&>(ADTrader::inst().service()); }
};

TEST_F(OfferTest, WithoutAVideoTheNoticeExplainsAndTheOfferStays) {
    AdEarnCoinWindow* w = OpenOffer(200);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view()->txtContent->text(), "+200");
    // The trace is not cleared first, so this also shows that set-up reports no event of its own.
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{R"("name":"UI_SHOW","params":{"type":"video_after_shop"})"});
    Tap(w->view()->btnPlay);
    ConfirmWindow* notice = Shown<ConfirmWindow>(WindowId::CONFIRM);
    ASSERT_TRUE(notice);
    // Compared with the game's text table, so a changed wording does not break the test.
    EXPECT_EQ(notice->ubbContent(), GameText::COMMON_6());
    EXPECT_TRUE(Living(WindowId::AD_EARN_COIN));
    Tap(notice->view()->btnConfirm);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::CONFIRM));
    EXPECT_TRUE(Living(WindowId::AD_EARN_COIN));
    EXPECT_EQ(CharModel::inst().gold(), 0);
}

TEST_F(OfferTest, ARewardedVideoOpensTheCoinWindowAndAnyVideoClosesTheOffer) {
    // The order matters: the ad layer is started in the first pass only and keeps running for the
    // second.
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        const int before = CharModel::inst().gold();
        if (rewarded) StartAds();
        // In the second pass the earlier video has been used up, so a new one needs time to load
        // before the offer is tapped.
        RunFor(2.0);  // a video loaded again
        AdEarnCoinWindow* w = OpenOffer(200);
        ASSERT_TRUE(w);
        // Must come before the tap, as it decides the outcome of the next video.
        service().ForceNextReward(rewarded);
        Tap(w->view()->btnPlay);
        RunFor(6.0);  // the video plays out
        EXPECT_FALSE(Living(WindowId::AD_EARN_COIN));
        EXPECT_FALSE(Living(WindowId::CONFIRM));
        // Asks the manager directly because Shown would record a failure for a missing window, and
        // in the unrewarded pass a missing window is the right result.
        CoinAchieveWindow* coins = dynamic_cast<CoinAchieveWindow*>(WindowManager::GetWindow(WindowId::COIN_ACHIEVE));
        ASSERT_EQ(coins != nullptr, rewarded);
        if (!coins) continue;
        EXPECT_EQ(coins->count(), 200);
        EXPECT_EQ(coins->type(), ObtainType::OT_SHOP_QUIT_VIDEO);
        Tap(coins->view()->btnReceive);
        RunFor(2.0);
        // The 200 is paid by the coin window after its button is tapped; the offer itself only
        // passes the amount on.
        EXPECT_EQ(CharModel::inst().gold(), before + 200);
    }
}

class LobbyTest : public SmallWinTest {
protected:
    LobbyWindow* OpenLobby() {
        WindowManager::Open(WindowId::LOBBY);
        return Shown<LobbyWindow>(WindowId::LOBBY);
    }
    // Counts since set-up, as the lobby tests do not clear the trace.
    int AdLayerStarts() const { return Count("msg", R"("type":"THIRD_INITILIZED")"); }
    bool QuitAsked() {
        Frame();  // lifecycle events are delivered at the start of a frame
        return engine_->quitDelivered();
    }
};

TEST_F(LobbyTest, ShowingAnnouncesItAndAFadeOutStopsTouches) {
    LobbyWindow* w = OpenLobby();
    ASSERT_TRUE(w);
    EXPECT_EQ(Count("msg", R"("type":"LOBBY_SHOW")"), 1);
    EXPECT_TRUE(w->view()->touchable());
    // The payload is the page index for the state controller.
    Message::Send(MsgType::LB_CHANGE_STATE, 1);
    EXPECT_EQ(w->view()->ctrlState->selectedIndex(), 1);
    Message::Send(MsgType::LB_PLAY_GAME_FADE_OUT);
    EXPECT_FALSE(w->view()->touchable());
}

// The ad layer starts at once when the SDK start-up has answered, else when it does.
class LobbyAdStartTest : public LobbyTest, public testing::WithParamInterface<bool> {};

TEST_P(LobbyAdStartTest, TheAdLayerStartsOnceTheSdkStartUpHasAnswered) {
    const bool answeredBefore = GetParam();
    // A static flag that outlives a single test, so both variants set it explicitly, and before
    // the lobby opens and reads it.
    NotificationCenter::thirdDependencesOver = answeredBefore;
    ASSERT_TRUE(OpenLobby());
    EXPECT_EQ(AdLayerStarts(), answeredBefore ? 1 : 0);
    Message::Send(MsgType::THIRD_DEPENDENCES_OVER);
    // The repeat checks that the start happens once. Answered before: 1 at opening, and both
    // messages add nothing. Answered later: 0 at opening, 1 after the first message, still 1 after
    // this one.
    Message::Send(MsgType::THIRD_DEPENDENCES_OVER);
    EXPECT_EQ(AdLayerStarts(), 1) << "started once";
}

INSTANTIATE_TEST_SUITE_P(Lobby, LobbyAdStartTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "AnsweredBefore" : "AnswersLater"; });

// One sequence of presses; empty gaps mean a single press. The name becomes part of the test's
// name, so it may hold only letters and digits.
struct BackPresses {
    const char* name;
    std::vector<double> gaps;  // seconds before each press after the first
    bool quits;
};

class LobbyBackKeyTest : public LobbyTest, public testing::WithParamInterface<BackPresses> {};

TEST_P(LobbyBackKeyTest, OnlyTwoPressesCloseTogetherQuit) {
    ASSERT_TRUE(OpenLobby());
    // The first press is sent outside the loop, since the gaps describe only the presses that
    // follow it.
    Message::Send(MsgType::BACK_MENU_CLICK);
    for (const double gap : GetParam().gaps) {
        RunFor(gap);
        Message::Send(MsgType::BACK_MENU_CLICK);
    }
    EXPECT_EQ(QuitAsked(), GetParam().quits);
}

INSTANTIATE_TEST_SUITE_P(Lobby, LobbyBackKeyTest,
                         testing::Values(BackPresses{"OnePress", {}, false},
                                         BackPresses{"TwoFarApart", {0.5}, false},
                                         BackPresses{"TwoWithinTheInterval", {0.2}, true},
                                         BackPresses{"SlowThenQuick", {0.6, 0.1}, true}),
                         [](const testing::TestParamInfo<BackPresses>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace game::test
