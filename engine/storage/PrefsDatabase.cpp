#include "engine/storage/PrefsDatabase.h"

#include <climits>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine::storage {
namespace {

// How long a locked database is retried before a call gives up (milliseconds). Another
// process (a tool, a second copy of the game) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 5000;

// The one table. `value` has no declared type, so SQLite keeps each value as it was
// bound: INTEGER for SetInt, TEXT for SetString (a text "12" stays text).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kBegin = "BEGIN";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// Damage (as opposed to a lock, a full disk or a missing folder): only these send a
// file aside.
bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Resets a statement and drops its bindings when a call leaves, whatever the path.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // Static: the bytes outlive the step, and ResetOnExit clears the binding before return.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// A path as a file: URI wants it (percent-escapes for the characters URIs reserve).
std::string UriPath(const std::filesystem::path& path) {
    std::string out;
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

// Result of one step of a check query.
struct CheckResult {
    int code = SQLITE_OK;
    std::string message;
    std::vector<std::string> rows;  // first column of each row, as text
};

CheckResult Query(sqlite3* db, const char* sql) {
    CheckResult result;
    sqlite3_stmt* raw = nullptr;
    result.code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (result.code != SQLITE_OK) {
        result.message = sqlite3_errmsg(db);
        return result;
    }
    for (;;) {
        int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement.get(), 0);
            std::string row = text ? reinterpret_cast<const char*>(text) : "";
            // Shape rows are "name|pk"; other queries read column 0 only.
            if (sqlite3_column_count(statement.get()) > 1) {
                const unsigned char* second = sqlite3_column_text(statement.get(), 1);
                row += '|';
                row += second ? reinterpret_cast<const char*>(second) : "";
            }
            result.rows.push_back(std::move(row));
            continue;
        }
        if (rc != SQLITE_DONE) {
            result.code = rc;
            result.message = sqlite3_errmsg(db);
        }
        return result;
    }
}

