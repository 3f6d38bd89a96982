// The skin window: the rows and the bottom button as it opens, choosing an owned skin,
// buying a random one (the draw, the last locked one at once, never a skin twice, the
// collection target moved), too few coins, the coins of a video, and closing with the
// skin in use sent to the race.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/RSkinWindow.h"
#include "game/rewards/ToolsModel.h"
#include "engine/ui/GList.h"
#include "game/ui/generated/UIBtn4.h"
#include "game/ui/generated/UISkinPage.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "tests/game/rewards/SkinBoxFixture.h"

namespace game::test {
namespace {

using engine::Prefs;

// Works the real window through the window manager, then checks it against the models, the stored
// prefs and the message trace. A test sets the skins owned and the coins first, then calls Open(),
// so that the rows and the button it asserts are the ones chosen at opening.
class SkinWindowTest : public SkinBoxTest {
protected:
    // Runs 0.6 seconds of frames so that the opening has finished before the window is looked up.
    // A failure is only recorded here, since a function that returns a value cannot use ASSERT_*;
    // the result may be null, so callers assert it before using it.
    RSkinWindow* Open() {
        WindowManager::Open(WindowId::RACING_WHEEL_SKIN);
        RunFor(0.6);
        auto* window = dynamic_cast<RSkinWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL_SKIN));
        if (!window || !window->view()) ADD_FAILURE() << "the skin window did not open with its content";
        return window;
    }
    static int Price() { return RacingWheelModel::inst().SKIN_GET; }
    // Spends the whole balance before adding, so the profile ends at exactly `gold` whatever an
    // earlier step left: from 30 coins, SetGold(100) goes 30, 0, 100.
    static void SetGold(int gold) {
        CharModel& profile = CharModel::inst();
        profile.UseGold(profile.gold());
        profile.AddGold(gold);
    }
    // Also serves as the bound of the ids, which run from 0 to Skins() - 1 in the shipped
    // catalogue.
    static int Skins() { return static_cast<int>(ToolsModel::inst().dicToolsData.size()); }
};

TEST_F(SkinWindowTest, RowsAndButtonFollowWhatIsOwnedAndTheCoins) {
    Own({0, 2, 4}, 2);
    struct Case {
        int gold;
        int mode;
    };
    // The two sides of the limit: exactly the price is enough to buy, one coin less turns the
    // button to the video.
    for (const Case c : {Case{Price(), RSkinWindow::MODE_BUY}, Case{Price() - 1, RSkinWindow::MODE_VIDEO}}) {
        SCOPED_TRACE(::testing::Message() << c.gold << " coins");
        SetGold(c.gold);
        RSkinWindow* w = Open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->buttonMode(), c.mode);
        EXPECT_TRUE(w->buttonShown());
        for (int id = 0; id < Skins(); ++id) {
            const int want = id == 2 ? RSkinWindow::IN_USE
                             : (id == 0 || id == 4) ? RSkinWindow::OWNED
                                                    : RSkinWindow::LOCKED;
            EXPECT_EQ(w->rowState(id), want) << "row " << id;
        }
        // Ties the test to a catalogue of eight skins: 0 to 7 without the owned 0, 2 and 4, in
        // rising order.
        EXPECT_EQ(w->lockedRows(), (std::vector<int>{1, 3, 5, 6, 7}));
        // Closes the window and lets it go, so that the next case opens it anew with its own
        // balance.
        w->OnClickClose();
        RunFor(0.6);
    }
}

