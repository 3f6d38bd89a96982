// The five-stage level strip after a won race: a new group of five (level 6) starts again on
// stage 0 and stores the group's scene set; level 7 rolls the wheel from stage 0 to stage 1
// in a second, ticking stage 0; a lost race only arms the gauge; the chest goes once every
// skin is owned.
#include <gtest/gtest.h>

#include "engine/ui/Controller.h"
#include "engine/ui/GImage.h"
#include "game/hud/UILevelNumberUp.h"
#include "game/rewards/ToolsModel.h"
#include "game/ui/generated/UILevelNumberUpItem.h"
#include "game/ui/generated/UIWheel.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

class LevelStripTest : public HudTest {
protected:
    static UILevelNumberUp* Strip() { return Main()->levelNumberUp; }
    static std::vector<int> States() {
        std::vector<int> states;
        for (UILevelNumberUpItem* stage : Strip()->stages()) states.push_back(stage->state->selectedIndex());
        return states;
    }
    static float WheelX() { return Strip()->wheel->x(); }
    // As the finish window leaves it after a won race at `level` - 1.
    void WonTo(int level) {
        engine::Prefs::SetInt(CharModel::kLevelKey, level);
        TapStart();
        Window()->OnClickClose();
        Window()->GameInit();
        Window()->FiverLevelUpAnim();
    }
};

constexpr int A = UILevelNumberUp::STATE_AHEAD;
constexpr int P = UILevelNumberUp::STATE_PASSED;
constexpr int C = UILevelNumberUp::STATE_CURRENT;

TEST_F(LevelStripTest, ANewGroupOfFiveStartsOnTheFirstStage) {
    WonTo(6);
    EXPECT_EQ(States(), (std::vector<int>{C, A, A, A, A}));
    EXPECT_FLOAT_EQ(WheelX(), Strip()->WheelXOn(0));
    EXPECT_EQ(engine::Prefs::GetInt(CharModel::kScreenAssetsKey, -1), 1) << "levels 6-10 use the second scene set";
    EXPECT_TRUE(Window()->acceleratorShow());
}

TEST_F(LevelStripTest, TheNextLevelRollsTheWheelOnAndTicksTheStageBehind) {
    WonTo(6);
    WonTo(7);
    EXPECT_TRUE(Window()->acceleratorShow()) << "the gauge is armed at once";
    EXPECT_EQ(States(), (std::vector<int>{P, A, A, A, A}));
    EXPECT_FALSE(Strip()->stages()[0]->hook->visible()) << "the tick waits for the wheel";
    const float from = Strip()->WheelXOn(0), to = Strip()->WheelXOn(1);
    RunFor(0.5);
    EXPECT_GT(WheelX(), from);
    EXPECT_LT(WheelX(), to);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(WheelX(), to);
    EXPECT_EQ(States(), (std::vector<int>{P, C, A, A, A}));
    RunFor(0.3);
    EXPECT_TRUE(Strip()->stages()[0]->hook->visible()) << "the tick shows once the wheel has passed";
}

TEST_F(LevelStripTest, ALostRaceOnlyArmsTheGauge) {
    WonTo(6);
    const std::vector<int> before = States();
    TapStart();
    EXPECT_FALSE(Window()->acceleratorShow());
    Window()->GameInit();
    Window()->FiverLevelDownAnim();
    EXPECT_TRUE(Window()->acceleratorShow());
    EXPECT_EQ(States(), before);
    RunFor(0.2);
    EXPECT_TRUE(Main()->accelerator->t0->playing());
}

TEST_F(LevelStripTest, TheChestGoesOnceEverySkinIsOwned) {
    Window()->GameInit();
    EXPECT_TRUE(Strip()->boxIma->visible());
    ToolsModel& tools = ToolsModel::inst();
    for (int id : tools.catalogueOrder)
        if (!tools.Unlock(id)) tools.SaveTools(id);
    Window()->GameInit();
    EXPECT_FALSE(Strip()->boxIma->visible());
}

}  // namespace
}  // namespace game::test
