// Stored settings: values, kinds, keys, persistence, the in-memory store and the trace.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/PrefsTestSupport.h"

namespace engine {
namespace {

using testing_support::FilesStartingWith;
using testing_support::PrefsFileTest;
using testing_support::RawDb;
using namespace std::string_literals;

// Each behaviour is checked against both stores: the file and the in-memory one.
enum class Store { Memory, File };

// Gives the TEST_P cases the folder, db_ and cleanup of PrefsFileTest in both variants; the Memory
// variant simply never opens db_.
class PrefsStoreTest : public PrefsFileTest, public ::testing::WithParamInterface<Store> {
protected:
    void SetUp() override {
        PrefsFileTest::SetUp();
        // Prefs is process-wide state, and Close leaves an empty in-memory store behind. The
        // Memory variant starts from that store with nothing further to do.
        Prefs::Close();
        if (GetParam() == Store::File) {
            // A fatal failure in SetUp makes gtest skip the test body. Without it, a failed Open
            // would let the File variant run on the in-memory fallback and pass without touching a
            // file.
            ASSERT_TRUE(Prefs::Open(db_));
        }
    }
};

// The names end up as, for example, "Stores/PrefsStoreTest" and "IntsRoundTrip/File".
// PrefsFileTest::SetUp turns the slashes into underscores, so each variant still gets a single
// folder of its own.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, ::testing::Values(Store::Memory, Store::File),
                         [](const auto& p) { return p.param == Store::File ? "File" : "Memory"; });

TEST_P(PrefsStoreTest, IntsRoundTrip) {
    // The limits of int are included to catch narrowing or sign errors. The default 12345 is not
    // in the list, so a lost write cannot look like a stored value.
    for (int value : {0, 1, -1, 95, INT_MAX, INT_MIN}) {
        Prefs::SetInt("gold", value);
        EXPECT_EQ(Prefs::GetInt("gold", 12345), value);
    }
}

TEST_P(PrefsStoreTest, StringsRoundTripByteForByte) {
    // The s suffix keeps the full length of each literal: "nul\0inside" is 10 bytes, whereas a
    // plain C string would end after the first 3.
    const std::string cases[] = {
        ""s, "Ferrari"s, "Grüße, 日本語, 🚗"s, "line\nbreak\ttab"s, "nul\0inside"s, "'; DROP TABLE prefs; --"s,
        std::string(100000, 'x'),
    };
    for (const std::string& value : cases) {
        Prefs::SetString("name", value);
        // For the empty string this also separates "stored but empty" from "missing", which would
        // return "default".
        EXPECT_EQ(Prefs::GetString("name", "default"), value);
    }
}

TEST_P(PrefsStoreTest, MissingKeysReturnTheDefault) {
    EXPECT_EQ(Prefs::GetInt("nothing"), 0);
    EXPECT_EQ(Prefs::GetInt("nothing", 7), 7);
    EXPECT_EQ(Prefs::GetString("nothing"), "");
    EXPECT_EQ(Prefs::GetString("nothing", "fallback"), "fallback");
    // Asked after the four reads on purpose: reading with a default must not create the key.
    EXPECT_FALSE(Prefs::HasKey("nothing"));
}

TEST_P(PrefsStoreTest, AKeyHoldsOneKindAndTheOtherKindReadsAsDefault) {
    Prefs::SetString("level", "12");  // a text that looks like a number stays a text
    // The answer must be the caller's default, -1; a 12 here would mean the text had been
    // converted.
    EXPECT_EQ(Prefs::GetInt("level", -1), -1);
    EXPECT_EQ(Prefs::GetString("level"), "12");

    Prefs::SetInt("level", 3);  // overwrites the text
    EXPECT_EQ(Prefs::GetInt("level", -1), 3);
    EXPECT_EQ(Prefs::GetString("level", "none"), "none");

    Prefs::SetString("level", "four");  // and back
    EXPECT_EQ(Prefs::GetInt("level", -1), -1);
    EXPECT_EQ(Prefs::GetString("level"), "four");
    // Presence does not depend on kind: the key exists although GetInt has just fallen back to its
    // default.
    EXPECT_TRUE(Prefs::HasKey("level"));
}

TEST_P(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    Prefs::SetInt("c", 0);  // zero is a value, not absence
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::HasKey("c"));

    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::DeleteKey("never-there");  // no error, nothing else touched
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    Prefs::SetInt("a", 5);  // still usable afterwards
    EXPECT_EQ(Prefs::GetInt("a"), 5);
}

