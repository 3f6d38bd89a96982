// The race window around a race: it opens armed when preloading ends, the needle's angle at
// the tap gives the start grade (and the wheel its start effect), a tap while racing does
// nothing, the restart button resets the race and arms the gauge again (not during the final
// acceleration), the gauge's hide timer after a start leaves a gauge re-armed by a restart
// alone; the first-show rules of the upgrade and skin buttons, the start hint, the buttons
// that open other windows, and the tuning panel's level change.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/ui/GTextField.h"
#include "game/rewards/ToolsModel.h"
#include "game/ui/generated/UIBtn.h"
#include "game/ui/generated/UIBtn4.h"
#include "game/ui/generated/UIBtnSetting.h"
#include "game/ui/generated/UIBtnSkin.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

// Drives the race window with taps, messages and simulated time, then reads the outcome from the
// UI, the race state and startGrades, which gains one grade per start. Page 0 is the start page
// with the gauge armed, page 1 the running race. A start disarms the gauge at once but hides it
// only a second later, and a restart goes back to page 0 and arms it. The first-show rules are
// evaluated in GameInit() and kept in Prefs, so a test changes coins, skins or level first and
// then calls it.
class GameMainWindowTest : public HudTest {
protected:
    // Visible is not the same as armed: just after a start acceleratorShow() is already false
    // while the gauge can still be seen.
    bool GaugeShown() const { return Main()->accelerator->visible(); }
    // A paused needle counts as stopped even if its transition still reports that it is playing.
    bool Swinging() const {
        engine::ui::Transition* t0 = Main()->accelerator->t0;
        return t0->playing() && !t0->paused();
    }
    // The effect is a named child that exists only while it is shown, so a null lookup means it is
    // gone.
    static bool PerfectEffectShown() { return Main()->GetChild("perfectEff") != nullptr; }
};

TEST_F(GameMainWindowTest, OpensArmedOnTheStartPageWithTheLevel) {
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Window()->acceleratorShow());
    EXPECT_TRUE(GaugeShown());
    EXPECT_EQ(Main()->textLevelNum->text(), "Level 1");
    RunFor(0.2);
    EXPECT_TRUE(Swinging()) << "the needle swings once the gauge is armed";
    EXPECT_TRUE(Main()->t0->playing());
    EXPECT_TRUE(startGrades.empty()) << "nothing starts before a tap";
}

TEST_F(GameMainWindowTest, AStartFromElsewhereShowsTheRaceAndDisarmsTheGauge) {
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "the window opens while the race runs" : "the start comes while it is open");
        // This start adds the one grade that the later size check expects; the tap that follows
        // must not add a second.
        Message::Send(MsgType::RACING_WHEEL_GAME_START, 1);  // a script's start step
        if (reopen) {
            // The reopened window has to take its page from the running race, since opening with
            // no race running would show the armed start page.
            WindowManager::Close(WindowId::RACING_WHEEL);
            RunFor(0.1);
            WindowManager::Open(WindowId::RACING_WHEEL);
        }
        RunFor(0.3);
        EXPECT_EQ(Page(), 1);
        EXPECT_FALSE(Window()->acceleratorShow());
        EXPECT_FALSE(Swinging());
        TapStart();
        EXPECT_EQ(startGrades.size(), 1u) << "a tap does not start it again";
        RunFor(1.0);
        EXPECT_FALSE(GaugeShown());
        Window()->OnClickClose();
        Frame();
        // Emptied so that the second pass counts its own start only.
        startGrades.clear();
    }
}

