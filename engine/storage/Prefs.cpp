/*
 * Routes the static settings calls to one process-wide database handle. Open drops the current
 * handle first and installs a new one only after the file passes its checks, moving a corrupt file
 * aside and trying once more. While no handle is set, the next read or write creates an in-memory
 * database through Db(). Writes are traced only after the database reports success.
 */
#include "engine/storage/Prefs.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/PrefsDatabase.h"

namespace engine {
namespace {

using storage::OpenStatus;
using storage::PrefsDatabase;

// The store in use: the opened file, or (before Open, after Close, or when no file could
// be opened) an in-memory database made on first use. Game code calls Prefs from the main
// thread only.
struct PrefsState {
    std::unique_ptr<PrefsDatabase> db;
    std::filesystem::path file;  // empty while the in-memory store is in use
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

PrefsDatabase* Db() {
    PrefsState& s = State();
    // OpenMemory can return null, so callers test the result, and the next call tries again.
    if (!s.db) s.db = PrefsDatabase::OpenMemory();
    return s.db.get();
}

template <class Value>
void TraceWrite(std::string_view key, const Value& value) {
    if (Trace::Wants("prefs")) Trace::Emit("prefs", {{"key", key}, {"value", value}});
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& file) {
    // Closing first means each failure return below leaves no handle, so the next access starts an
    // empty in-memory store; values held in an earlier one are not carried over.
    Close();
    storage::OpenOutcome outcome = PrefsDatabase::OpenFile(file);
    if (outcome.status == OpenStatus::Corrupt) {
        storage::MoveAsideResult moved = storage::MoveAside(file);
        if (!moved.moved) {
            Log::Errorf("Prefs: \"{}\" is corrupt ({}) and could not be moved aside ({}); using an in-memory store",
                        file.string(), outcome.reason, moved.error);
            return false;
        }
        Log::Errorf("Prefs: \"{}\" is corrupt ({}); moved it to \"{}\" and started a new one", file.string(),
                    outcome.reason, moved.movedTo.string());
        outcome = PrefsDatabase::OpenFile(file);
        if (outcome.status == OpenStatus::Corrupt) {
            Log::Errorf("Prefs: the new \"{}\" cannot be used either ({}); using an in-memory store", file.string(),
                        outcome.reason);
        }
    }
    // A second Corrupt outcome also ends here, already logged above.
    if (outcome.status != OpenStatus::Ok) return false;  // Failed was logged by OpenFile
    PrefsState& s = State();
    s.db = std::move(outcome.db);
    s.file = file;
    return true;
}

void Prefs::Close() {
    PrefsState& s = State();
    s.db.reset();  // the last connection checkpoints the WAL into the file
    s.file.clear();
}

std::filesystem::path Prefs::FilePath() { return State().file; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    PrefsDatabase* db = Db();
    if (!db) return defaultValue;
    // Covers a missing key, a failed lookup and a stored text: after SetString("a", "12"),
    // GetInt("a", 5) gives 5.
    return db->GetInt(key).value_or(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    PrefsDatabase* db = Db();
    if (db && db->SetInt(key, value)) TraceWrite(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsDatabase* db = Db();
    if (!db) return std::string(defaultValue);
    std::optional<std::string> value = db->GetString(key);
    // A stored empty text counts as a value and is returned instead of the default.
    return value ? std::move(*value) : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    PrefsDatabase* db = Db();
    if (db && db->SetString(key, value)) TraceWrite(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    PrefsDatabase* db = Db();
    // True for either kind of value, so a key can exist while GetInt still returns its default.
    return db && db->Has(key);
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsDatabase* db = Db();
    if (db && db->Delete(key)) TraceWrite(key, nullptr);
}

void Prefs::DeleteAll() {
    PrefsDatabase* db = Db();
    // DeleteAll must stay ahead of the Wants test: the && chain would otherwise skip the deletion
    // whenever tracing is off.
    if (db && db->DeleteAll() && Trace::Wants("prefs")) Trace::Emit("prefs", {{"op", "delete_all"}});
}

}  // namespace engine