// Keys are data, never SQL: quotes, semicolons, wildcards and case all stay distinct keys.
TEST_P(PrefsStoreTest, OddKeysAreStoredLiterally) {
    // The s suffix matters less here than the pairs: "key" and "KEY" catch case folding, "%" and
    // "a%" catch pattern matching, and "?1" and ":name" have the form of SQL parameters.
    const std::string keys[] = {
        ""s, "a'b"s, "a\"b"s, "x; DROP TABLE prefs; --"s, "Robert'); DELETE FROM prefs;--"s, "%"s, "_"s, "a%"s,
        "key"s, "KEY"s, "with space"s, "line\nbreak"s, "ключ"s, "🚗🏁"s, "?1"s, ":name"s,
    };
    int i = 0;
    for (const std::string& key : keys) Prefs::SetInt(key, i++);
    // All keys are written before the first is read, each with its own number, so two keys sharing
    // a row would show. If case were ignored, "KEY" (9) would overwrite "key" (8) and the read of
    // "key" would fail.
    i = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
        EXPECT_EQ(Prefs::GetInt(key, -1), i++) << key;
    }
    // Never written; it is what "a'b" or "a\"b" would become if the quotes were dropped.
    EXPECT_FALSE(Prefs::HasKey("ab"));
    // As a LIKE pattern this would match every key and empty the store.
    Prefs::DeleteKey("%");
    EXPECT_FALSE(Prefs::HasKey("%"));
    EXPECT_TRUE(Prefs::HasKey("a%"));  // no LIKE matching
    EXPECT_TRUE(Prefs::HasKey("key"));

    if (GetParam() == Store::File) {
        // The file holds exactly these keys, spelled as given.
        RawDb raw(db_);
        auto stored = raw.Column("SELECT key FROM prefs");
        ASSERT_TRUE(stored) << raw.last_error();
        std::set<std::string> expected(std::begin(keys), std::end(keys));
        // Deleted above, so 15 of the 16 keys remain. Comparing sets makes the row order
        // irrelevant, as the query asks for none.
        expected.erase("%");
        EXPECT_EQ(std::set<std::string>(stored->begin(), stored->end()), expected);
    }
}

TEST_P(PrefsStoreTest, WritesAreTraced) {
    std::vector<std::string> lines;
    // The listener holds a reference to the local `lines`, so it has to be removed before this
    // function ends. Other kinds of trace event are filtered out.
    int id = Trace::AddListener([&](std::string_view kind, const TraceFields& fields) {
        if (kind == "prefs") lines.push_back(fields.dump());
    });
    Prefs::SetInt("gold", 95);
    Prefs::SetString("car", "red \"one\"");
    (void)Prefs::GetInt("gold");  // reads are not traced
    (void)Prefs::HasKey("car");
    Prefs::DeleteKey("car");
    Prefs::DeleteAll();
    Trace::RemoveListener(id);

    // Six calls give exactly four lines, in call order. Deleting a key is traced as a null value
    // even though the key held a text, while DeleteAll has an "op" and no key.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"key":"gold","value":95})",
                         R"({"key":"car","value":"red \"one\""})",
                         R"({"key":"car","value":null})",
                         R"({"op":"delete_all"})",
                     }));
}

TEST_F(PrefsFileTest, ValuesSurviveCloseAndOpen) {
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::FilePath(), db_);
    Prefs::SetInt("gold", 95);
    Prefs::SetString("name", "Zoë");
    // Written and then deleted before Close, to show that a deletion persists just as a value
    // does.
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    Prefs::Close();

    // Closed: a fresh in-memory store, which sees nothing of the file.
    EXPECT_TRUE(Prefs::FilePath().empty());
    EXPECT_FALSE(Prefs::HasKey("gold"));
    Prefs::SetInt("memory-only", 1);

    // Created before Open so that an error logged while opening is counted.
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Prefs::GetInt("gold"), 95);
    EXPECT_EQ(Prefs::GetString("name"), "Zoë");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_FALSE(Prefs::HasKey("memory-only"));

    // Closing again drops what the in-memory store held before.
    Prefs::Close();
    // The first in-memory store held this key, so finding it now would mean that store had been
    // kept and reused.
    EXPECT_FALSE(Prefs::HasKey("memory-only"));
}

TEST_F(PrefsFileTest, OpeningAnotherFileSwitchesStores) {
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::SetInt("which", 1);
    const auto other = dir_ / "sub" / "other.db";  // missing folders are created
    // Opened with no Close in between: Open itself has to let go of the first file. The same key
    // then gets 2 here and must still read 1 in the first file.
    ASSERT_TRUE(Prefs::Open(other));
    EXPECT_EQ(Prefs::FilePath(), other);
    EXPECT_FALSE(Prefs::HasKey("which"));
    Prefs::SetInt("which", 2);
    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::GetInt("which"), 1);
}

