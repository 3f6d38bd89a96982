// The settings window: the pages its bars show when it is built, what each bar's click
// changes (and stores), the sign-in bar and its window with the one-time reward, the version text, and closing
// through the "outs" transition with every handler let go.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/SettingModel.h"
#include "game/framework/WindowManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/rewards/small/Game.h"
#include "game/settings/SettingWindow.h"
#include "game/framework/text/GameText.h"
#include "game/settings/SignInWindow.h"
#include "game/settings/UILoginBar.h"
#include "game/ui/generated/UIBtn4.h"
#include "game/ui/generated/UIBtnClose.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UIBtnInvite.h"
#include "game/ui/generated/UIInviteBar.h"
#include "game/ui/generated/UILangueBar.h"
#include "game/ui/generated/UILobbyTitleCom.h"
#include "game/ui/generated/UIRateBar.h"
#include "game/ui/generated/UISignInFrame.h"
#include "game/ui/generated/UIWindowBase.h"
#include "game/ui/generated/UISettingBtnFrame.h"
#include "game/ui/generated/UISettingWindow.h"
#include "game/ui/generated/UISoundBar.h"
#include "game/ui/generated/UIVibrationBar.h"
#include "tests/game/settings/SettingsFixture.h"
#include "tests/support/ScratchDir.h"

namespace game::test {
namespace {

using engine::LogLevel;

// Tests reach the bars through the window that WindowManager really opened and tap them with
// pointer events, then compare the models, the stored Prefs and the trace. The bars belong to the
// window's view, so a pointer from Open() must not be used once that window has closed.
class SettingWindowTest : public SettingsTest {
protected:
    // Opens SETTING and lets it finish showing; the frame of bars.
    UISettingBtnFrame* Open() {
        WindowManager::Open(WindowId::SETTING);
        RunFor(0.5);
        auto* window = dynamic_cast<SettingWindow*>(WindowManager::GetWindow(WindowId::SETTING));
        // Checked from the outside in, so that each pointer is known before the next is read.
        // Callers get null after the failure is recorded and must stop with ASSERT_TRUE.
        if (!window || !window->view() || !window->view()->frmBtn) {
            ADD_FAILURE() << "the settings window did not open with its content";
            return nullptr;
        }
        return window->view()->frmBtn;
    }

    // Closes the window and opens a new one, which builds its view from the stored settings.
    UISettingBtnFrame* Reopen() {
        // The caller has to replace its old frame pointer with the result, because the earlier
        // view is closed here.
        Close();
        return Open();
    }

    void Close() {
        WindowManager::Close(WindowId::SETTING);
        RunFor(0.5);
    }

