// The sound service: its stored switches on a fresh install and after a restart, mutes
// applied to the channels at once, the interface-sound switch, sound ids, effect and music
// playback on the two channels, and silence (with the path logged) for missing sounds.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIConfig.h"
#include "game/GameState.h"
#include "game/framework/Core.h"
#include "game/framework/Listener.h"
#include "game/framework/sound/SoundTool.h"
#include "tests/engine/audio/TraceRecorder.h"

namespace game::test {
namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the sound service through its singleton and checks what can be seen from outside: the
// stored settings, the state of the two channels and the lines of the audio trace. Settings and
// game state are cleared around each test, so a test can store values first and then have the
// service made from them. Loads that are put off need the engine to be stepped before their result
// shows, and trace entries are turned into short text lines so that a whole run of playback can be
// compared in order.
class SoundToolTest : public ::testing::Test {
protected:
    // Stored settings go before the game state, so a service made from here on finds an empty
    // store and not an earlier test's switches.
    void SetUp() override {
        engine::Prefs::DeleteAll();
        ResetGameState();
        engine::Resources::SetRoot(ROLL_DATA_DIR);
        engine::ui::UIConfig::Reset();
        // Loads that end on a later frame run as routines on Core, so it has to exist before a
        // test plays music by path or calls LoopSound.
        engine::GameObject::Create("Core")->AddComponent<Core>();
    }
    // The interface-sound switch is static and outlives the fixture; a test that ends with effects
    // muted would otherwise hand that on to the next one.
    void TearDown() override {
        ResetGameState();
        engine::ui::UIConfig::Reset();
        engine::Prefs::DeleteAll();
    }

    // A new session on the same stored settings: the service is made afresh from them.
    static SoundTool& Restart() {
        // Stored settings are left alone on purpose. The old service goes here, so a reference
        // taken before this call must not be used afterwards.
        ResetGameState();
        return SoundTool::inst();
    }
    void Frames(int n) {
        // Each step is 1/45 s, so Frames(2) moves the engine on by about 0.044 s.
        for (int i = 0; i < n; ++i) engine_.Frame(1.0 / 45);
    }
    // Audio trace lines without the clip's volume noise: op, channel, clip (and loop for play).
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const auto& e : audio.entries) {
            // A missing channel or clip becomes empty text, so an entry without them still gives a
            // line and does not throw.
            std::string line = e["op"].get<std::string>() + " " + e.value("channel", "") + " " + e.value("clip", "");
            if (e.contains("loop")) line += e["loop"].get<bool>() ? " loop" : " once";
            // Six decimals are cut to four characters, not rounded again: 0.8f gives "0.800000"
            // and then "@0.80". This suits volumes below 10 only.
            if (e.contains("volume")) line += " @" + std::to_string(e["volume"].get<double>()).substr(0, 4);
            out.push_back(line);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the recorder goes before the engine it listens
    // to.
    engine::Engine engine_;
    engine::test::TraceRecorder audio{"audio"};
};

TEST_F(SoundToolTest, FreshInstallHasEverythingOnAndStoresIt) {
    SoundTool& s = SoundTool::inst();
    EXPECT_FALSE(s.musicMute());
    EXPECT_FALSE(s.sfxMute());
    EXPECT_FALSE(s.vibrateMute());
    EXPECT_FALSE(s.IsMute());
    EXPECT_TRUE(engine::ui::UIConfig::interfaceSoundsEnabled);
    // Creation applies both switches, which stores them; the vibration switch is only read.
    EXPECT_EQ(engine::Prefs::GetInt("sfx_mute", -1), 0);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("music_mute", -1), 0);
    EXPECT_FALSE(engine::Prefs::HasKey("vibrate"));

    // ASSERT is used for the pointers because the lines after them dereference the result; an
    // EXPECT would carry on into a null.
    ASSERT_TRUE(s.soundObject());
    EXPECT_EQ(s.soundObject()->name(), "Sound");
    ASSERT_TRUE(s.musicChannel());
    ASSERT_TRUE(s.sfxChannel());
    EXPECT_EQ(s.musicChannel()->channel(), engine::AudioChannel::Music);
    EXPECT_EQ(s.sfxChannel()->channel(), engine::AudioChannel::Effects);
    EXPECT_FALSE(s.musicChannel()->mute());
    EXPECT_FALSE(s.sfxChannel()->mute());
}

