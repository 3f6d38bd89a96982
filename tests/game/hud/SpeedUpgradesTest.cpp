// The three speed upgrades: labels and prices from the tuning, buying with exactly the price,
// the rewarded-video offer (and nothing spent) when coins are short, MAX at the cap, a stored
// level above the cap, the wheel taking a new top speed at once, and the offline level that
// follows the top-speed level and survives a restart once bought.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ui/GTextField.h"
#include "game/framework/text/GameText.h"
#include "game/hud/SpeedUpgrades.h"
#include "game/ui/generated/UIBtn.h"
#include "game/ui/generated/UILevelUp.h"
#include "game/ui/generated/UIbtnbg.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

using Kind = SpeedUpgrades::Kind;

// One row per upgrade, so most tests can run the same checks on all three. The button is fetched
// through a function because the table is set up before any window exists, and because Reopen()
// replaces the window: a stored pointer would then refer to the closed window's button.
struct Upgrade {
    Kind kind;
    const char* name;
    UIBtn* (*button)();
    std::string_view key;
};

// The order matters. Tests pick rows by index (0 acceleration, 1 top speed, 2 offline income), and
// the purchase loop counts on top speed being bought before offline income.
const Upgrade kUpgrades[] = {
    {Kind::AddSpeed, "acceleration", [] { return Main()->btnAddSpeed; }, RacingWheelModel::kAddSpeedLevelKey},
    {Kind::MaxSpeed, "top speed", [] { return Main()->btnSpeed; }, RacingWheelModel::kMaxSpeedLevelKey},
    {Kind::OffLine, "offline income", [] { return Main()->btnoffLine; }, RacingWheelModel::kOffLineLevelKey},
};

// Brings the game to the point where the upgrade buttons are visible and the player has no coins;
// each test then sets exactly the coins it needs.
class SpeedUpgradesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The buttons show once the coins reach the first price; from then on for good.
        SetGold(RacingWheelModel::inst().ADD_SPEED_COIN.at(0));
        Window()->GameInit();
        SetGold(0);
        ASSERT_TRUE(Main()->btnAddSpeed->visible());
    }
    // Builds the expected label from the same localised template as the game, so the checks hold
    // whatever the wording is. The span points at the local string, which lives until FormatText
    // has returned.
    static std::string PerHour(float coins) {
        const std::string amount = fmt::format("{}", coins);
        return FormatText(GameText::OFF_LINE_COIN(), std::span<const std::string>(&amount, 1));
    }
    static SpeedUpgrades& Upgrades() { return Window()->upgrades(); }
    static std::string Label(const Upgrade& u) { return u.button()->bg->levels->text(); }
    static bool Arrow(const Upgrade& u) { return u.button()->bg->levelUp->visible(); }
    // Page 0 is the normal look with a level and a price, page 1 the one shown at the cap.
    static int LevelPage(const Upgrade& u) { return u.button()->bg->level->selectedIndex(); }
    // The window as a new start of the game builds it from the stored settings.
    void Reopen() {
        // Settings written straight to Prefs reach the upgrades through this rebuild, so tests
        // that plant a stored level call it afterwards. Anything fetched from the old window has
        // to be fetched again.
        WindowManager::Close(WindowId::RACING_WHEEL);
        RunFor(0.1);
        WindowManager::Open(WindowId::RACING_WHEEL);
        RunFor(0.1);
        ASSERT_NE(Main(), nullptr);
    }
};

// Acceleration and top speed show their level, while offline income shows what it earns, so its
// expected label is the starting income and not "LV.0".
TEST_F(SpeedUpgradesTest, BeforeAnyPurchaseTheButtonsReadLevelZeroAndTheFirstPrice) {
    SetGold(0);
    Window()->GameInit();
    const RacingWheelModel& model = RacingWheelModel::inst();
    EXPECT_EQ(Label(kUpgrades[0]), "LV.0");
    EXPECT_EQ(Label(kUpgrades[1]), "LV.0");
    EXPECT_EQ(Label(kUpgrades[2]), PerHour(model.initOffLineCoin));
    EXPECT_EQ(kUpgrades[0].button()->bg->coin->text(), std::to_string(model.ADD_SPEED_COIN[0]));
    EXPECT_EQ(kUpgrades[1].button()->bg->coin->text(), std::to_string(model.ADD_MAX_SPEED_COIN[0]));
    EXPECT_EQ(kUpgrades[2].button()->bg->coin->text(), std::to_string(model.offLineCoin[0]));
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        EXPECT_EQ(LevelPage(u), 0);
        EXPECT_FALSE(Arrow(u)) << "no coins, no arrow";
    }
}

