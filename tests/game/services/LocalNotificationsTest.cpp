// The local notification service's file: what is scheduled survives a restart, a newer
// notification replaces one with its id, and a damaged file is reported and kept aside,
// never overwritten.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/LocalNotifications.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Runs the notification service on a folder of its own and checks both its list in memory and the
// file behind it. The pattern is Load, then Schedule with an explicit current time, then a second
// service that loads the same folder to stand for a restart. For damaged input the tests write the
// file first and check the log, the copy kept aside and the fresh file that follows. No real clock
// is involved, so due times are exact.
class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() {
        // The process id keeps runs in parallel processes apart. Tests within one process share
        // the path, so the constructor clears whatever is there.
        dir_ = fs::temp_directory_path() / ("notifications-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~LocalNotificationsTest() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / LocalNotifications::kFileName; }
    // Binary mode keeps the bytes as given, and the temporary stream is flushed and closed at the
    // end of the statement, before a service opens the file.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

// The fraction is deliberate: due times are stored as whole seconds, so 1700000000.4 plus 3600
// becomes 1700003600.
constexpr double kNow = 1700000000.4;

TEST_F(LocalNotificationsTest, WhatIsScheduledIsReadBackAfterARestartAndANewOneReplacesItsId) {
    {
        LocalNotifications service(dir_);
        service.Load();
        service.Schedule({.id = 0, .delaySeconds = 300, .title = "rollvane 3D", .text = "新的挑战在等着你。"}, kNow);
        service.Schedule({.id = 7, .delaySeconds = 3600, .title = "b", .text = "c"}, kNow);
        // Reuses id 0, so the entry due after 300 seconds is replaced. Asked for ten seconds later
        // with a delay of 60, it is due at 1700000070 and now stands after id 7.
        service.Schedule({.id = 0, .delaySeconds = 60, .title = "again", .text = "d"}, kNow + 10);
    }
    // Once scheduling is done no half-way file may be left beside the real one.
    EXPECT_FALSE(fs::exists(dir_ / "notifications.json.tmp"));
    LocalNotifications restarted(dir_);
    restarted.Load();
    EXPECT_EQ(restarted.scheduled(), (std::vector<StoredNotification>{
                                         {.id = 7, .at = 1700003600, .title = "b", .text = "c"},
                                         {.id = 0, .at = 1700000070, .title = "again", .text = "d"},
                                     }));
    // Once their time has passed they have shown: the next write drops them.
    restarted.Schedule({.id = 1, .delaySeconds = 0, .title = "", .text = ""}, 1700003600.0);
    // id 7 was due at exactly 1700003600, the time of this call, and is dropped: a due time equal
    // to now counts as passed. The new entry has that same due time and is kept, so the clearing
    // does not apply to the one being added.
    EXPECT_EQ(restarted.scheduled(),
              (std::vector<StoredNotification>{{.id = 1, .at = 1700003600, .title = "", .text = ""}}));
}

TEST_F(LocalNotificationsTest, ADamagedFileIsReportedByNameAndKeptAsideWhileTheServiceStartsEmpty) {
    struct Bad {
        const char* text;
        const char* problem;
    };
    // Entries are counted from 1 in the messages. The numeric rows probe the edges: an id with a
    // fraction or too large for 32 bits, a time below zero, and 4294967296, one past the largest
    // 32-bit unsigned value. An id may occur only once, because scheduling replaces by id.
    const Bad bads[] = {
        {"", "not valid JSON"},
        {"{\"notifications\": [", "not valid JSON"},
        {"[]", "expected {\"notifications\": [...]}"},
        {R"({"notifications": [], "more": 1})", "expected {\"notifications\": [...]}"},
        {R"({"notifications": [5]})", "entry 1: an entry must be an object"},
        {R"({"notifications": [{"id": 1.5, "at": 0, "title": "", "text": ""}]})", "entry 1: \"id\" must be a whole number"},
        {R"({"notifications": [{"id": 99999999999, "at": 0, "title": "", "text": ""}]})", "\"id\" must be a whole number"},
        {R"({"notifications": [{"id": 1, "at": -1, "title": "", "text": ""}]})", "\"at\" must be whole seconds"},
        {R"({"notifications": [{"id": 1, "at": 4294967296, "title": "", "text": ""}]})", "\"at\" must be whole seconds"},
        {R"({"notifications": [{"id": 1, "at": 0, "title": 3, "text": ""}]})", "\"title\" and \"text\" must be texts"},
        {R"({"notifications": [{"id": 1, "at": 0, "title": "", "text": "", "x": 0}]})", "unknown key \"x\""},
        {R"({"notifications": [{"id": 1, "at": 0, "title": "", "text": ""}, {"id": 1, "at": 5, "title": "", "text": ""}]})",
         "entry 2: id 1 appears twice"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.text);
        // Each row needs an empty folder: the check below expects the suffix corrupt-1, which the
        // previous row's copy would already occupy.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteFile(bad.text);
        engine::LogCapture log;
        LocalNotifications service(dir_);
        service.Load();
        EXPECT_TRUE(service.scheduled().empty());
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        const std::string& line = log.entries().back().text;
        // A match at position 0 means the line begins with the full path of the file.
        EXPECT_EQ(line.rfind(File().string() + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(bad.problem), std::string::npos) << line;
        EXPECT_EQ(Read(dir_ / "notifications.json.corrupt-1"), bad.text) << "the damaged file is kept as it was";
        // Writing works again after the damage. The second service proves the new file is readable
        // and holds only the new entry.
        service.Schedule({.id = 2, .delaySeconds = 5, .title = "t", .text = "x"}, kNow);
        LocalNotifications next(dir_);
        next.Load();
        EXPECT_EQ(next.scheduled().size(), 1u) << "a fresh file is written beside it";
    }
}

TEST_F(LocalNotificationsTest, AFileTooLargeToBeOursIsDamagedAndWithoutAFolderNothingIsWritten) {
    // One byte over the limit. Blanks are not valid JSON either, so the message about size shows
    // that the size is checked before any parsing.
    WriteFile(std::string(LocalNotifications::kMaxFileBytes + 1, ' '));
    engine::LogCapture log;
    LocalNotifications service(dir_);
    service.Load();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, File().string() + ": larger than 65536 bytes; kept as " +
                                                          (dir_ / "notifications.json.corrupt-1").string() +
                                                          ", no notifications scheduled"));
    // Built without a folder, the service still accepts Load and Schedule and keeps its list, but
    // has no file path to write to.
    LocalNotifications inMemory;
    inMemory.Load();
    inMemory.Schedule({.id = 0, .delaySeconds = 1, .title = "", .text = ""}, kNow);
    EXPECT_EQ(inMemory.scheduled().size(), 1u);
    EXPECT_TRUE(inMemory.file().empty());
}

}  // namespace
}  // namespace game::test
