// The ranking board and progress icons during a real race: rows in race order with the
// player's row yellow, the board frozen from the player's end-line crossing while the other
// icons move on until every wheel is through, and the rows, icons and images of missing
// lanes hidden.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/GTextField.h"
#include "game/ui/generated/UIGameProgress.h"
#include "game/ui/generated/UIRankings.h"
#include "game/wheels/WheelControl.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

class RaceBoardTest : public HudTest {
protected:
    static std::array<std::string, 4> Rows() {
        const RaceBoard& board = Window()->board();
        return {board.row(0)->text(), board.row(1)->text(), board.row(2)->text(), board.row(3)->text()};
    }
    static float IconX(int lane) { return Window()->board().icon(lane)->x(); }
};

TEST_F(RaceBoardTest, TheBoardFreezesAtTheEndLineWhileTheOtherIconsMoveOn) {
    TapStart();
    Frame();
    ASSERT_FALSE(Race().onPass) << "the race runs";
    // Until the player crosses the end line the rows follow the race order.
    for (int f = 0; f < 45 * 120 && !Race().onPass; ++f) Frame();
    ASSERT_TRUE(Race().onPass) << "the player reaches the end line";
    const std::vector<WheelControl*>& order = Race()._lstAllGamePlayer;
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::ui::GTextField* row = Window()->board().row(static_cast<int>(i));
        EXPECT_EQ(row->text(), std::to_string(i + 1) + "." + order[i]->names);
        const bool player = order[i]->playerState == PlayerState::PLAYER;
        EXPECT_EQ(row->color(), player ? (engine::ui::Color{1, 1, 0, 1}) : (engine::ui::Color{1, 1, 1, 1}));
    }
    const std::array<std::string, 4> frozen = Rows();
    const float imageLength = Window()->board().imageLength();
    EXPECT_FLOAT_EQ(IconX(0), imageLength) << "the player's icon is at the finish";

    // The others run on; their icons follow until every wheel is through.
    std::array<float, 4> before{IconX(0), IconX(1), IconX(2), IconX(3)};
    bool moved = false;
    for (int f = 0; f < 45 * 60 && Race().onUpdateProgressBar; ++f) {
        Frame();
        EXPECT_EQ(Rows(), frozen);
        for (int lane = 1; lane < 4; ++lane) moved = moved || IconX(lane) > before[static_cast<std::size_t>(lane)];
    }
    EXPECT_FALSE(Race().onUpdateProgressBar) << "the window ends the progress updates once all are through";
    for (int lane = 0; lane < 4; ++lane) EXPECT_FLOAT_EQ(IconX(lane), imageLength) << lane;
    // A wheel still behind the player at the crossing shows the icons moving on.
    bool anyBehind = false;
    for (int lane = 1; lane < 4; ++lane) anyBehind = anyBehind || before[static_cast<std::size_t>(lane)] < imageLength;
    EXPECT_EQ(moved, anyBehind);

    Window()->GameInit();
    for (int lane = 0; lane < 4; ++lane) EXPECT_FLOAT_EQ(IconX(lane), 0.0f) << "back at the start";
}

TEST_F(RaceBoardTest, WithThreeLanesTheFourthRowIconAndImageAreHidden) {
    RacingWheelModel::inst().runWsyNum = 3;
    WindowManager::Close(WindowId::RACING_WHEEL);
    RunFor(0.1);
    WindowManager::Open(WindowId::RACING_WHEEL);
    RunFor(0.1);
    ASSERT_NE(Main(), nullptr);
    UIRankings* board = Main()->rankings;
    UIGameProgress* progress = Main()->gameProgress;
    EXPECT_FALSE(board->ranking4->visible());
    EXPECT_FALSE(board->image4->visible());
    EXPECT_FALSE(progress->ai3->visible());
    EXPECT_TRUE(board->ranking3->visible());
    EXPECT_TRUE(board->image3->visible());
    EXPECT_TRUE(progress->ai2->visible());
    EXPECT_TRUE(progress->self->visible());
    RacingWheelModel::inst().runWsyNum = 4;
}

}  // namespace
}  // namespace game::test
