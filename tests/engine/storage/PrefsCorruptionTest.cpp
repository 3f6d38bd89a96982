// Stored settings: a damaged database is moved aside (kept, never overwritten) and a new
// one is started, with one error naming both files.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::FilesStartingWith;
using testing_support::PrefsFileTest;
using testing_support::RawDb;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A valid database of many pages written by Prefs itself, closed again.
void WriteBigDatabase(const fs::path& db) {
    ASSERT_TRUE(Prefs::Open(db));
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    Prefs::Close();
    ASSERT_GT(fs::file_size(db), 64 * 1024u);
}

// The one error line, split where the file names go.
struct MovedAsideLog {
    std::string file;
    std::string reason;
    std::string movedTo;
};

std::optional<MovedAsideLog> ParseMovedAside(const std::string& line) {
    const std::string head = "Prefs: \"";
    const std::string mid1 = "\" is corrupt (";
    const std::string mid2 = "); moved it to \"";
    const std::string tail = "\" and started a new one";
    if (line.rfind(head, 0) != 0 || line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    auto a = line.find(mid1);
    auto b = line.rfind(mid2);
    if (a == std::string::npos || b == std::string::npos || b < a) return std::nullopt;
    MovedAsideLog out;
    out.file = line.substr(head.size(), a - head.size());
    out.reason = line.substr(a + mid1.size(), b - a - mid1.size());
    out.movedTo = line.substr(b + mid2.size(), line.size() - tail.size() - b - mid2.size());
    return out;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& db)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsDamagedFileTest : public PrefsFileTest, public ::testing::WithParamInterface<DamageCase> {};

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const fs::path& db) { WriteBytes(db, RandomBytes(8192, 1)); }},
    {"ShortText", [](const fs::path& db) { WriteBytes(db, "this is not a database, just some text\n"); }},
    {"TruncatedToHalf",
     [](const fs::path& db) {
         WriteBigDatabase(db);
         fs::resize_file(db, fs::file_size(db) / 2);
     }},
    {"TruncatedToOnePage",
     [](const fs::path& db) {
         WriteBigDatabase(db);
         fs::resize_file(db, 4096);
     }},
    {"HeaderOverwritten",
     [](const fs::path& db) {
         WriteBigDatabase(db);
         std::string bytes = ReadBytes(db);
         bytes.replace(0, 100, RandomBytes(100, 2));
         WriteBytes(db, bytes);
     }},
    {"PagesOverwritten",
     [](const fs::path& db) {
         WriteBigDatabase(db);
         std::string bytes = ReadBytes(db);
         bytes.replace(bytes.size() / 2, 8192, RandomBytes(8192, 3));
         WriteBytes(db, bytes);
     }},
    {"SomeOtherTable",
     [](const fs::path& db) {
         RawDb raw(db);
         ASSERT_TRUE(raw.Exec("CREATE TABLE prefs (id INTEGER PRIMARY KEY, name TEXT, score REAL)"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Damage, PrefsDamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_P(PrefsDamagedFileTest, IsMovedAsideAndANewDatabaseStarts) {
    GetParam().damage(db_);
    const std::string original = ReadBytes(db_);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(db_));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& line = log.entries().back().text;
    auto parsed = ParseMovedAside(line);
    ASSERT_TRUE(parsed) << line;
    EXPECT_EQ(parsed->file, db_.string());
    EXPECT_EQ(parsed->movedTo, db_.string() + ".corrupt-1");
    EXPECT_FALSE(parsed->reason.empty());

    // The old file is kept exactly as it was.
    EXPECT_TRUE(ReadBytes(parsed->movedTo) == original) << "the moved-aside file changed";

    // The new database works and persists.
    EXPECT_FALSE(Prefs::HasKey("key1"));
    Prefs::SetInt("gold", 5);
    Prefs::Close();
    log.Clear();
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Prefs::GetInt("gold"), 5);
    // Opening the healthy new file moved nothing more (the -1 set may include journal files).
    for (const std::string& name : FilesStartingWith(dir_, "prefs.db.corrupt")) {
        EXPECT_EQ(name.rfind("prefs.db.corrupt-1", 0), 0u) << name;
    }
}

TEST_F(PrefsFileTest, ASecondCorruptionDoesNotOverwriteTheFirst) {
    const std::string first = RandomBytes(4096, 10);
    const std::string second = RandomBytes(4096, 11);
    const std::string third = "third";
    WriteBytes(db_, first);
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::Close();

    WriteBytes(db_, second);
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::Close();

    // Also when a gap was left: -3 exists (someone restored -2 by hand, say).
    fs::rename(dir_ / "prefs.db.corrupt-2", dir_ / "prefs.db.corrupt-3");
    WriteBytes(db_, third);
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(db_));
    ASSERT_FALSE(log.entries().empty());
    auto parsed = ParseMovedAside(log.entries().back().text);
    ASSERT_TRUE(parsed) << log.entries().back().text;
    EXPECT_EQ(parsed->movedTo, db_.string() + ".corrupt-2");

    EXPECT_TRUE(ReadBytes(dir_ / "prefs.db.corrupt-1") == first);
    EXPECT_TRUE(ReadBytes(dir_ / "prefs.db.corrupt-3") == second);
    EXPECT_TRUE(ReadBytes(dir_ / "prefs.db.corrupt-2") == third);
}

TEST_F(PrefsFileTest, TheJournalFilesMoveWithTheDatabase) {
    // The journal may hold the last writes, so it is kept byte for byte; the -shm index is
    // rebuilt by SQLite whenever it opens the file, so only its move is checked.
    const std::string wal = RandomBytes(2000, 20);
    WriteBytes(db_, RandomBytes(4096, 22));
    WriteBytes(dir_ / "prefs.db-wal", wal);
    WriteBytes(dir_ / "prefs.db-shm", RandomBytes(32768, 21));

    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_TRUE(ReadBytes(dir_ / "prefs.db.corrupt-1-wal") == wal);
    EXPECT_TRUE(fs::exists(dir_ / "prefs.db.corrupt-1-shm"));
    Prefs::SetInt("gold", 3);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::GetInt("gold"), 3);
}

// A healthy file with a journal of committed writes is recovered, not moved aside.
TEST_F(PrefsFileTest, AnUncheckpointedJournalIsRecoveredNotMovedAside) {
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::SetInt("gold", 1);
    Prefs::SetInt("gold", 2);
    // Copy the file and its journal while open, as a killed process would leave them.
    const fs::path copy = dir_ / "copy.db";
    fs::copy_file(db_, copy);
    fs::copy_file(dir_ / "prefs.db-wal", dir_ / "copy.db-wal");
    Prefs::Close();

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(copy));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Prefs::GetInt("gold"), 2);
    EXPECT_TRUE(FilesStartingWith(dir_, "copy.db.corrupt").empty());
}

}  // namespace
}  // namespace engine