    // A missing controller gives -100, so a comparison with page 0 or 1 fails with a readable
    // number and the test does not crash.
    static int Page(engine::ui::Controller* c) { return c ? c->selectedIndex() : -100; }
    // The sign-in window once it has finished showing, or null (a failure is added).
    SignInWindow* ShownSignIn() {
        RunFor(0.3);
        auto* window = dynamic_cast<SignInWindow*>(WindowManager::GetWindow(WindowId::SIGN_IN));
        if (!window || !window->view()) ADD_FAILURE() << "the sign-in window is not showing its content";
        return window && window->view() ? window : nullptr;
    }
    // Counts from the start of the trace, so the number adds up over a whole test unless the trace
    // is cleared. The closing quote in the pattern keeps out operations whose names merely begin
    // with SignIn.
    int SignInRequests() const {
        int n = 0;
        for (const std::string& line : Lines("sdk"))
            if (line.find(R"("op":"SignIn")") != std::string::npos) ++n;
        return n;
    }
    int ClickSounds() const {
        int n = 0;
        for (const std::string& line : Lines("audio"))
            if (line.find("Sound/button_click") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SettingWindowTest, AFreshInstallShowsEverythingOn) {
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    EXPECT_EQ(Page(f->barSound->ctrlState), 1);
    EXPECT_EQ(Page(f->barVibration->ctrlState), 1);
    // Page 0 is the state before rating; after the bar has been tapped, a newly built window shows
    // page 1.
    EXPECT_EQ(Page(f->barRate->ctrlState), 0);
    EXPECT_EQ(Page(f->barLogin->ctrlState), UILoginBar::STATE_LOGIN);
    EXPECT_EQ(f->barLangue->txtLangue->text(), "English");
    // The number comes from version.txt in the shipped data folder, so a change of that file has
    // to be followed here.
    EXPECT_EQ(f->txtUuid->text(), "version: 1.0.0");
    EXPECT_TRUE(Saw("window", R"("id":"SETTING")"));
}

TEST_F(SettingWindowTest, SoundBarPageFollowsBothSwitches) {
    struct Case {
        bool sfxMute, musicMute;
        int page;
    };
    // One switch that is on is enough for page 1; only both muted gives page 0.
    const Case cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 1}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sfx muted " << c.sfxMute << ", music muted " << c.musicMute);
        // The switches are set before the window opens because the page is taken from them while
        // the view is built.
        SoundTool::inst().SetSfxMute(c.sfxMute);
        SoundTool::inst().SetMusicMute(c.musicMute);
        UISettingBtnFrame* f = Open();
        ASSERT_TRUE(f);
        EXPECT_EQ(Page(f->barSound->ctrlState), c.page);
        Close();
    }
}

TEST_F(SettingWindowTest, SoundBarClickFlipsEachSwitchOnItsOwn) {
    struct Case {
        bool sfxMute, musicMute;        // before the click
        bool sfxAfter, musicAfter;      // after it
        int clickSounds;                // the click sound only when both end up on
    };
    // Each switch is inverted by itself, so a mixed state stays mixed: effects muted with music on
    // becomes effects on with music muted. That third row expects no click sound although effects
    // have just come on, since the music is now muted.
    const Case cases[] = {
        {false, false, true, true, 0},
        {false, true, true, false, 0},  // music muted, effects on: effects go, music comes
        {true, false, false, true, 0},
        {true, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sfx muted " << c.sfxMute << ", music muted " << c.musicMute);
        SoundTool::inst().SetSfxMute(c.sfxMute);
        SoundTool::inst().SetMusicMute(c.musicMute);
        UISettingBtnFrame* f = Open();
        ASSERT_TRUE(f);
        // Drops what opening this window and the earlier cases recorded, so ClickSounds() counts
        // the sounds of this tap alone.
        trace.clear();
        Tap(f->barSound);
        EXPECT_EQ(SoundTool::inst().sfxMute(), c.sfxAfter);
        EXPECT_EQ(SoundTool::inst().musicMute(), c.musicAfter);
        // The default of -1 is neither stored value, so a key that was never written fails
        // whichever way the switch should have gone.
        EXPECT_EQ(engine::Prefs::GetInt("sfx_mute", -1), c.sfxAfter ? 1 : 0);
        EXPECT_EQ(engine::Prefs::GetInt("music_mute", -1), c.musicAfter ? 1 : 0);
        EXPECT_EQ(ClickSounds(), c.clickSounds);
        Close();
    }
}

TEST_F(SettingWindowTest, VibrationBarFlipsTheStoredSwitch) {
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    // Vibration starts on, so the first tap stores 0 and the second brings back 1.
    Tap(f->barVibration);
    EXPECT_FALSE(SettingModel::inst().VibrationOpen());
    EXPECT_EQ(engine::Prefs::GetInt("VibrationOpen", -1), 0);
    Tap(f->barVibration);
    EXPECT_TRUE(SettingModel::inst().VibrationOpen());
    EXPECT_EQ(engine::Prefs::GetInt("VibrationOpen", -1), 1);

    // The next window shows the stored value.
    Tap(f->barVibration);
    // The third tap left vibration off. Page 0 can then come only from the stored value, since a
    // window falling back to the fresh state would show page 1.
    f = Reopen();
    ASSERT_TRUE(f);
    EXPECT_EQ(Page(f->barVibration->ctrlState), 0);
}

TEST_F(SettingWindowTest, RateBarMarksThePlayerAsHavingRated) {
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    engine::LogCapture log;
    Tap(f->barRate);
    EXPECT_TRUE(WindowManager::GetWindow(WindowId::RATE_US)) << "the rate prompt";
    EXPECT_TRUE(Game::isScored());
    // The default of 0 means "not rated", so a missing key cannot pass for the stored flag.
    EXPECT_EQ(engine::Prefs::GetInt("isScored", 0), 1);
    EXPECT_TRUE(Saw("msg", R"({"type":"IS_SCORED","payload":true})"));
    f = Reopen();
    ASSERT_TRUE(f);
    EXPECT_EQ(Page(f->barRate->ctrlState), 1);
}

TEST_F(SettingWindowTest, InviteAndLanguageGoWhereTheyShould) {
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    engine::LogCapture log;
    Tap(f->barInvite->btnInvite);
    EXPECT_TRUE(Saw("sdk", R"({"op":"Invite","text":"funny game for play!"})"));
    // The list is compared whole, so a second event or a different parameter fails as well as a
    // missing one.
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{R"("name":"UI_SHOW","params":{"type":"invite"})"}))
        << "reported after the invitation went out";
    Tap(f->barLangue);
    // The warning would mean that the window manager has no LANGUE window registered.
    EXPECT_FALSE(log.Contains(LogLevel::Warn, "@WindowManager unregister LANGUE"));
    // No frame has run since the tap, so the window may still be on its way in; either state shows
    // that the request arrived.
    EXPECT_TRUE(WindowManager::IsOpening(WindowId::LANGUE) || WindowManager::IsOpened(WindowId::LANGUE))
        << "the language window";
}

TEST_F(SettingWindowTest, CloseFadesOutThenLetsGoOfEveryHandler) {
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    // These counts of one make the zeros after closing meaningful: they prove that the handlers
    // were there to be removed.
    EXPECT_EQ(SoundTool::inst().ListenerCount(SoundEvent::MUTE_UPDATE), 1u);
    EXPECT_EQ(SettingModel::inst().ListenerCount(SettingEvent::VIBRATION_OPEN_STATE_CHANGE), 1u);
    EXPECT_EQ(Message::ListenerCount(MsgType::IS_SCORED), 1u);
    EXPECT_EQ(Message::ListenerCount(MsgType::NOTIFICATION_SWITCH), 1u);
    EXPECT_EQ(CharModel::inst().ListenerCount(CharEvent::LOGIN_RWD_UPDATE), 1u);

    // The four listeners do nothing: the window stays as it is.
    Message::Send(MsgType::IS_SCORED, true);
    Message::Send(MsgType::NOTIFICATION_SWITCH);
    SoundTool::inst().SetSfxMute(true);
    EXPECT_EQ(Page(f->barSound->ctrlState), 1);

    Tap(f->bg->btnClose);
    Tap(f->bg->btnClose);  // a second tap while fading changes nothing
    RunFor(0.1);
    // The 0.1 s are 5 frames, too few for the closing transition, during which the window still
    // counts as opened.
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::SETTING)) << "still playing \"outs\"";
    RunFor(0.5);
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::SETTING));
    // Closing must let go of the window object too, not merely hide it.
    EXPECT_EQ(WindowManager::GetWindow(WindowId::SETTING), nullptr);
    // A handler left on one of these long-lived singletons would run against a disposed view at
    // the next event.
    EXPECT_EQ(SoundTool::inst().ListenerCount(SoundEvent::MUTE_UPDATE), 0u);
    EXPECT_EQ(SettingModel::inst().ListenerCount(SettingEvent::VIBRATION_OPEN_STATE_CHANGE), 0u);
    EXPECT_EQ(Message::ListenerCount(MsgType::IS_SCORED), 0u);
    EXPECT_EQ(Message::ListenerCount(MsgType::NOTIFICATION_SWITCH), 0u);
    EXPECT_EQ(CharModel::inst().ListenerCount(CharEvent::LOGIN_RWD_UPDATE), 0u);
}