TEST_F(SpeedUpgradesTest, TheArrowFollowsTheCoinsOnEveryRefreshAndBouncesATenthOfASecondLater) {
    const Upgrade& u = kUpgrades[0];
    // Keeping this pointer is fine here because the test does not reopen the window.
    engine::ui::Transition* bounce = u.button()->bg->levelUp->t0;
    SetGold(Upgrades().price(u.kind));
    Message::Send(MsgType::VESKOR_TOOL_CHANGE, 0);  // the skins window closing refreshes them
    EXPECT_TRUE(Arrow(u));
    EXPECT_FALSE(bounce->playing());
    // The bounce starts 0.1 s after the refresh: it is still idle right after the message, and
    // 0.15 s is just past the delay.
    RunFor(0.15);
    EXPECT_TRUE(bounce->playing());
    RunFor(2.0);
    EXPECT_TRUE(bounce->playing()) << "it loops";
    SetGold(0);
    Window()->GameInit();
    EXPECT_FALSE(Arrow(u));
}

TEST_F(SpeedUpgradesTest, ExactlyThePriceBuysTheLevelAndLeavesNoCoins) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        // The offline level has followed the top speed bought before it.
        const int before = Upgrades().level(u.kind);
        // Level and price are read afresh in each round. In the offline round the top speed bought
        // just before has already lifted the level to 1, so the purchase must store 2 and cost the
        // price of that second step.
        const int price = Upgrades().price(u.kind);
        ASSERT_GT(price, 0);
        SetGold(price);
        Window()->GameInit();
        EXPECT_TRUE(Arrow(u)) << "affordable";
        Tap(u.button());
        EXPECT_EQ(CharModel::inst().gold(), 0);
        // The default of -1 tells a stored zero from a key that was not written at all.
        EXPECT_EQ(engine::Prefs::GetInt(CharModel::kGoldKey, -1), 0);
        EXPECT_EQ(Upgrades().level(u.kind), before + 1);
        EXPECT_EQ(engine::Prefs::GetInt(u.key, -1), before + 1) << "stored at once";
        // The offline button reads as an income per hour, so it has no "LV.1" to compare.
        if (u.kind != Kind::OffLine) {
            EXPECT_EQ(Label(u), "LV.1");
        }
        EXPECT_FALSE(Arrow(u)) << "nothing left to pay the next one";
    }
}

TEST_F(SpeedUpgradesTest, TooFewCoinsSpendNothingAndOfferTheVideo) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        warnings.clear();
        const int price = Upgrades().price(u.kind);
        // One coin short is the closest miss; together with the exact-price test it pins the
        // comparison to "coins >= price".
        SetGold(price - 1);
        Tap(u.button());
        EXPECT_EQ(CharModel::inst().gold(), price - 1);
        EXPECT_EQ(Upgrades().level(u.kind), 0);
        EXPECT_EQ(engine::Prefs::GetInt(u.key, 0), 0);
        EXPECT_TRUE(WindowManager::GetWindow(WindowId::AD_EARN_COIN)) << "the video-for-coins offer";
        // Closed before the next round, or the window left open here would satisfy that round's
        // check even if its own tap offered nothing.
        WindowManager::Close(WindowId::AD_EARN_COIN);
        RunFor(0.1);
    }
}

TEST_F(SpeedUpgradesTest, TheLastLevelShowsMaxAndFurtherClicksDoNothing) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        const int cap = Upgrades().cap(u.kind);
        // Starting one below the cap makes a single tap reach it, with no need to buy every level.
        // The window has to be reopened for the planted level to count.
        engine::Prefs::SetInt(u.key, cap - 1);
        SetGold(CharModel::kMaxAddGold);
        Reopen();
        EXPECT_TRUE(Arrow(u)) << "the last level is affordable";
        Tap(u.button());
        EXPECT_EQ(Upgrades().level(u.kind), cap);
        EXPECT_EQ(LevelPage(u), 1);
        EXPECT_EQ(u.button()->level->selectedIndex(), 1);
        if (u.kind != Kind::OffLine) {
            EXPECT_EQ(Label(u), GameText::BTN_LEVEL_MAX());
        }
        EXPECT_FALSE(Arrow(u)) << "nothing left to buy";
        const int gold = CharModel::inst().gold();
        Tap(u.button());
        EXPECT_EQ(CharModel::inst().gold(), gold);
        EXPECT_EQ(engine::Prefs::GetInt(u.key, -1), cap);
        // Removes the planted level so that the next round starts without it.
        engine::Prefs::DeleteKey(u.key);
    }
}