TEST_F(GameMainWindowTest, TheNeedleAtTheTapGivesTheStartGrade) {
    struct Case {
        float degrees;
        int grade;
    };
    // Slow starts left of -30 degrees, perfect ones from 40 on; the perfect ones come last
    // because their effect stays for three seconds.
    const Case cases[] = {{-80, 2}, {-30.01f, 2}, {-30, 1}, {0, 1}, {39.99f, 1}, {40, 0}, {80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        startGrades.clear();
        // The effect outlives the restart between cases, so the one from 40 degrees is still there
        // when 80 is tapped. A lower grade must not create it, but need not remove it either.
        const bool perfectBefore = PerfectEffectShown();
        TapWithNeedleAt(c.degrees);
        // Comparing the whole vector checks the grade and also that the tap started the race
        // exactly once.
        ASSERT_EQ(startGrades, std::vector<int>{c.grade});
        EXPECT_EQ(Page(), 1);
        EXPECT_FALSE(Window()->acceleratorShow());
        EXPECT_EQ(PerfectEffectShown(), c.grade == 0 || perfectBefore);
        EXPECT_FALSE(Race().onPass) << "the race runs";
        Frame();
        EXPECT_FALSE(Swinging()) << "the gauge stops where it was read";
        Window()->OnClickClose();
        Frame();
    }
    RunFor(GameMainWindow::kPerfectEffSeconds + 0.1);
    EXPECT_FALSE(PerfectEffectShown()) << "the perfect effect goes after three seconds";
}

TEST_F(GameMainWindowTest, ASecondTapDuringARaceDoesNothingAndARestartArmsTheGaugeAgain) {
    TapStart();
    RunFor(0.3);
    TapStart();
    EXPECT_EQ(startGrades.size(), 1u);
    // Together with the 0.3 s above this makes 1.3 s since the start, past the one-second hide.
    RunFor(1.0);
    EXPECT_FALSE(GaugeShown()) << "a second into a running race the gauge hides";

    Tap(Main()->btnClose);
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Window()->acceleratorShow());
    EXPECT_TRUE(GaugeShown());
    EXPECT_TRUE(Race().onPass) << "the race was reset";
    RunFor(0.2);
    EXPECT_TRUE(Swinging());
    TapStart();
    EXPECT_EQ(startGrades.size(), 2u) << "a tap starts the new race";
    EXPECT_FALSE(Race().onPass);
}

// The start's timer is due at about 1.0 s, the restart comes at 0.5 s and the check at 1.5 s. The
// timer must therefore leave a gauge alone that has been armed again in the meantime.
TEST_F(GameMainWindowTest, ARestartWithinASecondOfTheStartKeepsTheGaugeArmed) {
    TapStart();
    RunFor(0.5);
    Tap(Main()->btnClose);
    RunFor(1.0);  // past the start's hide timer
    EXPECT_TRUE(GaugeShown());
    EXPECT_TRUE(Window()->acceleratorShow());
    EXPECT_EQ(Page(), 0);
}

TEST_F(GameMainWindowTest, TheRestartButtonIsIgnoredDuringTheFinalAcceleration) {
    TapStart();
    RunFor(0.5);
    // Set by hand in place of driving the race to its final acceleration. It is cleared at the end
    // because a restart is ignored while it is set.
    Race().onSpeed = true;
    Window()->OnClickClose();
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(Window()->acceleratorShow());
    EXPECT_FALSE(Race().onPass) << "the race goes on";
    Race().onSpeed = false;
}

TEST_F(GameMainWindowTest, TheStartEffectStaysOnTheWheelForItsGradesTime) {
    const std::vector<float>& times = RacingWheelModel::inst().gameStartWheelEffTime;
    for (int grade : {0, 2}) {
        SCOPED_TRACE(grade);
        const float delay = times.at(static_cast<std::size_t>(grade));
        ASSERT_GT(delay, 0.0f);
        engine::Transform& tag = Race()._wheel->_rankingName->transform();
        // The tag may already have children, so the count is taken first; the new effect is then
        // the child at that index.
        const std::size_t before = tag.childCount();
        TapWithNeedleAt(grade == 0 ? 60.0f : -60.0f);
        ASSERT_EQ(tag.childCount(), before + 1) << "the effect is on the wheel's name tag";
        engine::GameObject& eff = tag.GetChild(before)->gameObject();
        engine::Animator* animator = eff.GetComponentInChildren<engine::Animator>(true);
        // With a grade time of d, the checks fall at d/2 (still running), d + 0.05 (told to stop)
        // and d + 2.15 (removed, due at d + 2). An effect without an animator is checked for its
        // removal only.
        RunFor(delay * 0.5);
        if (animator) {
            EXPECT_FALSE(animator->GetBool("stop"));
        }
        RunFor(delay * 0.5 + 0.05);
        if (animator) {
            EXPECT_TRUE(animator->GetBool("stop")) << "told to stop after the grade's time";
        }
        RunFor(2.1);
        EXPECT_EQ(tag.childCount(), before) << "and gone two seconds later";
        Window()->OnClickClose();
        Frame();
    }
}