TEST_F(SettingWindowTest, TheSignInRewardIsPaidOncePerInstallation) {
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    engine::LogCapture log;
    // The bar opens the sign-in window; closing it asks for nothing.
    Tap(f->barLogin);
    SignInWindow* w = ShownSignIn();
    ASSERT_TRUE(w);
    EXPECT_THAT(w->view()->txtContent->text(), testing::HasSubstr("100")) << "the coins are still to be had";
    Tap(w->view()->frame->btnClose);
    RunFor(0.3);
    EXPECT_FALSE(WindowManager::GetWindow(WindowId::SIGN_IN));
    EXPECT_EQ(SignInRequests(), 0);
    // The settings window stays open beneath the sign-in window, so f and its bars remain usable
    // throughout this test.
    EXPECT_EQ(Page(f->barLogin->ctrlState), UILoginBar::STATE_LOGIN);

    // Its button asks the sign-in service once, however often it is tapped, and closes.
    Tap(f->barLogin);
    w = ShownSignIn();
    ASSERT_TRUE(w);
    TapTwice(w->view()->btnSignIn);
    // Even with a latency of zero the answer passes through the dispatcher, so frames must run
    // before the result can be checked.
    RunFor(0.3);
    EXPECT_EQ(SignInRequests(), 1);
    EXPECT_FALSE(WindowManager::GetWindow(WindowId::SIGN_IN));
    EXPECT_TRUE(ThirdSDK::inst().isSignedIn());
    // Gold starts at zero, so equality with the reward also rules out a double payment by the
    // second tap.
    EXPECT_EQ(CharModel::inst().gold(), UILoginBar::REWARD_COIN);
    EXPECT_TRUE(CharModel::inst().isLoginRwded());
    EXPECT_EQ(engine::Prefs::GetInt("lbLoginRwd", 0), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Warn, "@WindowManager unregister"));
    EXPECT_TRUE(WindowManager::GetWindow(WindowId::COIN_MOVE)) << "the coins fly to the counter";
    EXPECT_EQ(Page(f->barLogin->ctrlState), UILoginBar::STATE_LOGOUT);

    Tap(f->barLogin);  // sign out, without a window
    RunFor(0.3);
    EXPECT_FALSE(WindowManager::GetWindow(WindowId::SIGN_IN));
    EXPECT_FALSE(ThirdSDK::inst().isSignedIn());
    // The stored reward flag decides between the two signed-out pages: before the payment the bar
    // showed STATE_LOGIN, from now on it shows the page without a reward.
    EXPECT_EQ(Page(f->barLogin->ctrlState), UILoginBar::STATE_LOGIN_NOREWARD);

    Tap(f->barLogin);  // in again: the window promises no coins, and none come
    w = ShownSignIn();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view()->txtContent->text(), GameText::SIGN_IN_NO_REWARD());
    Tap(w->view()->btnSignIn);
    RunFor(0.3);
    // The trace was not cleared, so this is the first request plus the second one.
    EXPECT_EQ(SignInRequests(), 2);
    EXPECT_EQ(Page(f->barLogin->ctrlState), UILoginBar::STATE_LOGOUT);
    EXPECT_EQ(CharModel::inst().gold(), UILoginBar::REWARD_COIN);
    EXPECT_THAT(Lines("sdk"), testing::Contains(testing::HasSubstr(R"("op":"SignOut")")));
    EXPECT_EQ(AnalyticsEvents(),
              (std::vector<std::string>{R"("name":"obtain_gold","params":{"obtain_type":7,"gold_num":100,"reward_scale":1})",
                                        R"("name":"login","params":{})"}))
        << "the coins, then the login, at the first sign-in only";
}

