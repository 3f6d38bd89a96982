// The coin reward window pays its amount exactly once whichever way it goes, reports the
// reason unless it is NONE, runs its close callback and GET_COIN_CLOSE only when the player
// dismisses it, and hands over to the coin-flight effect, which pays nothing and goes away
// by itself.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/startup/GameAssets.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/CoinEffectWindow.h"
#include "game/ui/generated/UIBtnClose.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UICoinAchieveFrame.h"
#include "game/ui/generated/UIWindowBase.h"
#include "tests/game/rewards/small/SmallWinFixture.h"

namespace game::test {
namespace {

// Drives the coin reward window and its flight effect through the real window manager and
// simulated pointer input. A test opens a window, lets Shown run a few frames until its content
// exists, ends it in some way, and then compares the gold, the stored preference, the traced
// events and the windows still living. The trace grows through the whole test, so the loops clear
// it before each case. Gold also carries over from case to case, which is why they compare against
// the balance read at the start of the case.
class CoinWindowsTest : public SmallWinTest {
protected:
    // The base set-up must come first: it builds the world and attaches the trace listener. The
    // sound loaded here is the one the flight test counts.
    void SetUp() override {
        SmallWinTest::SetUp();
        GameAssets::inst().Init();  // the coin sound, as start-up loads it
    }
};

TEST_F(CoinWindowsTest, EveryWayOutPaysOnceAndOnlyTheDismissalsReport) {
    struct Case {
        const char* path;
        // Receives the showing window and ends it; the pointer is not used again after this call,
        // since the window may be gone.
        std::function<void(CoinAchieveWindow&)> close;
        bool dismissed;  // callback and GET_COIN_CLOSE
        bool flight;     // COIN_MOVE follows
    };
    const Case cases[] = {
        // Tapped twice where the button was: the first tap disposes of the window, so the
        // second lands on whatever is beneath and must not pay again.
        {"receive button",
         [](CoinAchieveWindow& w) {
             engine::ui::GObject* b = w.view()->btnReceive;
             // A fatal assertion leaves only this lambda, so the checks of the test body still run
             // after it fails.
             ASSERT_NE(b, nullptr);
             // The button's centre in global coordinates, taken once before the loop because the
             // button cannot be asked for its place after the first tap.
             const engine::ui::Vec2 p = b->LocalToGlobal({b->width() * 0.5f, b->height() * 0.5f});
             for (int i = 0; i < 2; ++i) {
                 Root().OnPointer(engine::ui::PointerAction::Down, p);
                 Root().OnPointer(engine::ui::PointerAction::Up, p);
             }
         },
         true, true},
        {"frame close button", [](CoinAchieveWindow& w) { Tap(w.view()->frame->btnClose); }, true, true},
        {"closed by the manager", [](CoinAchieveWindow&) { WindowManager::Close(WindowId::COIN_ACHIEVE); }, false,
         true},
        {"every window closed", [](CoinAchieveWindow&) { WindowManager::CloseAllWindow(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The world is set up once for all four cases, so each one starts 120 higher than the one
        // before.
        const int before = CharModel::inst().gold();
        trace.clear();
        // -1 marks a callback that never ran, which cannot be mistaken for a balance.
        int callbacks = 0, goldSeenByCallback = -1;
        // The callback writes to locals of this loop pass, so the window has to be finished with
        // them before the pass ends.
        ASSERT_TRUE(CoinAchieveWindow::Open(120, ObtainType::OT_FINISH_VIDEO, [&] {
            ++callbacks;
            // Reads the stored value, not the model, so a payment that is saved only after the
            // callback would show here.
            goldSeenByCallback = engine::Prefs::GetInt("gold", -1);
        }));
        CoinAchieveWindow* w = Shown<CoinAchieveWindow>(WindowId::COIN_ACHIEVE);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->view()->txtContent->text(), "+120");
        EXPECT_EQ(CharModel::inst().gold(), before) << "nothing paid while it shows";

        c.close(*w);
        RunFor(0.1);
        EXPECT_FALSE(Living(WindowId::COIN_ACHIEVE));
        EXPECT_EQ(CharModel::inst().gold(), before + 120);
        EXPECT_EQ(engine::Prefs::GetInt("gold", -1), before + 120) << "stored at once";
        // Comparing the whole list also catches a second report, not just a wrong one.
        // OT_FINISH_VIDEO appears as obtain_type 4.
        EXPECT_EQ(AnalyticsEvents(),
                  (std::vector<std::string>{R"("name":"obtain_gold","params":{"obtain_type":4,"gold_num":120,"reward_scale":1})"}));
        EXPECT_EQ(callbacks, c.dismissed ? 1 : 0);
        // Without a dismissal the value stays at -1, so there is nothing to compare.
        if (c.dismissed) {
            EXPECT_EQ(goldSeenByCallback, before + 120) << "the callback runs after the payment";
        }
        EXPECT_EQ(Count("msg", R"("type":"GET_COIN_CLOSE")"), c.dismissed ? 1 : 0);
        EXPECT_EQ(Living(WindowId::COIN_MOVE), c.flight);
        RunFor(3.0);  // the flight ends
        EXPECT_FALSE(Living(WindowId::COIN_MOVE));
        // Checked again once the flight has ended: a payment made by the effect would give before
        // + 240 or another wrong sum.
        EXPECT_EQ(CharModel::inst().gold(), before + 120) << "paid once";
    }
}

// Opens through the manager with raw values, because CoinAchieveWindow::Open is given a reason in
// the other tests and here it must be possible to leave it out.
TEST_F(CoinWindowsTest, TheReasonDecidesOnlyTheReport) {
    struct Case {
        // By position: the amount first, then the reason as an int.
        std::vector<Payload> values;
        int paid;
        const char* report;  // empty: none
    };
    const Case cases[] = {
        {{Payload(30), Payload(static_cast<int>(ObtainType::NONE))}, 30, ""},
        {{Payload(30)}, 30, ""},  // no reason given counts as NONE
        {{Payload(45), Payload(static_cast<int>(ObtainType::OT_SEVEN_REWARD))}, 45,
         R"("name":"obtain_gold","params":{"obtain_type":0,"gold_num":45,"reward_scale":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        const int before = CharModel::inst().gold();
        trace.clear();
        ASSERT_TRUE(WindowManager::Open(WindowId::COIN_ACHIEVE, c.values));
        CoinAchieveWindow* w = Shown<CoinAchieveWindow>(WindowId::COIN_ACHIEVE);
        ASSERT_TRUE(w);
        Tap(w->view()->btnReceive);
        // Long enough for the flight to end, so the next case starts with no coin window or effect
        // left over.
        RunFor(3.0);
        EXPECT_EQ(CharModel::inst().gold(), before + c.paid);
        // An empty report must become an empty list; a list holding one empty string would never
        // match "no events".
        const std::vector<std::string> expected =
            std::string(c.report).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report};
        EXPECT_EQ(AnalyticsEvents(), expected);
    }
}

TEST_F(CoinWindowsTest, ASecondCoinWindowWhileOneShowsIsRefusedAndPaysNothing) {
    ASSERT_TRUE(CoinAchieveWindow::Open(10, ObtainType::OT_FREE_COIN));
    int secondCallback = 0;
    // Refusal shows as a null result, and the callback passed along must be dropped with it
    // instead of joining the first window's.
    EXPECT_EQ(CoinAchieveWindow::Open(99, ObtainType::OT_FREE_COIN, [&] { ++secondCallback; }), nullptr);
    CoinAchieveWindow* w = Shown<CoinAchieveWindow>(WindowId::COIN_ACHIEVE);
    ASSERT_TRUE(w);
    Tap(w->view()->btnReceive);
    RunFor(3.0);
    // An absolute balance works because the fixture starts with no gold: 10 from the first window,
    // nothing of the 99.
    EXPECT_EQ(CharModel::inst().gold(), 10);
    EXPECT_EQ(secondCallback, 0);
}

TEST_F(CoinWindowsTest, TwoRewardsInARowShareOneFlightAndWarnNothing) {
    // Created before the first window opens, so warnings from both rewards are caught.
    engine::LogCapture log;
    // The next reward opens from the first one's close callback, while its coins still fly.
    ASSERT_TRUE(CoinAchieveWindow::Open(10, ObtainType::OT_FREE_COIN,
                                        [] { CoinAchieveWindow::Open(20, ObtainType::OT_FREE_COIN); }));
    CoinAchieveWindow* first = Shown<CoinAchieveWindow>(WindowId::COIN_ACHIEVE);
    ASSERT_TRUE(first);
    // This tap pays 10 and runs the callback, which opens the next window. The first window must
    // have made way by then, or the second would be refused as in the test above.
    Tap(first->view()->btnReceive);
    CoinAchieveWindow* second = Shown<CoinAchieveWindow>(WindowId::COIN_ACHIEVE);
    ASSERT_TRUE(second);
    // The amount tells the second window from the first, as both have the same id and type.
    EXPECT_EQ(second->count(), 20);
    Tap(second->view()->btnReceive);
    // No frames run between the tap and this check, so the payment has to happen within the tap:
    // 10 + 20 = 30.
    EXPECT_EQ(CharModel::inst().gold(), 30);
    EXPECT_TRUE(Living(WindowId::COIN_MOVE));
    RunFor(3.0);
    EXPECT_FALSE(Living(WindowId::COIN_MOVE));
    EXPECT_EQ(Count("window", R"("op":"open","id":"COIN_MOVE")"), 1);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
}

TEST_F(CoinWindowsTest, TheFlightPlaysTheCoinSoundAndClosesItself) {
    const int before = CharModel::inst().gold();
    ASSERT_TRUE(WindowManager::Open(WindowId::COIN_MOVE));
    CoinEffectWindow* w = Shown<CoinEffectWindow>(WindowId::COIN_MOVE);
    ASSERT_TRUE(w);
    // Nothing is cleared beforehand, so this counts from set-up on: the sound has started once by
    // the time the window shows.
    EXPECT_EQ(Count("audio", "Zentorb/Sound/coin"), 1);
    RunFor(3.0);
    EXPECT_FALSE(Living(WindowId::COIN_MOVE));
    EXPECT_EQ(CharModel::inst().gold(), before);
    EXPECT_TRUE(AnalyticsEvents().empty());
}

}  // namespace
}  // namespace game::test
