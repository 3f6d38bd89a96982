// Offline coins: the hours away counted by OffLineCoinTool (minutes cut, half hours rounded
// up, at most 12, none when the clock was set back), the quit time recorded on pause, focus loss and quit,
// and the controller's check that opens the offline window with the amount; and the key
// handed to the open race window.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/WindowExtend.h"
#include "game/framework/WindowManager.h"
#include "game/race/KeyAnimTarget.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/OffLineCoinTool.h"
#include "tests/game/race/GameControlFixture.h"

namespace game::test {
namespace {

constexpr double kNow = 1715680800.0;  // 2024-05-14 10:00:00 UTC

// Stands in for the offline window: keeps the values it was opened with.
class CoinWindow : public WindowExtend {
public:
    explicit CoinWindow(const std::vector<Payload>& values) : openedWith(values) {}
    std::vector<Payload> openedWith;
};

// Stands in for the race window's key fly-in.
class KeyWindow : public WindowExtend, public KeyAnimTarget {
public:
    engine::GameObject* handed = nullptr;
    int moves = 0;
    void KeyMove(engine::GameObject* completeEffect) override {
        handed = completeEffect;
        ++moves;
    }
};

class OffLineTest : public RaceTest {
protected:
    OffLineTest() {
        engine::WallClock::SetSimulated(kNow);
        // The window framework's small test package.
        const fs::path from = fs::path(ROLL_SOURCE_DIR) / "tests/game/framework/data/UI/WinTest.json";
        std::ifstream in(from, std::ios::binary);
        Write("UI/WinTest.json", std::string(std::istreambuf_iterator<char>(in), {}));
        engine::ui::GRoot::Reset();
        engine::GameObject::Create("Core")->AddComponent<Core>();
    }
    ~OffLineTest() override {
        engine::ui::GRoot::Reset();
        engine::ui::UIPackage::RemoveAllPackages();
        engine::ui::UIObjectFactory::RemoveAllExtensions();
        engine::WallClock::SetReal();
    }
    template <class T>
    static void Reg(WindowId id) {
        WindowManager::Register<T>(id, "WinTest", BinderType{"WinTestBinder", nullptr}, "Dialog");
    }
    static void QuitMinutesAgo(double minutes) {
        engine::Prefs::SetString(OffLineCoinTool::kQuitAppTimeKey, fmt::format("{}", kNow - minutes * 60.0));
    }
    static CoinWindow* Offline() { return dynamic_cast<CoinWindow*>(WindowManager::GetWindow(WindowId::OFF_LINE_COIN)); }
};

struct AwayCase {
    double minutes;  // negative: the clock was set back
    int hours;
};

class HoursAwayTest : public OffLineTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(HoursAwayTest, WholeHoursWithHalfHoursRoundedUpAtMostTwelve) {
    QuitMinutesAgo(GetParam().minutes);
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), GetParam().hours) << GetParam().minutes << " minutes";
}

INSTANTIATE_TEST_SUITE_P(Minutes, HoursAwayTest,
                         ::testing::Values(AwayCase{0, 0}, AwayCase{29, 0}, AwayCase{30, 1}, AwayCase{89, 1},
                                           AwayCase{90, 2}, AwayCase{719, 12}, AwayCase{2 * 24 * 60, 12},
                                           AwayCase{-90, 0}, AwayCase{-3 * 24 * 60, 0}));

TEST_F(OffLineTest, ASetBackClockPaysNothingUntilItPassesTheLatestQuitTimeAgain) {
    // The date is moved two days ahead, the coins collected (the window records the quit
    // time), then the date is set right again.
    engine::WallClock::SetSimulated(kNow + 2 * 86400.0);
    OffLineCoinTool::inst().OnQuitApp();
    engine::WallClock::SetSimulated(kNow);
    OffLineCoinTool::inst().OnQuitApp();
    EXPECT_EQ(engine::Prefs::GetString(OffLineCoinTool::kQuitAppTimeKey), fmt::format("{}", kNow + 2 * 86400.0))
        << "the quit time never moves back";
    engine::WallClock::SetSimulated(kNow + 5 * 3600.0);
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0);
    engine::WallClock::SetSimulated(kNow + 2 * 86400.0 + 3 * 3600.0);
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 3);
}

TEST_F(OffLineTest, NoStoredQuitTimeIsNoTimeAway) {
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0);
    engine::Prefs::SetString(OffLineCoinTool::kQuitAppTimeKey, "0");
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0);
    engine::Prefs::SetString(OffLineCoinTool::kQuitAppTimeKey, "yesterday");
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0);
    // Damaged records no clock could have written: counted as no quit time, never cast out of range.
    for (const char* damaged : {"3333333333333333333333333333333333333333333333333333333333333333333333333", "-1e300",
                                "inf", "nan", "4102444801"}) {
        engine::Prefs::SetString(OffLineCoinTool::kQuitAppTimeKey, damaged);
        EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0) << damaged;
    }
}

