// The local crash-report file: what reaches it through the log hook, and that it appends.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/CrashReportFile.h"

namespace {

namespace fs = std::filesystem;

// Returns an empty string if the file cannot be opened. The tests call it while a CrashReportFile
// is still open, so they also depend on each record having reached the file by the time Record
// returns.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CrashReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("crash-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A fixed clock makes the time at the start of each line predictable, so whole files can
        // be compared.
        engine::WallClock::SetSimulated(1700000000.0);
    }
    void TearDown() override {
        // The hook set by a test refers to a local CrashReportFile that is gone by now, so it must
        // be removed before anything else is logged.
        engine::Log::SetCrashHook(nullptr);
        engine::WallClock::SetReal();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(CrashReportFileTest, ErrorsAndAssertionsReachTheFileOtherLevelsDoNot) {
    engine::CrashReportFile reports(dir_ / "crash.log");
    engine::Log::SetCrashHook([&](engine::LogLevel level, std::string_view text) { reports.Record(level, text); });

    engine::Log::Info("just saying");
    engine::Log::Warn("@WindowManager unregister GM_CONSOLE");
    engine::Log::Error("error add num:-1");
    engine::Log::Assert(false, "window opened twice");
    // An assertion that holds must not reach the hook's file.
    engine::Log::Assert(true, "never written");

    EXPECT_EQ(ReadAll(dir_ / "crash.log"),
              "1700000000.000 error error add num:-1\n"
              "1700000000.000 assert window opened twice\n");
}

// The first writer is closed by its scope before the second opens the same path, as with two runs
// of a program.
TEST_F(CrashReportFileTest, AppendsToReportsOfEarlierRuns) {
    {
        engine::CrashReportFile first(dir_ / "crash.log");
        first.Record(engine::LogLevel::Error, "first run");
    }
    engine::CrashReportFile second(dir_ / "crash.log");
    second.Record(engine::LogLevel::Error, "second run");
    EXPECT_EQ(ReadAll(dir_ / "crash.log"),
              "1700000000.000 error first run\n"
              "1700000000.000 error second run\n");
}

TEST_F(CrashReportFileTest, AnUnwritableFileIsReportedAndRecordsNothing) {
    engine::LogCapture log;
    // The parent folder does not exist and must not be created either.
    engine::CrashReportFile reports(dir_ / "no-such-folder" / "crash.log");
    reports.Record(engine::LogLevel::Error, "lost");
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1u);
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

}  // namespace
