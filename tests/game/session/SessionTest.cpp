// The session sets the game up from its description alone: whatever an earlier run left in
// the process is gone, the clock, locale, user data, UI driving and device id follow the
// description, and everything is put back when it ends.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GRoot.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/session/SeededUuid.h"
#include "game/session/Session.h"

namespace session {
namespace {

namespace fs = std::filesystem;

// A session without scenes: the engine, its physics world and the process-wide state only.
SessionDescription Bare() {
    SessionDescription d;
    d.userData = UserData::InMemory;
    d.startScenes = StartScenes::None;
    d.physicsLayers = PhysicsLayers::Default;
    // Together with StartScenes::None this leaves no scene and no race flow to set up, so a test
    // sees only what the session itself does.
    d.raceFlow.reset();
    return d;
}

// Fractional seconds since the Unix epoch, the scale on which the test compares it with
// WallClock::Now().
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Counts deliveries, so a count that stays 0 after a Send shows that the bus dropped the listener.
struct Sink {
    int heard = 0;
    void On(const game::Payload&) { ++heard; }
};

// Dirties each piece of process-wide state first, then runs two sessions in turn: one with a bare
// description, one that names its own language, country and clock. The inner blocks matter,
// because a session puts things back when it is destroyed and the last checks must run after that.
TEST(SessionTest, StartsFromAFreshProcessStateWhateverAnEarlierRunLeftAndPutsItBack) {
    // What an earlier run (or a test) leaves behind in the process.
    engine::Device::SetLanguageOverride("de");
    engine::Device::SetCountryOverride("DE");
    // 5.0 is decades away from the real time, so a leftover clock could not pass the check against
    // SystemNow() below.
    engine::WallClock::SetSimulated(5.0);
    Sink sink;
    game::Message::AddListener(game::MsgType::THIRD_INITILIZED, game::Listener::Of(&sink, &Sink::On));
    engine::Prefs::SetInt("leftover", 1);
    engine::ui::GRoot::inst().AddChild(std::make_unique<engine::ui::GComponent>());
    {
        Session game(Bare());
        ASSERT_EQ(game.problem(), "");
        EXPECT_EQ(engine::Device::languageCode(), "en") << "the device's language, not the leftover override";
        EXPECT_EQ(engine::Device::country(), "US");
        EXPECT_TRUE(engine::WallClock::IsSimulated());
        // The 60 seconds allow for a slow start between the session reading the time and this
        // line.
        EXPECT_NEAR(engine::WallClock::Now(), SystemNow(), 60.0) << "simulated from the real time now";
        game::Message::Send(game::MsgType::THIRD_INITILIZED);
        EXPECT_EQ(sink.heard, 0) << "an earlier listener still hears the bus";
        EXPECT_FALSE(engine::Prefs::HasKey("leftover"));
        EXPECT_EQ(engine::ui::GRoot::inst().numChildren(), 0);
    }
    {
        SessionDescription d = Bare();
        d.language = "fr";
        d.country = "CA";
        d.clock = {.simulated = true, .start = kFixedClockStart};
        Session game(std::move(d));
        EXPECT_EQ(engine::Device::languageCode(), "fr");
        EXPECT_EQ(engine::Device::country(), "CA");
        EXPECT_DOUBLE_EQ(engine::WallClock::Now(), kFixedClockStart);
        engine::Prefs::SetInt("written", 1);
    }
    EXPECT_FALSE(engine::WallClock::IsSimulated()) << "the real clock after the session";
    EXPECT_EQ(engine::Device::languageCode(), "en");
    EXPECT_EQ(engine::Device::country(), "US");
    EXPECT_FALSE(engine::Prefs::HasKey("written"));
}

TEST(SessionTest, ARunOnSimulatedTimeDrawsTheDeviceIdFromItsSeed) {
    const struct {
        bool simulated;
        std::uint64_t seed;
        // Seed 4 appears under both clocks, which shows that the simulated clock, not the seed,
        // decides whether an id is written.
        bool seeded;  // the fresh profile holds SeededUuid(seed)
    } cases[] = {{true, 4, true}, {true, 5, true}, {false, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.simulated ? "simulated" : "real clock");
        SessionDescription d = Bare();
        d.seed = c.seed;
        d.clock.simulated = c.simulated;
        Session game(std::move(d));
        ASSERT_EQ(game.problem(), "");
        if (c.seeded) {
            EXPECT_EQ(engine::Prefs::GetString(game::CharModel::kUuidKey), SeededUuid(c.seed));
        } else {
            EXPECT_FALSE(engine::Prefs::HasKey(game::CharModel::kUuidKey)) << "the profile draws its own on first use";
        }
    }
    // Without this, a SeededUuid that ignored its argument would still pass the seeded cases
    // above.
    EXPECT_NE(SeededUuid(4), SeededUuid(5));
}

TEST(SessionTest, UserDataAndUiDrivingFollowTheDescription) {
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // remove clears what an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("roll-session-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const struct {
        UserData userData;
        bool driveUi;
    } cases[] = {{UserData::Folder, true}, {UserData::InMemory, false}, {UserData::FreshFolder, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.userData));
        SessionDescription d = Bare();
        d.userData = c.userData;
        // Set in all three cases, yet only Folder is expected to use it: InMemory must report an
        // empty path even with a folder given.
        d.userDataDir = folder;
        d.driveUi = c.driveUi;
        // Declared outside the block because the path is still needed after the first session has
        // ended.
        fs::path used;
        {
            Session game(std::move(d));
            ASSERT_EQ(game.problem(), "");
            used = game.userDataDir();
            EXPECT_EQ(engine::GameObject::Find("UIFrameDriver") != nullptr, c.driveUi);
            switch (c.userData) {
                case UserData::Folder: EXPECT_EQ(used, fs::absolute(folder)); break;
                case UserData::InMemory: EXPECT_TRUE(used.empty()); break;
                case UserData::FreshFolder: EXPECT_FALSE(used.empty()); break;
            }
            // Settings have a file exactly when the session has a user data folder.
            EXPECT_EQ(engine::Prefs::FilePath().empty(), used.empty());
            engine::Prefs::SetInt("gold", 7);
        }
        if (used.empty()) continue;
        // The settings were stored in that folder: a later session on it finds them.
        EXPECT_TRUE(fs::exists(used / "prefs.db"));
        // The first session is already destroyed here, so the 7 can only come from disk. Folder is
        // used even for the FreshFolder case, since that is how a known path is opened again.
        SessionDescription again = Bare();
        again.userData = UserData::Folder;
        again.userDataDir = used;
        Session game(std::move(again));
        EXPECT_EQ(engine::Prefs::GetInt("gold"), 7);
        // The remove after the loop reaches only `folder`, so a folder the session picked for
        // itself is deleted here.
        if (c.userData == UserData::FreshFolder) fs::remove_all(used);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace session
