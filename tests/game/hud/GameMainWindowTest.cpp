// The race window around a race: it opens armed when preloading ends, the needle's angle at
// the tap gives the start grade, a tap while racing does nothing, the restart button resets
// the race and arms the gauge again (not during the final acceleration), and the gauge's
// hide timer after a start leaves a gauge re-armed by a restart alone.
#include <gtest/gtest.h>

#include "engine/ui/GTextField.h"
#include "game/ui/generated/UIBtn4.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

class GameMainWindowTest : public HudTest {
protected:
    bool GaugeShown() const { return Main()->accelerator->visible(); }
    bool Swinging() const {
        engine::ui::Transition* t0 = Main()->accelerator->t0;
        return t0->playing() && !t0->paused();
    }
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
        const bool perfectBefore = PerfectEffectShown();
        TapWithNeedleAt(c.degrees);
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
}

TEST_F(GameMainWindowTest, ASecondTapDuringARaceDoesNothingAndARestartArmsTheGaugeAgain) {
    TapStart();
    RunFor(0.3);
    TapStart();
    EXPECT_EQ(startGrades.size(), 1u);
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
    Race().onSpeed = true;
    Window()->OnClickClose();
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(Window()->acceleratorShow());
    EXPECT_FALSE(Race().onPass) << "the race goes on";
    Race().onSpeed = false;
}

}  // namespace
}  // namespace game::test
