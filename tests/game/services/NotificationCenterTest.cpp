// The free-tips reminder: only the packaged switch "1" lets it through, and then at most one
// notification per local calendar day, however often the game is paused.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/text/LangueModel.h"
#include "game/services/NotificationCenter.h"
#include "game/services/NotificationTexts.h"
#include "game/framework/TimeTool.h"
#include "game/framework/startup/GameInit.h"
#include "tests/game/services/SdkFixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// A packaged data folder holding only the switch (or nothing), and local services on a
// user data folder of their own.
class NotificationCenterTest : public SdkTest {
protected:
    // The base fixture is set up first. The resource root is shared by the whole process, so the
    // old one is remembered before it is pointed at this test's data folder. The user folder lies
    // beside the data folder, which keeps what the services write apart from what is packaged.
    void SetUp() override {
        SdkTest::SetUp();
        root_ = fs::temp_directory_path() / ("notify-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data" / "bundle");
        fs::create_directories(root_ / "user");
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_ / "data");
        sdk_ = &UseLocalSdk(Settings(0.25, false, root_ / "user"));
    }
    // Puts the root back and clears the cache so that later tests cannot read this test's files
    // from either, and deletes the folders only after the services are torn down.
    void TearDown() override {
        engine::Resources::SetRoot(savedRoot_);
        engine::Resources::ClearCache();
        SdkTest::TearDown();
        fs::remove_all(root_);
    }
    // No value means no file at all, which differs from an empty file. The cache is cleared each
    // time, otherwise a text read earlier could hide the change on disk.
    void SetControl(std::optional<std::string> text) {
        const fs::path file = root_ / "data" / "bundle" / "NotificationCenterControl.txt";
        fs::remove(file);
        if (text) std::ofstream(file, std::ios::binary) << *text;
        engine::Resources::ClearCache();
    }
    const std::vector<StoredNotification>& Scheduled() { return sdk_->notifications().scheduled(); }
    // How many notifications the services were asked for since the last call.
    int Asked() {
        int n = 0;
        // Take hands over the recorded lines, so lines about other operations are used up here
        // too. The comparison adds one for each match and zero otherwise.
        for (const std::string& line : Take()) n += line.find(R"("op":"ScheduleLocalNotification")") != std::string::npos;
        return n;
    }

    fs::path root_;
    fs::path savedRoot_;
    // Set in SetUp from the returned reference; the fixture does not own it through this pointer.
    LocalSdk* sdk_ = nullptr;
};

TEST_F(NotificationCenterTest, OnlyASwitchReadingExactlyOneSchedulesTheReminder) {
    // The text is not trimmed: a line break or a blank next to the 1 already turns the switch off.
    // The last literal is split in two because a hex escape takes every hex digit that follows and
    // would swallow the 0.
    const std::optional<std::string> offs[] = {std::nullopt, "", "0", "1\n", " 1", "11", "true", "\xEF\xBB\xBF" "0"};
    for (const auto& text : offs) {
        SCOPED_TRACE(text ? "\"" + *text + "\"" : "no file");
        SetControl(text);
        NotificationCenter::CheckNotification();
        EXPECT_EQ(Asked(), 0);
        // A check with the switch off leaves no mark, so turning it on later the same day still
        // gives that day's reminder.
        EXPECT_FALSE(engine::Prefs::HasKey(NotificationCenter::kLastFreeTipsKey));
    }
    SetControl("1");
    NotificationCenter::CheckNotification();
    EXPECT_EQ(Asked(), 1);
    const double now = engine::WallClock::Now();
    // The moment of the check is stored as whole seconds in decimal text; later checks compare
    // their local day with it.
    EXPECT_EQ(engine::Prefs::GetString(NotificationCenter::kLastFreeTipsKey), std::to_string(static_cast<long long>(now)));
    ASSERT_EQ(Scheduled().size(), 1u);
    // The reminder is due 300 seconds after the check and uses id 0.
    EXPECT_EQ(Scheduled()[0], (StoredNotification{.id = 0,
                                                  .at = static_cast<std::int64_t>(now) + 300,
                                                  .title = FreeTipsNotificationTitle(),
                                                  .text = FreeTipsNotificationText()}));
    EXPECT_EQ(Scheduled()[0].title, "rollvane 3D");
}