TEST_F(SkinWindowTest, TappingAnOwnedRowPutsItOnTheWheelAndLockedRowsDoNothing) {
    Own({0, 3}, 0);
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    w->OnClickRow(5);  // locked
    EXPECT_EQ(ToolsModel::inst().GetUseTools(), 0);
    EXPECT_EQ(w->rowState(5), RSkinWindow::LOCKED);
    // A finger on row 3 of the list.
    engine::ui::GList* list = w->view()->lst;
    // The tap needs a child that is on show, so row 3 is scrolled into view first. An item's index
    // need not be its index among the list's children, hence the conversion; a negative result
    // means there is no child to tap.
    list->ScrollToView(3);
    RunFor(0.1);
    const int child = list->ItemIndexToChildIndex(3);
    ASSERT_GE(child, 0);
    Tap(list->GetChildAt(child));
    EXPECT_EQ(ToolsModel::inst().GetUseTools(), 3);
    EXPECT_EQ(Prefs::GetInt(ToolsModel::kToolsUseKey), 3);
    EXPECT_EQ(w->rowState(3), RSkinWindow::IN_USE);
    EXPECT_EQ(w->rowState(0), RSkinWindow::OWNED);

    // Drops what the taps have traced, so the message found below can only come from closing.
    trace.clear();
    w->OnClickClose();
    RunFor(0.6);
    EXPECT_TRUE(Saw("msg", R"("type":"VESKOR_TOOL_CHANGE","payload":3)"));
    EXPECT_EQ(WindowManager::GetWindow(WindowId::RACING_WHEEL_SKIN), nullptr);
}

TEST_F(SkinWindowTest, TheCloseButtonAndTheBackKeyBothTellTheRaceTheSkinInUse) {
    Own({0, 6}, 6);
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        RSkinWindow* w = Open();
        ASSERT_TRUE(w);
        trace.clear();
        if (backKey) {
            Message::Send(MsgType::BACK_MENU_CLICK);
        } else {
            Tap(w->view()->btnClose);
        }
        RunFor(0.6);
        EXPECT_EQ(WindowManager::GetWindow(WindowId::RACING_WHEEL_SKIN), nullptr);
        int sent = 0;
        // Adds 1 for each matching line, so a message sent twice gives 2 and fails; Saw() would
        // only tell that it was sent at all.
        for (const std::string& line : Lines("msg")) sent += line.find(R"("type":"VESKOR_TOOL_CHANGE","payload":6)") != std::string::npos;
        EXPECT_EQ(sent, 1);
    }
}

TEST_F(SkinWindowTest, BuyingPaysAtOnceAndTheDrawShowsTheSkinWon) {
    SetGold(Price() + 100);
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    w->OnClickButton();
    // Paid and owned before the draw has shown anything: a kill now loses nothing.
    EXPECT_EQ(CharModel::inst().gold(), 100);
    // The store is read as well as the model, because only what is stored outlives a kill.
    EXPECT_EQ(Prefs::GetInt(CharModel::kGoldKey), 100);
    ASSERT_EQ(ToolsModel::inst().toolNumber(), 2);
    // The owned list keeps the order in which skins were obtained, so its last entry is the skin
    // just won.
    const int won = ToolsModel::inst().GetToolsData().back();
    EXPECT_EQ(ToolsModel::inst().GetUseTools(), won);
    EXPECT_TRUE(w->unlocking());
    EXPECT_EQ(w->buttonMode(), RSkinWindow::MODE_VIDEO) << "100 coins left: the video offer";
    EXPECT_EQ(AnalyticsEvents().size(), 1u);
    EXPECT_NE(AnalyticsEvents().front().find(R"("name":"GetSkin")"), std::string::npos);

    w->OnClickButton();  // ignored while the draw runs (and video mode has no video here)
    EXPECT_EQ(ToolsModel::inst().toolNumber(), 2);
    // Four seconds outlast the whole draw; the rows are settled only after that.
    RunFor(4.0);
    EXPECT_FALSE(w->unlocking());
    EXPECT_EQ(w->rowState(won), RSkinWindow::IN_USE);
    EXPECT_EQ(w->rowState(0), RSkinWindow::OWNED);
    // The highlight has passed over locked rows on its way, and none of them may keep its mark.
    for (int id : w->lockedRows()) EXPECT_EQ(w->rowState(id), RSkinWindow::LOCKED);
    // Two skins are owned by now: skin 0 from the start and the one won.
    EXPECT_EQ(static_cast<int>(w->lockedRows().size()), Skins() - 2);
}

