// Writes grouped into one transaction, writes the file refuses for now (kept, read back,
// retried), a database another process holds, and a file that can only be read.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/PrefsTestSupport.h"

namespace engine {
namespace {

using testing_support::FilesStartingWith;
using testing_support::PrefsFileTest;
using testing_support::RawDb;

using Rows = std::optional<std::vector<std::string>>;

TEST_F(PrefsFileTest, ABatchIsStoredWholeWhenItEnds) {
    ASSERT_TRUE(Prefs::Open(db_));
    RawDb raw(db_);
    {
        PrefsBatch batch;
        Prefs::SetInt("gold", 120);
        {
            PrefsBatch inner;  // nested: only the outermost commits
            Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", 2);
        }
        Prefs::SetString("note", "won");
        EXPECT_EQ(Prefs::GetInt("gold"), 120);  // the game sees its own writes at once
        EXPECT_TRUE(Prefs::HasKey("note"));
        EXPECT_EQ(raw.Column("SELECT count(*) FROM prefs"), Rows(std::vector<std::string>{"0"}));
    }
    EXPECT_EQ(raw.Column("SELECT key || '=' || value FROM prefs ORDER BY key"),
              Rows(std::vector<std::string>{"RACING_WHEEL_LEVEL_NUMBER=2", "gold=120", "note=won"}));
    EXPECT_FALSE(Prefs::HasUnsavedWrites());
}

// Another process holding the write lock: the write is kept (and read back), the player is
// told once, and the next retry after the lock is gone stores it, with later writes.
TEST_F(PrefsFileTest, AWriteALockedDatabaseRefusesIsKeptAndRetried) {
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::SetInt("gold", 10);
    RawDb locker(db_);
    ASSERT_TRUE(locker.Exec("BEGIN IMMEDIATE"));
    LogCapture log;
    {
        PrefsBatch batch;
        Prefs::SetInt("gold", 130);
        Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", 2);
    }
    EXPECT_TRUE(Prefs::HasUnsavedWrites());
    EXPECT_EQ(Prefs::GetInt("gold"), 130);
    Prefs::SetInt("gold", 250);  // joins the waiting writes, not tried on its own
    Prefs::Update(0.0);
    EXPECT_TRUE(Prefs::HasUnsavedWrites());
    std::size_t told = 0;
    for (const auto& e : log.entries()) told += e.text.find("progress cannot be saved") != std::string::npos;
    EXPECT_EQ(told, 1u);

    ASSERT_TRUE(locker.Exec("ROLLBACK"));
    Prefs::Update(0.5);  // too soon after the last try: nothing happens
    EXPECT_TRUE(Prefs::HasUnsavedWrites());
    Prefs::Update(Prefs::kRetrySeconds + 0.1);
    EXPECT_FALSE(Prefs::HasUnsavedWrites());
    EXPECT_EQ(locker.Column("SELECT key || '=' || value FROM prefs ORDER BY key"),
              Rows(std::vector<std::string>{"RACING_WHEEL_LEVEL_NUMBER=2", "gold=250"}));
    Prefs::SetInt("gold", 260);  // straight to the file again
    EXPECT_EQ(locker.Column("SELECT value FROM prefs WHERE key = 'gold'"), Rows(std::vector<std::string>{"260"}));
}

TEST_F(PrefsFileTest, ADatabaseAnotherProcessHoldsIsRefused) {
    {
        ASSERT_TRUE(Prefs::Open(db_));
        Prefs::SetInt("gold", 5);
        Prefs::Close();
    }
    const std::string lockPath = db_.string() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the other copy of the game holds it
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::OpenStatus(), PrefsOpenStatus::InUse);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.entries().back().text.find("in use"), std::string::npos) << log.entries().back().text;
    ::close(fd);

    EXPECT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::OpenStatus(), PrefsOpenStatus::Ok);
    EXPECT_EQ(Prefs::GetInt("gold"), 5);
}

// Needs a user the permissions stop: root writes anywhere.
TEST_F(PrefsFileTest, AReadOnlyFolderIsReadAndSaysProgressIsNotSaved) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores write permissions";
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::SetInt("gold", 777);
    Prefs::Close();
    namespace fs = std::filesystem;
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(db_, fs::perms::owner_read);
    LogCapture log;
    EXPECT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::OpenStatus(), PrefsOpenStatus::ReadOnly);
    EXPECT_EQ(Prefs::GetInt("gold"), 777);  // the profile, not a blank one
    bool told = false;
    for (const auto& e : log.entries()) told = told || e.text.find("progress cannot be saved") != std::string::npos;
    EXPECT_TRUE(told);
    Prefs::SetInt("gold", 900);  // kept for this run
    EXPECT_EQ(Prefs::GetInt("gold"), 900);
    Prefs::Close();
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(db_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::GetInt("gold"), 777);
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.db.corrupt").empty());
}

}  // namespace
}  // namespace engine