TEST_F(SettingWindowTest, TheRewardFlagOutlivesTheSession) {
    // The flag goes through CharModel into the store. ResetGameState() then discards the state in
    // memory, as a new start of the game would, and what remains must be read back.
    CharModel::inst().SaveLoginRwded(true);  // paid in an earlier session
    ResetGameState();
    LocalSdkSettings answerAtOnce;
    answerAtOnce.latency = 0.0;
    ThirdSDK::inst().SetBackend(std::make_unique<LocalSdk>(answerAtOnce));
    auto dispatcher = std::make_shared<engine::MainThreadDispatcher>();
    // The host drains the same dispatcher that ThirdSDK posts its answers to. With two different
    // dispatchers the sign-in answer would never be delivered.
    engine::GameObject::Create("Host")->AddComponent<engine::DispatcherHost>()->SetDispatcher(dispatcher);
    ThirdSDK::inst().SetDispatcher(dispatcher);
    WinTool::RegisteWindows();

    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    EXPECT_EQ(Page(f->barLogin->ctrlState), UILoginBar::STATE_LOGIN_NOREWARD);
    Tap(f->barLogin);
    SignInWindow* w = ShownSignIn();
    ASSERT_TRUE(w);
    Tap(w->view()->btnSignIn);
    RunFor(0.3);
    EXPECT_TRUE(ThirdSDK::inst().isSignedIn());
    // This is the first sign-in after the reset, yet it pays nothing, because the decision rests
    // on the stored flag and not on the session.
    EXPECT_EQ(CharModel::inst().gold(), 0);
}

