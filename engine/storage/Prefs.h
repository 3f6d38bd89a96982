#pragma once
// Stored settings: the persistent key/value store of integers and texts that holds all
// player state. SQLite underneath (WAL journal); every Set/Delete is committed before it
// returns, so a process killed right after a write keeps that write.
//
// A key holds one kind of value: SetInt on a text key replaces the text, and reading a key
// as the other kind returns the default. Before Open (and after Close) an in-memory store
// is used. Every successful write emits a "prefs" trace entry ({"key","value"}; value null
// for DeleteKey; {"op":"delete_all"} for DeleteAll). Failures are logged, never thrown.
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // Opens (or creates) the database file. Runs an integrity check first: a database
    // that fails it is renamed aside (never deleted), a fresh one is started and an error
    // naming both files is logged. Returns false only if no database could be opened at
    // all, in which case an in-memory store keeps the game running.
    static bool Open(const std::filesystem::path& file);
    // Closes the database; later calls use a fresh in-memory store until the next Open.
    static void Close();
    // Path of the open database file, empty for the in-memory store.
    static std::filesystem::path FilePath();

    // Reads return the default when the key is missing or holds the other kind of value.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Removing a key that is not there is no error (and is traced like any delete).
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace engine
