// The key pickup's fly-in: the slot follows the keys held, a key picked up in a race flies
// there in a second and is counted (one chest key, the level's key marked as taken) when it
// arrives, and a key still flying when the window goes counts for nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/GGraph.h"
#include "engine/ui/Transition.h"
#include "game/rewards/ToolsModel.h"
#include "game/ui/generated/UIKeyChainCltCom.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

class KeyFlyInTest : public HudTest {
protected:
    static int Keys() { return ToolsModel::inst().cntKeys(); }
    static int KeyTaken(int level) {
        return engine::Prefs::GetInt(fmt::format("LEVEL_GET_KEY{}", level), 0);
    }
    static engine::ui::GObject* Holder() { return Main()->GetChild("keyHolder"); }
};

TEST_F(KeyFlyInTest, TheTargetSlotFollowsTheKeysHeld) {
    UIKeyChainCltCom* panel = Main()->keyCom;
    struct Case {
        int keys;
        engine::ui::GGraph* slot;
    };
    const Case cases[] = {{0, panel->gpPosKey1}, {1, panel->gpPosKey2}, {2, panel->gpPosKey3}, {7, panel->gpPosKey3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ToolsModel::inst().SetCntKeys(c.keys);
        const engine::ui::Vec2 at = Window()->GetKeyMovePos();
        EXPECT_FLOAT_EQ(at.x, panel->x() + c.slot->x());
        EXPECT_FLOAT_EQ(at.y, panel->y() + c.slot->y());
    }
}

TEST_F(KeyFlyInTest, AKeyPickedUpInARaceIsCountedWhenItArrives) {
    BuildLevel(2);  // even levels have a key
    ASSERT_TRUE(Race()._objKey) << "the level has its key";
    TapStart();
    bool flew = false;
    for (int f = 0; f < 45 * 120 && Keys() == 0; ++f) {
        Frame();
        if (Holder() && !flew) {
            flew = true;
            EXPECT_EQ(Keys(), 0) << "not counted while it flies";
            EXPECT_TRUE(Main()->keyCom->tlCltKey->playing());
        }
    }
    EXPECT_TRUE(flew) << "the key flew to the panel";
    EXPECT_EQ(Keys(), 1);
    EXPECT_EQ(KeyTaken(2), 1) << "the level's key is marked as taken";
    EXPECT_EQ(Holder(), nullptr) << "the flown key goes";
    EXPECT_FALSE(Race()._objKey) << "with the key object";
    EXPECT_TRUE(Main()->keyCom->hide->playing());
}

TEST_F(KeyFlyInTest, TheFlightTakesASecondToTheSlot) {
    BuildLevel(2);
    ASSERT_TRUE(Race()._objKey);
    const engine::ui::Vec2 target = Window()->GetKeyMovePos();
    Window()->KeyMove(Race()._objKey.get());
    ASSERT_NE(Holder(), nullptr);
    RunFor(0.5);
    ASSERT_NE(Holder(), nullptr);
    EXPECT_EQ(Keys(), 0);
    RunFor(0.4);
    ASSERT_NE(Holder(), nullptr);
    EXPECT_NEAR(Holder()->x(), target.x, 40.0f);
    RunFor(0.2);
    EXPECT_EQ(Holder(), nullptr);
    EXPECT_EQ(Keys(), 1);
}

TEST_F(KeyFlyInTest, AKeyStillFlyingWhenTheWindowGoesIsNotCounted) {
    BuildLevel(2);
    Window()->KeyMove(Race()._objKey.get());
    RunFor(0.3);
    WindowManager::Close(WindowId::RACING_WHEEL);
    RunFor(1.0);
    EXPECT_EQ(Keys(), 0);
    EXPECT_EQ(KeyTaken(2), 0) << "the level offers its key again";
}

}  // namespace
}  // namespace game::test