TEST_F(OffLineTest, SecondsAreDroppedBeforeTheMinutesAreCounted) {
    // Left at 09:30:59, back at 10:00:00: 29 min 1 s, but 09:30 to 10:00 is 30 whole minutes.
    engine::Prefs::SetString(OffLineCoinTool::kQuitAppTimeKey, fmt::format("{}", kNow - 29 * 60 - 1));
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 1);
}

TEST_F(OffLineTest, OnQuitAppStoresTheCurrentSecondAndCountsAsNoTimeAway) {
    engine::WallClock::SetSimulated(kNow + 0.75);
    OffLineCoinTool::inst().OnQuitApp();
    EXPECT_EQ(engine::Prefs::GetString(OffLineCoinTool::kQuitAppTimeKey), "1715680800");
    EXPECT_EQ(OffLineCoinTool::inst().GetOffLineTime(), 0);
}

struct CoinCase {
    int storedLevel;         // "RACING_WHEEL_MAX_SPEED_LEVEL"
    int storedOffLineLevel;  // "RACING_WHEEL_OFF_LINE_LEVEL", a bought offline-income level
    double minutesAway;
    int coins;  // 0: no window
};

class OffLineCheckTest : public OffLineTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(OffLineCheckTest, TheWindowOpensWithRateTimesHours) {
    const CoinCase& c = GetParam();
    Reg<CoinWindow>(WindowId::OFF_LINE_COIN);
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, c.storedLevel);
    engine::Prefs::SetInt(RacingWheelModel::kOffLineLevelKey, c.storedOffLineLevel);
    QuitMinutesAgo(c.minutesAway);
    auto* gc = engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    gc->SetEnabled(false);
    gc->CheckOffLineCoin();
    CoinWindow* w = Offline();
    if (c.coins == 0) {
        EXPECT_EQ(w, nullptr);
        return;
    }
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->openedWith.size(), 1u);
    EXPECT_EQ(w->openedWith[0].kind(), Payload::Kind::Int);
    EXPECT_EQ(w->openedWith[0].Int(), c.coins);
}

// Tuning: 10 coins per hour plus 10 per level, levels capped at 5. The offline level is the
// higher of the two stored levels.
INSTANTIATE_TEST_SUITE_P(Amounts, OffLineCheckTest,
                         ::testing::Values(CoinCase{0, 0, 180, 30}, CoinCase{2, 0, 180, 90}, CoinCase{9, 0, 180, 180},
                                           CoinCase{0, 0, 29, 0}, CoinCase{0, 0, 3 * 24 * 60, 120},
                                           CoinCase{1, 3, 180, 120}, CoinCase{4, 2, 180, 150},
                                           CoinCase{0, 8, 180, 180}));

TEST_F(OffLineTest, PauseFocusLossAndQuitRecordTheTimeAndRegainedFocusOffersTheCoins) {
    Reg<CoinWindow>(WindowId::OFF_LINE_COIN);
    // An enabled controller (lifecycle events reach enabled behaviours only); this scene has
    // no asset lists, so it builds no race, which the events do not need.
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    struct Event {
        void (*send)(engine::Engine&);
    };
    const Event events[] = {{[](engine::Engine& e) { e.QueuePause(true); }},
                            {[](engine::Engine& e) { e.QueueFocus(false); }},
                            {[](engine::Engine& e) { e.QueueQuit(); }}};
    double at = kNow;
    for (const Event& ev : events) {
        at += 100;
        engine::WallClock::SetSimulated(at);
        engine::Prefs::DeleteKey(OffLineCoinTool::kQuitAppTimeKey);
        ev.send(engine);
        Step();
        EXPECT_EQ(engine::Prefs::GetString(OffLineCoinTool::kQuitAppTimeKey), fmt::format("{}", at));
    }
    engine::WallClock::SetSimulated(at + 5 * 3600);
    engine.QueueFocus(true);
    Step();
    ASSERT_NE(Offline(), nullptr);
    EXPECT_EQ(Offline()->openedWith[0].Int(), 50);
}

TEST_F(OffLineTest, TheKeyGoesToTheOpenRaceWindowAndNowhereWithoutOne) {
    WriteLevel(2, {kStraight, kEnd});
    SetLevel(2);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc._objKey);
    gc.KeyAnimShow();  // no race window: nothing happens

    Reg<KeyWindow>(WindowId::RACING_WHEEL);
    auto* w = dynamic_cast<KeyWindow*>(WindowManager::Open(WindowId::RACING_WHEEL));
    ASSERT_NE(w, nullptr);
    gc.KeyAnimShow();
    EXPECT_EQ(w->moves, 1);
    EXPECT_EQ(w->handed, gc._objKey.get());
}

}  // namespace
}  // namespace game::test