TEST_F(SpeedUpgradesTest, AStoredLevelAboveTheCapShowsTheCapAndIsLogged) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        const int cap = Upgrades().cap(u.kind);
        // The window limits the level it shows and sells to the cap, but leaves the stored number
        // alone: with a cap of 10, a stored 13 would show as 10 and still be 13 in Prefs after the
        // tap.
        engine::Prefs::SetInt(u.key, cap + 3);
        warnings.clear();
        Reopen();
        EXPECT_EQ(Upgrades().level(u.kind), cap);
        EXPECT_TRUE(Warned(fmt::format("stored {} is {}, above the highest level {}", u.key, cap + 3, cap)));
        // Plenty of coins, so the refused purchase can only be due to the cap and not to the
        // price.
        SetGold(CharModel::kMaxAddGold);
        const int gold = CharModel::inst().gold();
        Tap(u.button());
        EXPECT_EQ(CharModel::inst().gold(), gold) << "cannot be raised";
        EXPECT_EQ(engine::Prefs::GetInt(u.key, -1), cap + 3) << "the stored level stays as it is";
        engine::Prefs::DeleteKey(u.key);
    }
    // The wheel itself still takes the stored level.
    const RacingWheelModel& model = RacingWheelModel::inst();
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, model.maxSpeedLevel + 3);
    // Passing -1 makes the model use the stored level, here three above the cap, so the expected
    // speed has that many extra steps in it.
    EXPECT_FLOAT_EQ(model.GetSpeedUp(-1), model.maxSpeed + model.addMaxSpeedM * (model.maxSpeedLevel + 3));
}

TEST_F(SpeedUpgradesTest, BuyingRaisesThePlayersWheelAtOnce) {
    const RacingWheelModel& model = RacingWheelModel::inst();
    ASSERT_NE(Race()._wheel, nullptr);
    struct Case {
        const Upgrade& upgrade;
        float (*value)(const WheelPlayer&);
        float before, after;
    };
    // The expected speeds come from the model for explicit levels 0 and 1, so they do not depend
    // on what is stored at that moment.
    const Case cases[] = {
        {kUpgrades[0], [](const WheelPlayer& w) { return w._initSpeed; }, model.GetInitSpeed(0), model.GetInitSpeed(1)},
        {kUpgrades[1], [](const WheelPlayer& w) { return w._speedUp; }, model.GetSpeedUp(0), model.GetSpeedUp(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrade.name);
        // If the tuning gave both levels the same speed, the check after the purchase would pass
        // without the wheel having changed.
        ASSERT_NE(c.before, c.after);
        EXPECT_FLOAT_EQ(c.value(*Race()._wheel), c.before);
        SetGold(Upgrades().price(c.upgrade.kind));
        Tap(c.upgrade.button());
        EXPECT_FLOAT_EQ(c.value(*Race()._wheel), c.after) << "without waiting for the next race";
    }
}

TEST_F(SpeedUpgradesTest, TheOfflineLevelFollowsTopSpeedAndABoughtOneSurvivesARestart) {
    const RacingWheelModel& model = RacingWheelModel::inst();
    const Upgrade& offLine = kUpgrades[2];
    SetGold(Upgrades().price(Kind::MaxSpeed));
    Tap(Main()->btnSpeed);
    EXPECT_EQ(Upgrades().level(Kind::OffLine), 1) << "the offline income follows the top speed";
    EXPECT_EQ(Label(offLine), PerHour(model.initOffLineCoin + model.addOffLineCoin));
    Reopen();
    EXPECT_EQ(Upgrades().level(Kind::OffLine), 1);

    // The price is asked for again because the offline level is now 1 without having been bought,
    // so this purchase pays for the step from 1 to 2.
    SetGold(Upgrades().price(Kind::OffLine));
    Tap(offLine.button());
    EXPECT_EQ(Upgrades().level(Kind::OffLine), 2);
    EXPECT_EQ(engine::Prefs::GetInt(RacingWheelModel::kMaxSpeedLevelKey, -1), 1) << "top speed is not lowered";
    Reopen();
    EXPECT_EQ(Upgrades().level(Kind::OffLine), 2) << "the bought level is kept";
    EXPECT_EQ(Upgrades().level(Kind::MaxSpeed), 1);
    // The model works out its own offline level from the stored settings; it has to agree with the
    // window, or the label would promise a different income from the one paid.
    EXPECT_EQ(model.OffLineLevel(), 2) << "the offline coins use the same level";
}

}  // namespace
}  // namespace game::test