TEST_F(SkinWindowTest, BuyingEverySkinNeverGivesOneTwiceAndTheLastComesAtOnce) {
    // Skin 0 is owned from the start, so the coins cover one purchase less than there are skins:
    // seven prices for eight skins, ending at 0 coins.
    SetGold(Price() * (Skins() - 1));
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    for (int bought = 1; bought < Skins(); ++bought) {
        ASSERT_EQ(w->buttonMode(), RSkinWindow::MODE_BUY);
        w->OnClickButton();
        // With a single locked row the highlight has nowhere to move, so the skin is given within
        // the click itself, before any frame runs.
        if (bought == Skins() - 1) {
            EXPECT_FALSE(w->unlocking()) << "the last locked skin needs no draw";
            EXPECT_FALSE(w->buttonShown());
        }
        // Waits out the draw, since a click while it runs is ignored and the next purchase would
        // be lost.
        RunFor(4.0);
    }
    // Skins arrive in random order, so the list is sorted before it is compared with 0 to Skins()
    // - 1; a repeated or a missing skin would both show.
    std::vector<int> owned = ToolsModel::inst().GetToolsData();
    std::sort(owned.begin(), owned.end());
    std::vector<int> all(static_cast<std::size_t>(Skins()));
    for (int i = 0; i < Skins(); ++i) all[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(owned, all);
    EXPECT_EQ(CharModel::inst().gold(), 0);
    EXPECT_TRUE(w->lockedRows().empty());
}

TEST_F(SkinWindowTest, WinningTheCollectionTargetMovesItToAnotherLockedSkin) {
    // Two locked skins, one of them the target: whichever the draw gives, the target is a
    // locked skin afterwards and its progress starts again only when it moved.
    std::set<int> wins;
    // Tries seeds until both outcomes have come up, so the test does not depend on what one
    // particular seed draws.
    for (std::uint64_t seed = 1; seed <= 12 && wins.size() < 2; ++seed) {
        Fresh();
        // Leaves 5 and 7 as the locked skins. It follows Fresh(), which empties the store and so
        // takes away the skin won in the round before; the target and its progress are stored
        // after it for the same reason.
        Own({0, 1, 2, 3, 4, 6}, 0);
        Prefs::SetInt(RSkinWindow::kCollectSkinKey, 5);
        Prefs::SetInt(RSkinWindow::kCollectProgressKey, 40);
        SetGold(Price());
        engine::Random::InitState(seed);
        RSkinWindow* w = Open();
        ASSERT_TRUE(w);
        w->OnClickButton();
        const int won = ToolsModel::inst().GetToolsData().back();
        wins.insert(won);
        // The target itself was won: 7 is the one skin still locked, so it becomes the target and
        // the 40 collected for skin 5 do not carry over.
        if (won == 5) {
            EXPECT_EQ(Prefs::GetInt(RSkinWindow::kCollectSkinKey), 7);
            EXPECT_EQ(Prefs::GetInt(RSkinWindow::kCollectProgressKey), 0);
        } else {
            EXPECT_EQ(won, 7);
            EXPECT_EQ(Prefs::GetInt(RSkinWindow::kCollectSkinKey), 5);
            EXPECT_EQ(Prefs::GetInt(RSkinWindow::kCollectProgressKey), 40);
        }
        RunFor(4.0);
        w->OnClickClose();
        RunFor(0.6);
    }
    // Fails if the seeds gave one outcome only, so neither branch above can go unchecked.
    EXPECT_EQ(wins, (std::set<int>{5, 7}));
}

TEST_F(SkinWindowTest, TooFewCoinsOfferTheVideoAndBuyNothing) {
    SetGold(Price() - 1);
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->buttonMode(), RSkinWindow::MODE_VIDEO);
    // No ad layer runs here: no video to show, the player is told so.
    w->OnClickButton();
    EXPECT_TRUE(Asked("CONFIRM"));
    EXPECT_EQ(ToolsModel::inst().toolNumber(), 1);
    EXPECT_EQ(CharModel::inst().gold(), Price() - 1);
}

