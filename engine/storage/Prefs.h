#pragma once
// Stored settings: the persistent key/value store of integers and texts that holds all
// player state. SQLite underneath (WAL journal); every Set/Delete is committed before it
// returns, so a process killed right after a write keeps that write, except inside a
// PrefsBatch, whose writes are committed together when it ends.
//
// A key holds one kind of value: SetInt on a text key replaces the text, and reading a key
// as the other kind returns the default (Read tells what is really there). Before Open (and
// after Close) an in-memory store is used. A write that cannot be made now (a locked
// database, a full disk, a read-only file) is not lost: it is kept, reads see it, and it
// is retried by Update until it is stored. Every committed write emits a "prefs" trace
// entry ({"key","value"}; value null for DeleteKey; {"op":"delete_all"} for DeleteAll);
// {"op":"not_saved"} and {"op":"saved"} tell when writes start and stop waiting. Failures
// are logged, never thrown. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What a key holds, as it is in the file (the game never writes the odd kinds, but a
// damaged or hand-edited database may hold them).
struct StoredValue {
    enum class Kind { Missing, Integer, Real, Text, Blob, Null };
    Kind kind = Kind::Missing;
    std::int64_t integer = 0;  // Integer
    double real = 0.0;         // Real
    std::string text;          // Text; Blob: its size in bytes, for messages
};

// How Open came out.
enum class PrefsOpenStatus {
    Ok,        // the file is open for reading and writing
    ReadOnly,  // the file is readable but nothing can be written to it: progress is not saved
    InUse,     // another process has this database open: nothing was opened
    Failed,    // no file could be used; an in-memory store keeps the game running
};

class Prefs {
public:
    // Opens (or creates) the database file, and holds a lock on it so that a second
    // process opening the same file is refused (InUse). Runs an integrity check first: a
    // database that fails it is renamed aside (never deleted), a fresh one is started and
    // an error naming both files is logged. A file that can be read but not written (a
    // read-only folder or file) is opened for reading, with an error saying that progress
    // cannot be saved. True when the file is in use (Ok or ReadOnly; see OpenStatus).
    static bool Open(const std::filesystem::path& file);
    // How the last Open came out (Failed before any Open and after Close).
    static PrefsOpenStatus OpenStatus();
    // Closes the database (writes still waiting are tried one last time); later calls use
    // a fresh in-memory store until the next Open.
    static void Close();
    // Path of the open database file, empty for the in-memory store.
    static std::filesystem::path FilePath();

    // Reads return the default when the key is missing or holds the other kind of value.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // What `key` holds, whatever its kind (writes still waiting included).
    static StoredValue Read(std::string_view key);
    // Removing a key that is not there is no error (and is traced like any delete).
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes that could not be stored yet are waiting.
    static bool HasUnsavedWrites();
    // Once per frame: retries waiting writes, at most every `kRetrySeconds` of `now`.
    // Does nothing (and touches no file) when nothing waits.
    static void Update(double now);
    static constexpr double kRetrySeconds = 1.0;

private:
    friend class PrefsBatch;
    static void BeginBatch();
    static void EndBatch();
};

// Groups the stored-setting writes made while it lives into one transaction: they are all
// stored, or (killed, power cut) none of them. Batches nest; the outermost one commits.
class PrefsBatch {
public:
    PrefsBatch() { Prefs::BeginBatch(); }
    ~PrefsBatch() { Prefs::EndBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
};

}  // namespace engine