// Each row stores raw values, makes the service anew and then compares getters, channels, the
// interface switch and the values written back.
TEST_F(SoundToolTest, StoredSwitchesAreReadAtCreation) {
    struct Case {
        const char* name;
        int sfx, music, vibrate;  // stored values; kAbsent leaves the key out
        bool sfxMute, musicMute, vibrateMute;
    };
    // It has to differ from every value the rows really store, among them -1, 2 and 7, or that
    // value would be left out of the store by mistake.
    constexpr int kAbsent = -999;
    const Case cases[] = {
        {"all muted", 1, 1, 1, true, true, true},
        {"only effects muted", 1, 0, kAbsent, true, false, false},
        {"only music muted", 0, 1, 0, false, true, false},
        {"only 1 means muted", 2, -1, 7, false, false, false},
        {"absent keys mean on", kAbsent, kAbsent, kAbsent, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a row would inherit keys from the one before: the second row leaves
        // "vibrate" out, but would find the 1 stored by the first and read as muted.
        engine::Prefs::DeleteAll();
        if (c.sfx != kAbsent) engine::Prefs::SetInt("sfx_mute", c.sfx);
        if (c.music != kAbsent) engine::Prefs::SetInt("music_mute", c.music);
        if (c.vibrate != kAbsent) engine::Prefs::SetInt("vibrate", c.vibrate);
        // The switches are read when the service is made, so the values must be in the store
        // before this call.
        SoundTool& s = Restart();
        EXPECT_EQ(s.sfxMute(), c.sfxMute);
        EXPECT_EQ(s.musicMute(), c.musicMute);
        EXPECT_EQ(s.vibrateMute(), c.vibrateMute);
        ASSERT_TRUE(s.sfxChannel() && s.musicChannel());
        EXPECT_EQ(s.sfxChannel()->mute(), c.sfxMute);
        EXPECT_EQ(s.musicChannel()->mute(), c.musicMute);
        // Interface sounds follow the effects switch alone: they stay on in the row that mutes
        // only music.
        EXPECT_EQ(engine::ui::UIConfig::interfaceSoundsEnabled, !c.sfxMute);
        // Written back as 1 or 0.
        EXPECT_EQ(engine::Prefs::GetInt("sfx_mute", -1), c.sfxMute ? 1 : 0);
        // The fourth row stores -1 for music and expects 0 here, so both a missing key and an
        // untouched old value would fail.
        EXPECT_EQ(engine::Prefs::GetInt("music_mute", -1), c.musicMute ? 1 : 0);
    }
}

TEST_F(SoundToolTest, IsMuteOnlyWhenBothChannelsAreMuted) {
    struct Case {
        bool sfx, music, isMute;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    // One service serves all rows; each row sets both switches, so nothing carried over from the
    // row before can change the result.
    SoundTool& s = SoundTool::inst();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " music " << c.music);
        s.SetSfxMute(c.sfx);
        s.SetMusicMute(c.music);
        EXPECT_EQ(s.IsMute(), c.isMute);
    }
}