TEST_F(GameMainWindowTest, TheUpgradeButtonsFirstShowWhenTheCoinsReachTheFirstPrice) {
    const int price = RacingWheelModel::inst().ADD_SPEED_COIN.at(0);
    const auto shown = [] {
        return Main()->btnAddSpeed->visible() && Main()->btnSpeed->visible() && Main()->btnoffLine->visible();
    };
    // Not the negation of shown: it requires all three buttons to be hidden, so a single visible
    // one fails both checks.
    const auto hidden = [] {
        return !Main()->btnAddSpeed->visible() && !Main()->btnSpeed->visible() && !Main()->btnoffLine->visible();
    };
    EXPECT_TRUE(hidden()) << "a new player has no coins";
    SetGold(price - 1);
    Window()->GameInit();
    EXPECT_TRUE(hidden());
    EXPECT_EQ(engine::Prefs::GetInt(GameMainWindow::kFirstBtnShowKey, 0), 0);
    // Reaching the price is enough, it need not be exceeded: price - 1 keeps the buttons hidden
    // and price shows them. The stored flag then keeps them visible when the coins drop to 0.
    SetGold(price);
    Window()->GameInit();
    EXPECT_TRUE(shown());
    EXPECT_EQ(engine::Prefs::GetInt(GameMainWindow::kFirstBtnShowKey, -1), 1);
    SetGold(0);
    Window()->GameInit();
    EXPECT_TRUE(shown()) << "once shown they stay";
}

TEST_F(GameMainWindowTest, TheSkinButtonFirstShowsWithASecondSkin) {
    EXPECT_FALSE(Main()->btnSkin->visible());
    ToolsModel& tools = ToolsModel::inst();
    ASSERT_EQ(tools.toolNumber(), 1);
    // Guards front() below, which needs at least one skin that the player does not own yet.
    ASSERT_GE(tools.GetNoToolsData().size(), 1u);
    tools.SaveTools(tools.GetNoToolsData().front());
    Window()->GameInit();
    EXPECT_TRUE(Main()->btnSkin->visible());
    EXPECT_EQ(engine::Prefs::GetInt(GameMainWindow::kFirstSkinShowKey, -1), 1);

    Tap(Main()->btnSkin);
    EXPECT_NE(WindowManager::GetWindow(WindowId::RACING_WHEEL_SKIN), nullptr);
}

// GameInit() goes by the flag as it stood before the call. At level 10 the first call still shows
// the hint and stores 1, and the second call hides it. From then on the level no longer matters,
// as the return to level 1 shows.
TEST_F(GameMainWindowTest, TheStartHintGoesTheCheckAfterTheOneThatPassesLevelNine) {
    engine::ui::GTextField* hint = Main()->txtStartClick;
    EXPECT_TRUE(hint->visible());
    engine::Prefs::SetInt(CharModel::kLevelKey, 9);
    Window()->GameInit();
    EXPECT_TRUE(hint->visible());
    EXPECT_EQ(engine::Prefs::GetInt(GameMainWindow::kOnClickStartKey, 0), 0);
    engine::Prefs::SetInt(CharModel::kLevelKey, 10);
    Window()->GameInit();
    EXPECT_EQ(engine::Prefs::GetInt(GameMainWindow::kOnClickStartKey, 0), 1);
    EXPECT_TRUE(hint->visible()) << "stored, still shown this once";
    Window()->GameInit();
    EXPECT_FALSE(hint->visible());
    engine::Prefs::SetInt(CharModel::kLevelKey, 1);
    Window()->GameInit();
    EXPECT_FALSE(hint->visible()) << "for good";
}

TEST_F(GameMainWindowTest, TheSettingsButtonOpensTheSettingsWindow) {
    Tap(Main()->btnSet);
    RunFor(0.1);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::SETTING));
}

TEST_F(GameMainWindowTest, TheTuningPanelsLevelChangeBuildsTheStoredLevel) {
    engine::Prefs::SetInt(CharModel::kLevelKey, 3);
    // The race is already running when the level changes, so the handler must also end it and go
    // back to the armed start page.
    TapStart();
    Window()->OnClickChangdLevel();
    EXPECT_EQ(Race()._levelNumber, 3);
    EXPECT_EQ(Window()->levelNumber(), 3);
    EXPECT_EQ(Main()->textLevelNum->text(), "Level 3");
    EXPECT_TRUE(Window()->acceleratorShow());
    EXPECT_EQ(Page(), 0);
    RunFor(0.2);
    TapStart();
    // One start came before the level change and one after it; a window still tied to the old race
    // would leave the count at 1.
    EXPECT_EQ(startGrades.size(), 2u) << "the new race starts from the window";
}

}  // namespace
}  // namespace game::test