// Integrity and shape of an opened file; Ok leaves `reason` empty.
OpenStatus CheckFile(sqlite3* db, std::string& reason) {
    auto fail = [&](const CheckResult& r) {
        reason = r.message;
        return IsCorruption(r.code) ? OpenStatus::Corrupt : OpenStatus::Failed;
    };

    CheckResult integrity = Query(db, "PRAGMA integrity_check");
    if (integrity.code != SQLITE_OK) return fail(integrity);
    if (integrity.rows.size() != 1 || integrity.rows[0] != "ok") {
        reason = integrity.rows.empty() ? std::string("integrity check returned nothing") : integrity.rows[0];
        if (integrity.rows.size() > 1) reason += fmt::format(" (and {} more problems)", integrity.rows.size() - 1);
        return OpenStatus::Corrupt;
    }

    CheckResult type = Query(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'");
    if (type.code != SQLITE_OK) return fail(type);
    if (type.rows.empty()) return OpenStatus::Ok;  // a new or empty file: the table is created next
    if (type.rows[0] != "table") {
        reason = fmt::format("\"prefs\" is a {}, not a table", type.rows[0]);
        return OpenStatus::Corrupt;
    }
    CheckResult columns = Query(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (columns.code != SQLITE_OK) return fail(columns);
    if (columns.rows != std::vector<std::string>{"key|1", "value|0"}) {
        reason = "table \"prefs\" does not have the columns (key primary key, value)";
        return OpenStatus::Corrupt;
    }
    return OpenStatus::Ok;
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefsDatabase::PrefsDatabase(Token, SqlitePtr db, std::string label) : db_(std::move(db)), label_(std::move(label)) {}

PrefsDatabase::~PrefsDatabase() = default;

OpenOutcome PrefsDatabase::OpenFile(const std::filesystem::path& file) { return OpenWith(file, false); }

OpenOutcome PrefsDatabase::OpenFileReadOnly(const std::filesystem::path& file) {
    OpenOutcome outcome = OpenWith(file, true);
    // Without its journal files (a folder nobody may write to), WAL needs the immutable
    // mode, which is right here: nothing can change the file while it cannot be written.
    if (outcome.status == OpenStatus::Failed) outcome = OpenWith(file, true, true);
    return outcome;
}

OpenOutcome PrefsDatabase::OpenWith(const std::filesystem::path& file, bool readOnly, bool immutable) {
    OpenOutcome outcome;
    const std::string label = file.string();
    auto failed = [&](std::string reason) {
        if (!readOnly) Log::Errorf("Prefs: cannot open \"{}\": {}", label, reason);
        outcome.status = OpenStatus::Failed;
        outcome.reason = std::move(reason);
        return std::move(outcome);
    };

    if (file.empty()) return failed("no file name given");
    std::error_code ec;
    if (!readOnly && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    sqlite3* raw = nullptr;
    int rc = SQLITE_OK;
    if (readOnly) {
        std::string uri = "file:" + UriPath(std::filesystem::absolute(file, ec)) + (immutable ? "?immutable=1" : "?mode=ro");
        rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(label.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    SqlitePtr db(raw);
    if (rc != SQLITE_OK) return failed(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint: that would write
    // the journal into a damaged file and delete the journal, and both belong to what is
    // kept when the file is moved aside.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string reason;
    OpenStatus status = CheckFile(db.get(), reason);
    if (status == OpenStatus::Corrupt) {
        outcome.status = status;
        outcome.reason = std::move(reason);
        return outcome;  // db closes here, before the caller renames the file
    }
    if (status == OpenStatus::Failed) return failed(std::move(reason));
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    if (readOnly) {
        auto prefs = std::make_unique<PrefsDatabase>(Token{}, std::move(db), label);
        int code = SQLITE_OK;
        if (!prefs->Prepare(reason, code)) return failed(std::move(reason));
        outcome.status = OpenStatus::Ok;
        outcome.db = std::move(prefs);
        return outcome;
    }

    // WAL with a full sync at every commit: a Set that returned survives a killed process
    // and, as far as the disk keeps its promises, a power cut.
    CheckResult journal = Query(db.get(), "PRAGMA journal_mode = WAL");
    if (journal.code != SQLITE_OK) {
        if (IsCorruption(journal.code)) {
            outcome.status = OpenStatus::Corrupt;
            outcome.reason = journal.message;
            return outcome;
        }
        return failed(journal.message);
    }
    if (journal.rows.empty() || journal.rows[0] != "wal") {
        Log::Warnf("Prefs: \"{}\" could not switch to the WAL journal (mode {})", label,
                   journal.rows.empty() ? std::string("unknown") : journal.rows[0]);
    }
    char* message = nullptr;
    for (const char* sql : {"PRAGMA synchronous = FULL", kCreateTable}) {
        rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string text = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            if (IsCorruption(rc)) {
                outcome.status = OpenStatus::Corrupt;
                outcome.reason = std::move(text);
                return outcome;
            }
            return failed(std::move(text));
        }
    }

    auto prefs = std::make_unique<PrefsDatabase>(Token{}, std::move(db), label);
    int code = SQLITE_OK;
    if (!prefs->Prepare(reason, code)) {
        prefs.reset();
        if (IsCorruption(code)) {
            outcome.status = OpenStatus::Corrupt;
            outcome.reason = std::move(reason);
            return outcome;
        }
        return failed(std::move(reason));
    }
    outcome.status = OpenStatus::Ok;
    outcome.db = std::move(prefs);
    return outcome;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::OpenMemory() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqlitePtr db(raw);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Errorf("Prefs: cannot open the in-memory store: {}", sqlite3_errstr(rc));
        return nullptr;
    }
    auto prefs = std::make_unique<PrefsDatabase>(Token{}, std::move(db), ":memory:");
    std::string reason;
    int code = SQLITE_OK;
    if (!prefs->Prepare(reason, code)) {
        Log::Errorf("Prefs: cannot prepare the in-memory store: {}", reason);
        return nullptr;
    }
    return prefs;
}

bool PrefsDatabase::Prepare(std::string& reason, int& code) {
    struct Entry {
        StatementPtr& target;
        const char* sql;
    };
    for (Entry e : {Entry{select_, kSelect}, Entry{upsert_, kUpsert}, Entry{delete_, kDelete},
                    Entry{deleteAll_, kDeleteAll}, Entry{begin_, kBegin}, Entry{commit_, kCommit},
                    Entry{rollback_, kRollback}}) {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v3(db_.get(), e.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        e.target.reset(raw);
        if (code != SQLITE_OK) {
            reason = sqlite3_errmsg(db_.get());
            return false;
        }
    }
    return true;
}

void PrefsDatabase::LogFailure(std::string_view what, std::string_view key) {
    Log::Errorf("Prefs: {} \"{}\" in \"{}\" failed: {}", what, key, label_, sqlite3_errmsg(db_.get()));
}

template <class RowReader>
auto PrefsDatabase::WithRow(std::string_view key, RowReader read) {
    sqlite3_stmt* s = select_.get();
    ResetOnExit reset{s};
    if (BindText(s, 1, key) != SQLITE_OK) {
        LogFailure("reading", key);
        return read(nullptr);
    }
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return read(s);
    if (rc != SQLITE_DONE) LogFailure("reading", key);
    return read(nullptr);
}

StoredValue PrefsDatabase::Read(std::string_view key) {
    return WithRow(key, [](sqlite3_stmt* row) {
        StoredValue value;
        if (!row) return value;
        switch (sqlite3_column_type(row, 0)) {
            case SQLITE_INTEGER:
                value.kind = StoredValue::Kind::Integer;
                value.integer = sqlite3_column_int64(row, 0);
                break;
            case SQLITE_FLOAT:
                value.kind = StoredValue::Kind::Real;
                value.real = sqlite3_column_double(row, 0);
                break;
            case SQLITE_TEXT: {
                value.kind = StoredValue::Kind::Text;
                const unsigned char* text = sqlite3_column_text(row, 0);
                const int bytes = sqlite3_column_bytes(row, 0);
                if (text) value.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
                break;
            }
            case SQLITE_BLOB:
                value.kind = StoredValue::Kind::Blob;
                value.text = std::to_string(sqlite3_column_bytes(row, 0));
                break;
            default: value.kind = StoredValue::Kind::Null; break;
        }
        return value;
    });
}

bool PrefsDatabase::ReadOnly() { return sqlite3_db_readonly(db_.get(), "main") == 1; }

void PrefsDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_.get(), milliseconds); }

bool PrefsDatabase::Has(std::string_view key) {
    return WithRow(key, [](sqlite3_stmt* row) { return row != nullptr; });
}

bool PrefsDatabase::RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        LogFailure(what, key);
        return false;
    }
    return true;
}

bool PrefsDatabase::SetInt(std::string_view key, int value) {
    sqlite3_stmt* s = upsert_.get();
    ResetOnExit reset{s};
    if (BindText(s, 1, key) != SQLITE_OK || sqlite3_bind_int64(s, 2, value) != SQLITE_OK) {
        LogFailure("writing", key);
        return false;
    }
    return RunWrite(s, "writing", key);
}

bool PrefsDatabase::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = upsert_.get();
    ResetOnExit reset{s};
    if (BindText(s, 1, key) != SQLITE_OK || BindText(s, 2, value) != SQLITE_OK) {
        LogFailure("writing", key);
        return false;
    }
    return RunWrite(s, "writing", key);
}

bool PrefsDatabase::Delete(std::string_view key) {
    sqlite3_stmt* s = delete_.get();
    ResetOnExit reset{s};
    if (BindText(s, 1, key) != SQLITE_OK) {
        LogFailure("deleting", key);
        return false;
    }
    return RunWrite(s, "deleting", key);
}

bool PrefsDatabase::DeleteAll() {
    sqlite3_stmt* s = deleteAll_.get();
    ResetOnExit reset{s};
    return RunWrite(s, "deleting", "*");
}

bool PrefsDatabase::Begin() {
    sqlite3_stmt* s = begin_.get();
    ResetOnExit reset{s};
    return RunWrite(s, "starting a transaction for", "*");
}

bool PrefsDatabase::Commit() {
    {
        sqlite3_stmt* s = commit_.get();
        ResetOnExit reset{s};
        if (RunWrite(s, "committing the transaction of", "*")) return true;
    }
    // A commit that failed may leave the transaction open (SQLITE_BUSY does): end it, so
    // that the next write is not swallowed by a transaction nobody commits.
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite3_stmt* s = rollback_.get();
        ResetOnExit reset{s};
        sqlite3_step(s);
    }
    return false;
}

}  // namespace engine::storage