TEST_F(SoundToolTest, SwitchesPersistAcrossSessions) {
    SoundTool& s = SoundTool::inst();
    s.SetMusicMute(true);
    // A switch call inverts the present value, here from false to true, and stores it straight
    // away as 1.
    s.SwitchVibrateMute();
    EXPECT_EQ(engine::Prefs::GetInt("music_mute", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("vibrate", -1), 1);

    SoundTool& second = Restart();
    EXPECT_TRUE(second.musicMute());
    EXPECT_FALSE(second.sfxMute());
    EXPECT_TRUE(second.vibrateMute());
    EXPECT_TRUE(second.musicChannel()->mute());

    // Each channel is inverted on its own, not set to a common value: effects false and music true
    // become true and false.
    second.SwitchMute();  // effects off, music on
    second.SwitchVibrateMute();
    SoundTool& third = Restart();
    EXPECT_TRUE(third.sfxMute());
    EXPECT_FALSE(third.musicMute());
    EXPECT_FALSE(third.vibrateMute());
    EXPECT_FALSE(engine::ui::UIConfig::interfaceSoundsEnabled);
}

TEST_F(SoundToolTest, EveryMuteChangeIsAnnouncedOnce) {
    SoundTool& s = SoundTool::inst();
    struct Counter {
        int n = 0;
        void On() { ++n; }
    } counter;
    // The listener holds a pointer to the counter, so this reference sees each announcement as
    // soon as it is made.
    int& updates = counter.n;
    const Listener count = Listener::Of(&counter, &Counter::On);
    s.AddListener(SoundEvent::MUTE_UPDATE, count);
    s.SetSfxMute(true);
    EXPECT_EQ(updates, 1);
    s.SetMusicMute(false);  // unchanged value: still announced
    EXPECT_EQ(updates, 2);
    s.SwitchMute();
    // The count goes from 2 to 4 because SwitchMute changes both channels and each change is
    // announced separately.
    EXPECT_EQ(updates, 4);
    s.SwitchVibrateMute();  // not a mute switch
    EXPECT_EQ(updates, 4);
    // The counter is a local that dies when the body ends, before TearDown runs, so the service
    // must let go of it here.
    s.RemoveListener(SoundEvent::MUTE_UPDATE, count);
}

TEST_F(SoundToolTest, MutingMusicSilencesThePlayingTuneAtOnce) {
    SoundTool& s = SoundTool::inst();
    auto bg = engine::Resources::Load<engine::AudioClip>("Sound/bg");
    ASSERT_TRUE(bg);
    s.PlayBGM(bg, 0.8f);
    s.SetMusicMute(true);
    EXPECT_TRUE(s.musicChannel()->isPlaying());  // keeps its place, silently
    s.SetMusicMute(false);
    // Muting shows up as volume 0.00 and unmuting as 0.80 again, with no second play line: the
    // volume asked for is kept while the channel is muted.
    EXPECT_THAT(Ops(), ElementsAre("play music Sound/bg loop @0.80", "volume music Sound/bg @0.00",
                                   "volume music Sound/bg @0.80"));
}

TEST_F(SoundToolTest, MusicLoopsAndTheSameClipIsNotRestarted) {
    SoundTool& s = SoundTool::inst();
    auto bg = engine::Resources::Load<engine::AudioClip>("Sound/bg");
    ASSERT_TRUE(bg);
    s.PlayBGM(bg, 1.0f);
    // A repeat with the same clip and volume leaves no trace line at all, which is why only one
    // play is expected below.
    s.PlayBGM(bg, 1.0f);
    EXPECT_TRUE(s.musicChannel()->isPlaying());
    s.PauseBGM();
    s.UnPauseBGM();
    s.StopBGM();
    EXPECT_FALSE(s.musicChannel()->isPlaying());
    // The typed empty pointer selects the overload that takes a clip, not the one that takes a
    // path.
    s.PlayBGM(std::shared_ptr<const engine::AudioClip>{}, 1.0f);  // nothing to play
    EXPECT_THAT(Ops(), ElementsAre("play music Sound/bg loop @1.00", "pause music Sound/bg",
                                   "resume music Sound/bg", "stop music Sound/bg"));
}

TEST_F(SoundToolTest, MusicByPathPlaysOnceLoadedOnTheNextFrame) {
    SoundTool& s = SoundTool::inst();
    // The last argument puts the load off: with true nothing is traced until frames have run, with
    // false the call below acts before it returns.
    s.PlayBGM("Sound/bg", 0.5f, true);
    EXPECT_THAT(Ops(), IsEmpty());
    Frames(2);
    EXPECT_THAT(Ops(), ElementsAre("play music Sound/bg loop @0.50"));
    audio.entries.clear();
    s.PlayBGM("Sound/bg", 0.3f, false);  // at once; already playing, so only the volume follows
    EXPECT_THAT(Ops(), ElementsAre("volume music Sound/bg @0.30"));
}

TEST_F(SoundToolTest, SoundIdsAreStableHashesOfThePath) {
    SoundTool& s = SoundTool::inst();
    const int coin = s.LoadSound("Zentorb/Sound/coin", "mp3");
    // Only the path goes into the id; another extension for the same path gives the same number.
    EXPECT_EQ(s.LoadSound("Zentorb/Sound/coin", "wav"), coin);
    EXPECT_EQ(SoundTool::SoundId("Zentorb/Sound/coin"), coin);
    EXPECT_NE(s.LoadSound("Sound/button_click"), coin);
    // 32-bit FNV-1a of the text: the same number on every run and every machine.
    EXPECT_EQ(SoundTool::SoundId(""), static_cast<int>(2166136261u));
    // For "a" the basis 2166136261 is xored with 0x61 and multiplied by 16777619 modulo 2^32,
    // giving 0xe40c292c. That is above the int range, so the id is negative: the sign of an id
    // says nothing about its validity.
    EXPECT_EQ(SoundTool::SoundId("a"), static_cast<int>(0xe40c292cu));
    EXPECT_TRUE(s.HasSound(coin));
}

TEST_F(SoundToolTest, LoadedSoundsPlayOnceOnTheEffectsChannel) {
    SoundTool& s = SoundTool::inst();
    const int coin = s.LoadSound("Zentorb/Sound/coin");
    s.PlaySound(coin);
    s.PlaySound(coin, 0.5f);
    // The two side volumes become (0.2 + 0.6) / 2 = 0.4, hence the last expected line.
    s.PlaySound(coin, 0.2f, 0.6f, 1, true, 2.0f);  // the mean of the sides; loop and rate unused
    s.PlaySound(coin + 1);                         // never loaded
    // PlaySound looks up ids that LoadSound has registered and loads nothing itself, so a correct
    // hash alone stays silent.
    s.PlaySound(SoundTool::SoundId("Sound/bg"));   // a real clip, but never loaded
    EXPECT_THAT(Ops(), ElementsAre("play_one_shot effects Zentorb/Sound/coin @1.00",
                                   "play_one_shot effects Zentorb/Sound/coin @0.50",
                                   "play_one_shot effects Zentorb/Sound/coin @0.40"));
}

TEST_F(SoundToolTest, MissingSoundsAreSilentAndLoggedWithTheirPath) {
    SoundTool& s = SoundTool::inst();
    engine::LogCapture log;
    // The id comes back even when the load fails, since it depends on the path alone; HasSound is
    // what tells the two cases apart.
    const int id = s.LoadSound("Sound/none_such");
    EXPECT_EQ(id, SoundTool::SoundId("Sound/none_such"));
    EXPECT_FALSE(s.HasSound(id));
    s.PlaySound(id);
    s.PlaySoundEffect("Sound/also_missing", false);
    s.PlaySoundEffect("Sound/loop_missing", true);
    s.LoopSound("Sound/loop_later_missing");
    s.PlayBGM("Sound/bgm_missing", 1.0f, true);
    // LoopSound and the music call finish their loads on a later frame, so their warnings can be
    // checked only after stepping.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Failed to load resource   Sound/none_such"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Failed to load resource   Sound/also_missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Failed to load resource   Sound/loop_later_missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Failed to load resource   Sound/bgm_missing"));
    EXPECT_THAT(Ops(), IsEmpty());
    EXPECT_FALSE(s.musicChannel()->isPlaying());
}

TEST_F(SoundToolTest, EffectsPlayOnceOrLoopUnlessMuted) {
    SoundTool& s = SoundTool::inst();
    s.PlaySoundEffect("Sound/button_click", false);
    s.PlaySoundEffect("Zentorb/Sound/coin", true);
    EXPECT_TRUE(s.sfxChannel()->isPlaying());
    s.CloseSound();
    // Closing clears the loop flag as well as stopping the clip, so a later sound on this channel
    // does not inherit the loop.
    EXPECT_FALSE(s.sfxChannel()->loop());
    EXPECT_THAT(Ops(), ElementsAre("play_one_shot effects Sound/button_click @1.00",
                                   "play effects Zentorb/Sound/coin loop @1.00", "stop effects Zentorb/Sound/coin"));

    audio.entries.clear();
    s.SetSfxMute(true);
    engine::LogCapture log;
    s.PlaySoundEffect("Sound/button_click", false);
    s.PlaySoundEffect("Sound/not_even_looked_up", false);  // muted: not loaded at all
    // The clip is already loaded here, so this checks that the mute also holds back the overload
    // that needs no lookup.
    s.PlaySoundEffect(engine::Resources::Load<engine::AudioClip>("Zentorb/Sound/coin"), true);
    EXPECT_THAT(Ops(), IsEmpty());
    // A lookup of this missing path would have logged the warning, so its absence shows that the
    // mute is tested before the load.
    EXPECT_FALSE(log.Contains(LogLevel::Warn, "Failed to load resource   Sound/not_even_looked_up"));
}

TEST_F(SoundToolTest, LoopSoundStartsOnTheNextFrame) {
    SoundTool& s = SoundTool::inst();
    s.LoopSound("Zentorb/Sound/coin");
    EXPECT_THAT(Ops(), IsEmpty());
    Frames(2);
    EXPECT_THAT(Ops(), ElementsAre("play effects Zentorb/Sound/coin loop @1.00"));
    EXPECT_TRUE(s.sfxChannel()->isPlaying());
}

TEST_F(SoundToolTest, ALoadThatEndsAfterTheServiceIsGoneDoesNothing) {
    SoundTool::inst().PlayBGM("Sound/bg", 1.0f, true);
    // The order matters: the load is started first, the service removed next and the frames run
    // last, so the routine ends with no service to play on.
    ResetGameState();  // the service goes; Core keeps running the routine
    Frames(2);
    EXPECT_THAT(Ops(), IsEmpty());
}

TEST_F(SoundToolTest, TheHolderSurvivesSceneChanges) {
    SoundTool& s = SoundTool::inst();
    auto empty = engine::Template::ParseScene(nlohmann::json{{"objects", nlohmann::json::array()}}, "memory",
                                              engine_.components());
    ASSERT_TRUE(empty);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Other", *empty));
    // The frame lets the scene change take effect before the holder is checked.
    Frames(1);
    ASSERT_TRUE(s.soundObject());
    // The holder belongs to the scene that is kept across loads, which is why replacing the
    // current scene with an empty one does not take it or its channels away.
    EXPECT_EQ(s.soundObject()->scene(), engine::SceneManager::GetDontDestroyOnLoadScene());
    EXPECT_TRUE(s.musicChannel() && s.sfxChannel());
}

}  // namespace
}  // namespace game::test
