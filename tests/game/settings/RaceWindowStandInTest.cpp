// The race window's stand-in: at PRELOAD_FINISH the race music starts looping on the music
// channel (silent when music is muted) and the settings button appears at the root's top
// right corner; the button opens the settings window and takes no touches but its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GRoot.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/settings/RaceWindowStandIn.h"
#include "game/ui/generated/UIBtnSetting.h"
#include "tests/game/settings/SettingsFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class RaceWindowStandInTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // A fatal failure here leaves SetUp before standIn is assigned, and gtest then skips the
        // test body, so no test runs on the null pointer.
        ASSERT_NE(engine::ui::UIPackage::AddPackage("UI/Lobby"), nullptr);
        standIn = engine::GameObject::Create("RaceWindowStandIn")->AddComponent<RaceWindowStandIn>();
    }
    // Keeps the order of the trace, so ElementsAre on the result checks the number of music events
    // and their sequence as well as their content.
    std::vector<std::string> MusicLines() const {
        std::vector<std::string> out;
        for (const std::string& line : Lines("audio"))
            if (line.find(R"("channel":"music")") != std::string::npos) out.push_back(line);
        return out;
    }

    RaceWindowStandIn* standIn = nullptr;
};

TEST_F(RaceWindowStandInTest, NothingHappensBeforeThePreloadEnds) {
    // At 1/45 s a frame this is 9 frames, so the component has had its chance to act on its own
    // without the message.
    RunFor(0.2);
    EXPECT_EQ(standIn->settingButton(), nullptr);
    EXPECT_THAT(MusicLines(), testing::IsEmpty());
}

TEST_F(RaceWindowStandInTest, PreloadFinishStartsTheMusicOnce) {
    Message::Send(MsgType::PRELOAD_FINISH);
    Message::Send(MsgType::PRELOAD_FINISH);  // a second preload (a language change) keeps it going
    // One matcher for two messages: a restart, a stop or a second play on the music channel would
    // add a line and fail.
    EXPECT_THAT(MusicLines(), ElementsAre(AllOf(HasSubstr(R"("op":"play")"), HasSubstr(R"("clip":"Sound/bg")"),
                                                HasSubstr(R"("loop":true)"), HasSubstr(R"("volume":1.0)"))));
    EXPECT_TRUE(SoundTool::inst().musicChannel()->isPlaying());
    int buttons = 0;
    // Counting the root's children by name finds a duplicate that settingButton(), which returns a
    // single pointer, could not reveal.
    for (int i = 0; i < Root().numChildren(); ++i)
        if (Root().GetChildAt(i)->name == "BtnSetting") ++buttons;
    EXPECT_EQ(buttons, 1);
}

TEST_F(RaceWindowStandInTest, MutedMusicPlaysSilentlyAndComesBackWhenUnmuted) {
    SoundTool::inst().SetMusicMute(true);
    Message::Send(MsgType::PRELOAD_FINISH);
    SoundTool::inst().SetMusicMute(false);
    // Exactly two lines are expected: a start at volume 0.0, then a volume change to 1.0. Unmuting
    // therefore must not start the clip a second time.
    EXPECT_THAT(MusicLines(), ElementsAre(HasSubstr(R"("volume":0.0)"), AllOf(HasSubstr(R"("op":"volume")"),
                                                                                HasSubstr(R"("volume":1.0)"))));
}

TEST_F(RaceWindowStandInTest, TheButtonSitsTopRightAndOpensSettings) {
    Message::Send(MsgType::PRELOAD_FINISH);
    UIBtnSetting* button = standIn->settingButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), &Root());
    EXPECT_FLOAT_EQ(button->x() + button->width(), Root().width() - RaceWindowStandIn::kMargin);
    EXPECT_FLOAT_EQ(button->y(), RaceWindowStandIn::kMargin);

    // Anywhere else the pointer reaches nothing of the stand-in.
    for (engine::ui::Vec2 p : {engine::ui::Vec2{Root().width() / 2, Root().height() / 2},
                               engine::ui::Vec2{10, 10}, engine::ui::Vec2{Root().width() / 2, Root().height() - 10}}) {
        engine::ui::GObject* hit = Root().HitTestAt(p);
        EXPECT_TRUE(hit == nullptr || hit == &Root()) << p.x << "," << p.y;
    }

    Tap(button);
    RunFor(0.5);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::SETTING));
}

TEST_F(RaceWindowStandInTest, AStandInMadeAgainLeavesTheFirstAlone) {
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("RaceWindowStandIn");
    second->AddComponent<RaceWindowStandIn>();
    // The second object is given one frame to go. It is held by a Ref, which then tests false,
    // where a raw pointer would dangle.
    Frame();
    EXPECT_FALSE(second);
    Message::Send(MsgType::PRELOAD_FINISH);
    int buttons = 0;
    for (int i = 0; i < Root().numChildren(); ++i)
        if (Root().GetChildAt(i)->name == "BtnSetting") ++buttons;
    EXPECT_EQ(buttons, 1);
    // A single listener shows that the second component left no subscription behind, which the
    // button count alone does not prove.
    EXPECT_EQ(Message::ListenerCount(MsgType::PRELOAD_FINISH), 1u);
}

TEST_F(RaceWindowStandInTest, TheButtonGoesWithTheStandIn) {
    Message::Send(MsgType::PRELOAD_FINISH);
    engine::ui::UIRef<UIBtnSetting> button = standIn->settingButton();
    ASSERT_TRUE(button);
    engine::Object::Destroy(&standIn->gameObject());
    Frame();
    EXPECT_FALSE(button);
    // A subscription left behind would call into a destroyed component at the next PRELOAD_FINISH.
    EXPECT_EQ(Message::ListenerCount(MsgType::PRELOAD_FINISH), 0u);
}

}  // namespace
}  // namespace game::test