// A data folder of the shipped packages and texts with a version file of the test's own.
using VersionCase = std::pair<const char*, const char*>;  // the file's text (null: no file), what shows

class VersionTextTest : public SettingWindowTest, public testing::WithParamInterface<VersionCase> {
protected:
    void SetUp() override {
        // The folder has to be complete before the base SetUp, which calls DataRoot() and makes it
        // the resource root. In the opposite order the root would be an empty path.
        dir_ = rolltest::MakeScratchDir("roll-version");
        for (const char* sub : {"UI", "Sound", "Langue", "Zentorb"})
            std::filesystem::create_directory_symlink(std::filesystem::path(ROLL_DATA_DIR) / sub, dir_ / sub);
        // A null text writes no file at all, unlike a blank one. The temporary stream closes at
        // the end of the statement, so the text is on disk before anything reads it.
        if (const char* text = GetParam().first) std::ofstream(dir_ / "version.txt") << text;
        SettingWindowTest::SetUp();
    }
    void TearDown() override {
        // The base goes first so that the resource root is restored before the folder disappears.
        SettingWindowTest::TearDown();
        std::error_code ec;
        // remove_all deletes the symbolic links themselves and does not follow them, so the
        // shipped data stays. With an error code, a failed removal does not throw out of the
        // tear-down.
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path DataRoot() const override { return dir_; }

    std::filesystem::path dir_;
};

TEST_P(VersionTextTest, ShowsTheVersionFileOrAStandIn) {
    engine::LogCapture log;
    UISettingBtnFrame* f = Open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtUuid->text(), GetParam().second);
    if (!GetParam().first) {
        EXPECT_TRUE(log.Contains(LogLevel::Warn, "Failed to load resource   version"));
    }
}

// The names are looked up by position, so kNames must keep the order of the values below and gain
// an entry with each new case, or the index runs past the array.
std::string VersionCaseName(const testing::TestParamInfo<VersionCase>& info) {
    constexpr const char* kNames[] = {"NoFile", "Plain", "Padded", "Blank"};
    return kNames[info.index];
}

// White space is trimmed on both sides: two leading spaces and a trailing space with \r\n still
// give 7.0.1. What is empty after trimming counts as no version.
INSTANTIATE_TEST_SUITE_P(Files, VersionTextTest,
                         testing::Values(VersionCase{nullptr, "version: 0.0.0.0"}, VersionCase{"2.3.4\n", "version: 2.3.4"},
                                         VersionCase{"  7.0.1 \r\n", "version: 7.0.1"},
                                         VersionCase{"\n", "version: 0.0.0.0"}),
                         VersionCaseName);

}  // namespace
}  // namespace game::test
