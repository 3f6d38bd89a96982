#pragma once
// One open stored-settings database: the SQLite connection, its checks on open and its
// cached statements. Private to Prefs; it logs its own failures and never throws.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class PrefsDatabase;

// What opening a database file came to.
enum class OpenStatus {
    Ok,       // checked and ready
    Corrupt,  // not a database, damaged, or not our table: move it aside and start anew
    Failed,   // could not be used for another reason (locked, unreadable folder, ...): leave it alone
};

struct OpenOutcome {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;                  // why it is Corrupt or Failed, for the log
    std::unique_ptr<PrefsDatabase> db;   // set when Ok
};

class PrefsDatabase {
public:
    // Opens or creates `file`, runs the integrity check and the table-shape check, switches
    // to the WAL journal with full syncs and prepares the statements. The file is closed
    // again unless the outcome is Ok. Failed outcomes are logged here; Corrupt ones are
    // left to the caller, which logs them together with where the file was moved.
    static OpenOutcome OpenFile(const std::filesystem::path& file);
    // Opens an existing `file` for reading only (after OpenFile failed: a read-only folder
    // or file), with the same checks. Logs nothing; the caller says what it means.
    static OpenOutcome OpenFileReadOnly(const std::filesystem::path& file);
    // A private in-memory database with the same table (null only when out of memory).
    static std::unique_ptr<PrefsDatabase> OpenMemory();

    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;
    ~PrefsDatabase();

    // What the key holds, whatever its kind (Missing when absent or the lookup failed).
    StoredValue Read(std::string_view key);
    bool Has(std::string_view key);
    // Nothing can be written to this file.
    bool ReadOnly();
    // After opening: how long a locked database is waited for from now on.
    void SetBusyTimeout(int milliseconds);

    // Writes, each its own committed transaction. False (and logged) on failure.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    bool DeleteAll();

    // A transaction around several writes: between Begin and Commit the writes above are
    // not committed one by one but together. Commit false (logged, and rolled back) when
    // the transaction could not be committed; then none of its writes is stored.
    bool Begin();
    bool Commit();

    // Name used in log lines: the file path, or ":memory:".
    const std::string& Label() const { return label_; }

private:
    // Lets the factories use make_unique while nobody else can construct one.
    struct Token {
        explicit Token() = default;
    };

public:
    PrefsDatabase(Token, SqlitePtr db, std::string label);

private:
    static OpenOutcome OpenWith(const std::filesystem::path& file, bool readOnly, bool immutable = false);
    // Prepares the cached statements; false (and `reason` set) on failure.
    bool Prepare(std::string& reason, int& code);
    // Steps a write statement whose parameters are bound, then resets it.
    bool RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    void LogFailure(std::string_view what, std::string_view key);
    // Looks `key` up and hands its row to `read`, or null when the key is absent or the
    // lookup failed (logged); the statement is reset afterwards.
    template <class RowReader>
    auto WithRow(std::string_view key, RowReader read);

    SqlitePtr db_;
    std::string label_;
    StatementPtr select_;     // SELECT value WHERE key = ?1
    StatementPtr upsert_;     // INSERT ... ON CONFLICT(key) DO UPDATE
    StatementPtr delete_;     // DELETE WHERE key = ?1
    StatementPtr deleteAll_;  // DELETE every row
    StatementPtr begin_;      // BEGIN
    StatementPtr commit_;     // COMMIT
    StatementPtr rollback_;   // ROLLBACK
};

}  // namespace engine::storage