TEST_F(SkinWindowTest, CoinsSpentWhileTheBuyButtonShowsOpenTheVideoForCoinsOffer) {
    SetGold(Price());
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->buttonMode(), RSkinWindow::MODE_BUY);
    // Takes a coin through the model while the window is open, leaving it one short of the price.
    // The click therefore has to look at the balance again instead of relying on the mode chosen
    // at opening.
    CharModel::inst().UseGold(1);
    w->OnClickButton();
    EXPECT_TRUE(Asked("AD_EARN_COIN"));
    EXPECT_EQ(ToolsModel::inst().toolNumber(), 1);
    EXPECT_EQ(CharModel::inst().gold(), Price() - 1);
}

TEST_F(SkinWindowTest, TheVideosCoinsTurnTheButtonIntoBuyingWithoutReopening) {
    // Exactly one video's reward short, so a single reward brings the balance to the price.
    SetGold(Price() - RacingWheelModel::inst().SHOW_AD_COIN);
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    w->OnVideoResult(false);
    EXPECT_FALSE(Asked("COIN_ACHIEVE"));
    w->OnVideoResult(true);
    EXPECT_TRUE(Asked("COIN_ACHIEVE"));
    // The coin window pays when it is dismissed, then says so.
    CharModel::inst().AddGold(RacingWheelModel::inst().SHOW_AD_COIN);
    // No frame runs between this message and the check below, so the button has to change while
    // the message is being handled.
    Message::Send(MsgType::GET_COIN_CLOSE);
    EXPECT_EQ(w->buttonMode(), RSkinWindow::MODE_BUY);
}

TEST_F(SkinWindowTest, TheCoinVideoOnTheLocalAdServicePaysThroughTheCoinWindowAndTheButtonBuysAgain) {
    AdLabor::OnAppStartCheck();  // the ad layer, on the local ad service's defaults
    RunFor(2.0);
    // Without a video ready the click would take the other path, the notice that there is none.
    ASSERT_TRUE(ADTrader::inst().IsAvaiable(RSkinWindow::kVideoScene));
    SetGold(Price() - RacingWheelModel::inst().SHOW_AD_COIN);
    RSkinWindow* w = Open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->buttonMode(), RSkinWindow::MODE_VIDEO);
    w->OnClickButton();
    CoinAchieveWindow* coins = nullptr;
    // Steps frame by frame and stops as soon as the coin window exists, giving up after 15 seconds
    // of game time.
    for (double t = 0; t < 15.0 && !coins; t += kFrame) {
        Frame();
        coins = dynamic_cast<CoinAchieveWindow*>(WindowManager::GetWindow(WindowId::COIN_ACHIEVE));
    }
    ASSERT_TRUE(coins) << "the rewarded video's coins come through the coin window";
    EXPECT_EQ(coins->count(), RacingWheelModel::inst().SHOW_AD_COIN);
    RunFor(0.6);
    EXPECT_EQ(w->buttonMode(), RSkinWindow::MODE_VIDEO) << "nothing paid before the coin window goes";
    coins->Dismiss();
    RunFor(0.6);
    EXPECT_EQ(CharModel::inst().gold(), Price());
    EXPECT_EQ(w->buttonMode(), RSkinWindow::MODE_BUY);
    // CONFIRM is the notice for a missing video; its absence shows that the coins came by way of
    // the video.
    EXPECT_FALSE(Asked("CONFIRM"));
}

}  // namespace
}  // namespace game::test
