// What the race window reports to analytics: the start tap sends "game_start" with the
// level, both upgrade levels and the start grade; buying an upgrade sends its new level;
// the player's stop sets the race time that the end-of-race event carries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "game/services/GamePlayMonitor.h"
#include "game/ui/generated/UIBtn.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

using Lines = std::vector<std::string>;

class HudAnalyticsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        listener_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& f) {
                if (kind == "analytics") {
                    events_.push_back(f.at("name").get<std::string>() + " " + f.at("params").dump());
                } else {
                    raceEnds_.push_back(f);
                }
            },
            "analytics,race_end");
        // The buttons show once the coins reach the first price; from then on for good.
        SetGold(RacingWheelModel::inst().ADD_SPEED_COIN.at(0));
        Window()->GameInit();
        ASSERT_TRUE(Main()->btnAddSpeed->visible());
    }
    void TearDown() override {
        engine::Trace::RemoveListener(listener_);
        HudTest::TearDown();
    }
    Lines Events() { return std::exchange(events_, {}); }

    Lines events_;
    std::vector<engine::TraceFields> raceEnds_;
    int listener_ = 0;
};

TEST_F(HudAnalyticsTest, TheStartTapReportsTheLevelTheUpgradesAndTheGrade) {
    // Upgrades stored at 3 (acceleration) and 2 (top speed), read by the window as it opens.
    engine::Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, 3);
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, 2);
    BuildLevel(4);
    WindowManager::Close(WindowId::RACING_WHEEL);
    RunFor(0.1);
    WindowManager::Open(WindowId::RACING_WHEEL);
    RunFor(0.1);
    ASSERT_NE(Main(), nullptr);
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 1);  // a start from a script is not the player's
    RunFor(0.1);
    EXPECT_EQ(Events(), Lines{});
    Window()->OnClickClose();
    RunFor(0.1);
    TapWithNeedleAt(0.0f);  // grade 1
    EXPECT_EQ(Events(),
              Lines{R"(game_start {"game_level":1,"game_stage":4,"Highspeed":2,"Acceleration":3,"start_power":2})"});
}

TEST_F(HudAnalyticsTest, BuyingAnUpgradeReportsItsNewLevel) {
    struct Case {
        const char* what;
        UIBtn* (*button)();
        bool affordable;
        Lines expected;
    };
    const Case cases[] = {
        {"acceleration", [] { return Main()->btnAddSpeed; }, true, {R"(Acceleration {"level_up":1})"}},
        {"top speed", [] { return Main()->btnSpeed; }, true, {R"(Highspeed {"level_up":1})"}},
        {"offline income", [] { return Main()->btnoffLine; }, true, {}},
        // The offer of coins for a video opens instead, and reports itself.
        {"acceleration without the coins", [] { return Main()->btnAddSpeed; }, false,
         {R"(UI_SHOW {"type":"video_after_shop"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGold(c.affordable ? 900000 : 0);
        Window()->GameInit();  // the buttons follow the coins
        Events();
        Tap(c.button());
        EXPECT_EQ(Events(), c.expected);
        WindowManager::Close(WindowId::AD_EARN_COIN);
        RunFor(0.1);
    }
}

TEST_F(HudAnalyticsTest, ThePlayersStopSetsTheRaceTimeInWholeSeconds) {
    GamePlayMonitor::comTime = -1;
    TapWithNeedleAt(0.0f);
    for (int i = 0; i < 45 * 90 && raceEnds_.empty(); ++i) Frame();
    ASSERT_EQ(raceEnds_.size(), 1u) << "the race ends within 90 s";
    const double raceSeconds = raceEnds_[0].at("time").get<double>();
    EXPECT_GT(GamePlayMonitor::comTime, 0);
    EXPECT_NEAR(static_cast<double>(GamePlayMonitor::comTime), std::floor(raceSeconds), 1.0);
}

}  // namespace
}  // namespace game::test