// The reminder speaks the player's language: its texts go through the code-text file.
TEST_F(NotificationCenterTest, TheReminderIsWrittenInThePlayersLanguage) {
    fs::create_directories(root_ / "data" / "Langue");
    std::ofstream(root_ / "data" / "Langue" / "de_code.xml", std::ios::binary)
        << R"(<langue code="de"><text original="新的挑战在等着你。">Eine neue Herausforderung wartet!</text></langue>)";
    // The language file was written after SetUp, so the cache is cleared before the texts are
    // loaded. The language is then chosen first and its texts loaded second.
    engine::Resources::ClearCache();
    LangueModel::inst().ChangeLangue("de");
    LangueModel::inst().LoadLangueText();
    SetControl("1");
    NotificationCenter::CheckNotification();
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].title, "rollvane 3D");  // no translation given: the source text
    EXPECT_EQ(Scheduled()[0].text, "Eine neue Herausforderung wartet!");
}

TEST_F(NotificationCenterTest, OneReminderPerLocalCalendarDay) {
    SetControl("1");
    struct Check {
        const char* when;
        double utc;
        int asked;
    };
    // In Tokyo (UTC+9) the local day turns at 15:00 UTC.
    SetTimeZone("JST-9");
    // Zone strings of this form count the other way round, so JST-9 lies nine hours ahead of UTC.
    // 14:59:59 UTC is 23:59:59 local on the 14th, and one second later the 15th begins. The row a
    // year on has the same month and day as the last reminder, so the year must count as well. The
    // last row shows that any other day will do, even an earlier one.
    const Check checks[] = {
        {"14 May 10:00 UTC, 19:00 local", UtcInstant(2024, 5, 14, 10), 1},
        {"the same evening", UtcInstant(2024, 5, 14, 14, 59, 59), 0},
        {"past local midnight, still the 14th in UTC", UtcInstant(2024, 5, 14, 15, 0, 0), 1},
        {"later that local day", UtcInstant(2024, 5, 15, 14), 0},
        {"a year on, the same day of the year", UtcInstant(2025, 5, 15, 10), 1},
        {"back in time to an earlier day", UtcInstant(2025, 5, 1, 10), 1},
    };
    // The rows build on each other: each is judged against the time stored by the last reminder,
    // so their order matters.
    for (const Check& c : checks) {
        SCOPED_TRACE(c.when);
        engine::WallClock::SetSimulated(c.utc);
        NotificationCenter::CheckNotification();
        EXPECT_EQ(Asked(), c.asked);
        ASSERT_EQ(Scheduled().size(), 1u) << "one id, one notification";
    }
}

TEST_F(NotificationCenterTest, AStoredDayThatIsNotANumberCountsAsNeverAndIsReplaced) {
    SetControl("1");
    // Digits must make up the whole text: trailing letters, an exponent and an empty text are
    // refused. The last value has twenty digits and exceeds even a 64-bit unsigned number.
    for (const char* stored : {"abc", "12x", "", "1e9", "99999999999999999999"}) {
        SCOPED_TRACE(stored);
        engine::Prefs::SetString(NotificationCenter::kLastFreeTipsKey, stored);
        // Created inside the loop, so each row counts its own warnings from zero.
        engine::LogCapture log;
        NotificationCenter::CheckNotification();
        EXPECT_EQ(Asked(), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1u);
        EXPECT_EQ(engine::Prefs::GetString(NotificationCenter::kLastFreeTipsKey),
                  std::to_string(static_cast<long long>(engine::WallClock::Now())));
    }
}

TEST_F(NotificationCenterTest, PauseAndQuitCheckTheReminderAndResumeTellsTheServices) {
    SetControl("1");
    engine::GameObject* host = InitOnHost();
    host->AddComponent<GameInit>();
    Frames(1);
    // Throws away what start-up recorded, so the checks below see only pause, resume and quit.
    Take();
    // The pause is only queued here; it takes effect in the next frame.
    engine_->QueuePause(true);
    Frames(1);
    EXPECT_EQ(Asked(), 1);
    engine_->QueuePause(false);
    Frames(1);
    // The whole list is compared, so a resume must tell the services and must not ask for another
    // reminder.
    EXPECT_EQ(Take(), (std::vector<std::string>{R"(msg {"type":"APPLICATION_PAUSE","payload":false})",
                                                R"(sdk {"op":"OnAppActive"})"}));
    // The pause already used up this day's reminder; without the step of one day the quit would
    // ask for nothing.
    engine::WallClock::Advance(TimeTool::DAY_SECOND);
    engine_->QueueQuit();
    Frames(1);
    EXPECT_EQ(Asked(), 1) << "a new day";
}

}  // namespace
}  // namespace game::test
