// Scene start of the race controller (camera rig and sky taken from the main camera,
// THIRD_INITILIZED, the two bus listeners and their removal, SCREEN_ASSETS), and the sky
// cycle: sky, fog and road colours per level, wrapping, a replay keeping the sky.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/storage/Prefs.h"
#include "game/framework/Message.h"
#include "game/race/RacingWheelModel.h"
#include "tests/game/race/GameControlFixture.h"

namespace game::test {
namespace {

// Stands in for any party waiting on the bus. It drops the payload and counts deliveries, so a
// test can tell both that a message came and at which moment.
struct Counter {
    int calls = 0;
    void On(const Payload&) { ++calls; }
};

using SceneStartTest = RaceTest;

TEST_F(SceneStartTest, StartTakesTheRigAndSkyFromTheMainCameraAndAnnouncesItself) {
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    Counter third;
    Message::AddListener(MsgType::THIRD_INITILIZED, Listener::Of(&third, &Counter::On));
    // Both counts are taken before the scene exists. The later checks compare against them, so
    // listeners registered by others do not disturb the result.
    const std::size_t startListeners = Message::ListenerCount(MsgType::RACING_WHEEL_GAME_START);
    const std::size_t skinListeners = Message::ListenerCount(MsgType::VESKOR_TOOL_CHANGE);
    MakeScene();
    EXPECT_EQ(GameControl::inst(), control) << "registered when created, before it builds";
    EXPECT_EQ(third.calls, 0);
    // MakeScene only creates the controller; the announcement, the camera rig, the sky and the
    // listeners are expected after this first step, which is why the count is still 0 just above.
    Step();
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(control->_cameraParent.get(), &rig->transform());
    ASSERT_TRUE(control->_skyBox);
    EXPECT_EQ(&control->_skyBox->gameObject(), &camera->gameObject()) << "the main camera's sky";
    EXPECT_EQ(control->_levelNumber, 1);
    EXPECT_EQ(control->_sceneStartPoint, kStartPoint);
    EXPECT_EQ(Message::ListenerCount(MsgType::RACING_WHEEL_GAME_START), startListeners + 1);
    EXPECT_EQ(Message::ListenerCount(MsgType::VESKOR_TOOL_CHANGE), skinListeners + 1);
    EXPECT_TRUE(RacingWheelModel::inst().lstSpeedEff.size() == 2) << "the speed lines were looked up";

    // The test steps once after the destroy call before it looks. A listener left behind would
    // keep its count one above the starting value.
    engine::Object::Destroy(&control->gameObject());
    Step();
    EXPECT_EQ(GameControl::inst(), nullptr);
    EXPECT_EQ(Message::ListenerCount(MsgType::RACING_WHEEL_GAME_START), startListeners);
    EXPECT_EQ(Message::ListenerCount(MsgType::VESKOR_TOOL_CHANGE), skinListeners);
}

// One level and the flag expected for it. Levels 1 to 5 give 0, 6 to 10 give 1, 11 gives 0 again,
// and 16, in the fourth block, gives 1.
struct ScreenCase {
    int level;
    int stored;
};

class ScreenAssetsTest : public RaceTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenAssetsTest, TheLevelsBlockOfFiveIsStored) {
    const ScreenCase& c = GetParam();
    WriteLevel(c.level, {kStraight, kEnd});
    SetLevel(c.level);
    engine::Prefs::SetInt(CharModel::kScreenAssetsKey, 1 - c.stored);  // the opposite before
    StartRace();
    // The default of -1 matches neither flag, so a key that was removed fails here too.
    EXPECT_EQ(engine::Prefs::GetInt(CharModel::kScreenAssetsKey, -1), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Levels, ScreenAssetsTest,
                         ::testing::Values(ScreenCase{1, 0}, ScreenCase{5, 0}, ScreenCase{6, 1}, ScreenCase{10, 1},
                                           ScreenCase{11, 0}, ScreenCase{16, 1}));

class SkyTest : public RaceTest {
protected:
    // The sky shown now: its index in the list, checked against fog and road colours.
    int ShownSky() const {
        const auto& skies = assets->skyBoxList;
        for (std::size_t i = 0; i < skies.size(); ++i) {
            // The first list entry holding the shown material decides the index; a sky outside the
            // list gives -1, which no test expects. The colour lists are read at the same index,
            // so they need an entry per sky.
            if (control->_skyBox->material != skies[i]) continue;
            EXPECT_EQ(engine::RenderSettings::Current().fogColor, assets->fogColorList[i]) << "sky " << i;
            EXPECT_EQ(RacingWheelModel::inst().roads_3->GetColor(), assets->roadColorList_3[i]) << "sky " << i;
            EXPECT_EQ(RacingWheelModel::inst().roads_4->GetColor(), assets->roadColorList_4[i]) << "sky " << i;
            return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(SkyTest, EachLevelTakesTheNextSkyWrappingAndAReplayKeepsIt) {
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    EXPECT_EQ(ShownSky(), 0) << "the first race uses sky 0";
    EXPECT_EQ(gc._skyBoxNum, 1);
    gc.GameClose();
    EXPECT_EQ(ShownSky(), 0) << "a replay keeps the sky";
    // _skyBoxNum is the index of the next sky. It is 1 after the first race, so four levels show
    // 1, 2, then 0 by wrapping, then 1, which leaves 2.
    const std::vector<int> expected = {1, 2, 0, 1};
    for (int sky : expected) {
        gc.NextLevel();
        EXPECT_EQ(ShownSky(), sky);
    }
    EXPECT_EQ(gc._skyBoxNum, 2);
}

TEST_F(SkyTest, AnIndexBeyondTheListStartsAgainAtTheFirstSky) {
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    // Far past the list, so the change falls back to sky 0 and stores 1 as the next.
    gc._skyBoxNum = 9;
    gc.ChangeSkyBox();
    EXPECT_EQ(ShownSky(), 0);
    EXPECT_EQ(gc._skyBoxNum, 1);
}

TEST_F(SceneStartTest, EveryRebuildEndsTheFinishZoom) {
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    camera->fieldOfView = 80.0f;  // zoomed out by a final run
    gc.GameClose();
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    // Widened again because the replay has just put it back to 60; otherwise the next-level check
    // would pass without any reset.
    camera->fieldOfView = 72.0f;
    gc.NextLevel();
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_TRUE(gc.onPass);
    EXPECT_FALSE(gc.onUpdateProgressBar);
}

}  // namespace
}  // namespace game::test
