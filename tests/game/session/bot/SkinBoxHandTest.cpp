// The bots' answers to the key chests, with the pointer: every chest they have a key for,
// then "No, thanks"; with videos taken, the key video first (none comes here, so after the
// confirm box "No, thanks" after all); all nine open, "Continue". And a skin window closed.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UIFrameDriver.h"
#include "game/framework/CharModel.h"
#include "game/rewards/BoxsRwdWindow.h"
#include "game/session/bot/SkinBoxHand.h"
#include "tests/game/rewards/SkinBoxFixture.h"

namespace game::test {
namespace {

class SkinBoxHandTest : public SkinBoxTest {
protected:
    void SetUp() override {
        SkinBoxTest::SetUp();
        // The pointer reaches the UI as in a run: through the frame driver, which also
        // advances the UI each engine frame.
        engine::GameObject::Create("UIFrameDriver")->AddComponent<engine::ui::UIFrameDriver>();
    }
    // Frames with the hand before each, until no reward window is left or `seconds` pass.
    bool Answer(bot::SkinBoxHand& hand, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            now_ += kFrame;
            if (!hand.BeforeFrame(now_, *input_)) return true;
            engine_->Frame(kFrame);
        }
        return false;
    }
    double now_ = 0.0;
};

TEST_F(SkinBoxHandTest, TheBotOpensWhatItsKeysOpenAndThenLeaves) {
    struct Case {
        int keys;
        bool watchVideos;
        int opened;
        int keysLeft;
    };
    const Case cases[] = {{3, false, 3, 0}, {3, true, 3, 0}, {10, false, 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys << " keys, videos " << c.watchVideos);
        Fresh();
        ToolsModel::inst().SetCntKeys(c.keys);
        int closedWith = 0;
        BoxsRwdWindow::Open([&closedWith](bool box) { closedWith += box ? 1 : 100; });
        bot::SkinBoxHand hand({.watchVideos = c.watchVideos});
        ASSERT_TRUE(Answer(hand, 30.0)) << "the bot left the chests open";
        EXPECT_EQ(closedWith, 1);
        EXPECT_EQ(ToolsModel::inst().cntKeys(), c.keysLeft);
        EXPECT_GE(CharModel::inst().gold(), 10 * (c.opened - 1));
        EXPECT_EQ(Asked("CONFIRM"), c.watchVideos) << "no video here: the player is told so";
        logs_->Clear();
        trace.clear();
    }
}

TEST_F(SkinBoxHandTest, TheBotClosesASkinWindow) {
    WindowManager::Open(WindowId::RACING_WHEEL_SKIN);
    bot::SkinBoxHand hand({});
    EXPECT_TRUE(Answer(hand, 5.0));
    EXPECT_EQ(WindowManager::GetWindow(WindowId::RACING_WHEEL_SKIN), nullptr);
}

}  // namespace
}  // namespace game::test