TEST_F(PrefsFileTest, FileUsesTheWalJournal) {
    ASSERT_TRUE(Prefs::Open(db_));
    Prefs::SetInt("gold", 1);
    RawDb raw(db_);
    // WAL mode is recorded in the database file, so a separate connection reports it; a new SQLite
    // file would otherwise normally say "delete".
    auto mode = raw.Column("PRAGMA journal_mode");
    ASSERT_TRUE(mode) << raw.last_error();
    EXPECT_EQ(*mode, std::vector<std::string>{"wal"});
}

// Committed means visible to another connection at once, with no Close or flush.
TEST_F(PrefsFileTest, EachWriteIsCommittedBeforeItReturns) {
    ASSERT_TRUE(Prefs::Open(db_));
    RawDb raw(db_);
    Prefs::SetInt("gold", 42);
    // Column returns an optional, so a failed query (nullopt) fails this comparison as well as a
    // wrong value does. Numbers arrive as text, hence "42".
    EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key = 'gold'"), std::vector<std::string>{"42"});
    Prefs::SetString("gold", "lots");
    // typeof gives the storage class of the value itself, which shows that the key changed from
    // integer to text in the file too.
    EXPECT_EQ(raw.Column("SELECT typeof(value) FROM prefs WHERE key = 'gold'"), std::vector<std::string>{"text"});
    Prefs::DeleteAll();
    EXPECT_EQ(raw.Column("SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
}

TEST_F(PrefsFileTest, AnUnusablePathFallsBackToMemoryAndLogs) {
    testing_support::WriteBytes(dir_ / "plainfile", "not a folder");
    std::filesystem::create_directories(dir_ / "a-folder");
    const std::filesystem::path cases[] = {
        dir_ / "plainfile" / "prefs.db",  // a file where a folder should be
        dir_ / "a-folder",                // a folder where the file should be
        {},                               // no name at all
    };
    for (const auto& path : cases) {
        // A new capture for each path, so the count of exactly one error applies to this Open
        // alone.
        LogCapture log;
        EXPECT_FALSE(Prefs::Open(path)) << path;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << path;
        // The message must quote the path; for the empty path this looks for a bare pair of
        // quotes.
        EXPECT_NE(log.entries().back().text.find("\"" + path.string() + "\""), std::string::npos)
            << log.entries().back().text;
        EXPECT_TRUE(Prefs::FilePath().empty());
        Prefs::SetInt("still", 1);  // the game keeps running on the in-memory store
        EXPECT_EQ(Prefs::GetInt("still"), 1);
    }
    // Whatever stood in the way must be neither changed nor renamed. The trailing dot in the
    // prefixes below finds copies moved aside without matching the originals.
    EXPECT_EQ(testing_support::ReadBytes(dir_ / "plainfile"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a-folder"));
    EXPECT_TRUE(FilesStartingWith(dir_, "plainfile.").empty());
    EXPECT_TRUE(FilesStartingWith(dir_, "a-folder.").empty());
}

// A database another connection has locked is waited for, never taken for corrupt.
TEST_F(PrefsFileTest, ABrieflyLockedDatabaseIsWaitedFor) {
    {
        // Creating the table through a raw connection leaves the file in rollback-journal mode,
        // which the lock below relies on. The inner scope closes this connection first.
        RawDb setup(db_);
        ASSERT_TRUE(setup.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES ('gold', 77)"));
    }
    RawDb locker(db_);  // rollback journal: an exclusive lock keeps readers out too
    ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE; UPDATE prefs SET value = 78"));
    // The commit comes from another thread because Open blocks this one while it waits.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        locker.Exec("COMMIT");
    });
    LogCapture log;
    // Kept in a variable and checked after join: a fatal assertion here would return with the
    // thread still joinable, and its destructor would end the process.
    bool opened = Prefs::Open(db_);
    release.join();
    EXPECT_TRUE(opened);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // 78 rather than 77 shows that Open waited for the commit.
    EXPECT_EQ(Prefs::GetInt("gold"), 78);
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.db.corrupt").empty());
}

TEST_F(PrefsFileTest, ADatabaseLockedForTooLongIsLeftAlone) {
    {
        RawDb setup(db_);
        ASSERT_TRUE(setup.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES ('gold', 77)"));
    }
    RawDb locker(db_);
    // Here nothing releases the lock while Open is waiting, unlike in the test above.
    ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE; UPDATE prefs SET value = 78"));
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(db_));  // gives up after the busy timeout
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.db.corrupt").empty());
    // Drops the pending 78 and frees the lock, so the next Open succeeds and finds the original
    // 77: the failed attempt changed nothing.
    ASSERT_TRUE(locker.Exec("ROLLBACK"));

    ASSERT_TRUE(Prefs::Open(db_));
    EXPECT_EQ(Prefs::GetInt("gold"), 77);
}

}  // namespace
}  // namespace engine
