#include "engine/storage/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/PrefsDatabase.h"

namespace engine {
namespace {

using storage::OpenStatus;
using storage::PrefsDatabase;

// Once open, a locked database is waited for this long per attempt (milliseconds): well
// under a frame, so the game never stalls on another process; what cannot be written then
// waits for the next attempt. Opening waits longer (it happens once, before the game runs).
constexpr int kRunningBusyTimeoutMs = 5;

// A write not yet in the file: made inside a batch, or one the file refused so far.
struct PendingWrite {
    enum class Op { Int, Text, Delete };
    std::string key;
    Op op = Op::Int;
    int number = 0;
    std::string text;
};

// The exclusive lock that keeps a second process off a database in use: a BSD lock on a
// file beside it (never on the database itself, whose POSIX locks belong to SQLite and
// would be dropped by any other descriptor on it being closed).
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { Release(); }

    // False when another process holds it. A lock file that cannot be made (a read-only
    // folder) is no refusal: nobody can write there anyway.
    bool Take(const std::filesystem::path& database) {
        Release();
        std::error_code ec;
        if (std::filesystem::is_directory(database, ec)) return true;  // Open refuses it anyway
        const std::string path = database.string() + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return true;
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        Release();
        return false;
    }
    void Release() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// The store in use: the opened file, or (before Open, after Close, or when no file could
// be opened) an in-memory database made on first use. Game code calls Prefs from the main
// thread only.
struct PrefsState {
    std::unique_ptr<PrefsDatabase> db;
    std::filesystem::path file;  // empty while the in-memory store is in use
    PrefsOpenStatus status = PrefsOpenStatus::Failed;
    FolderLock lock;
    int batchDepth = 0;
    std::vector<PendingWrite> pending;  // in the order first written
    bool failing = false;               // the last attempt to store failed (told once)
    double nextRetry = 0.0;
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

void TraceWrite(const PendingWrite& w) {
    if (!Trace::Wants("prefs")) return;
    switch (w.op) {
        case PendingWrite::Op::Int: Trace::Emit("prefs", {{"key", w.key}, {"value", w.number}}); break;
        case PendingWrite::Op::Text: Trace::Emit("prefs", {{"key", w.key}, {"value", w.text}}); break;
        case PendingWrite::Op::Delete: Trace::Emit("prefs", {{"key", w.key}, {"value", nullptr}}); break;
    }
}

bool Apply(PrefsDatabase& db, const PendingWrite& w) {
    switch (w.op) {
        case PendingWrite::Op::Int: return db.SetInt(w.key, w.number);
        case PendingWrite::Op::Text: return db.SetString(w.key, w.text);
        case PendingWrite::Op::Delete: return db.Delete(w.key);
    }
    return false;
}

// The file and its folder may be written (SQLite needs both for its journal).
bool Writable(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

// The file's disk has no room left for a journal (a few pages).
bool DiskFull(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    return !ec && space.available < 64 * 1024;
}

const PendingWrite* FindPending(std::string_view key) {
    const auto& pending = State().pending;
    auto it = std::find_if(pending.begin(), pending.end(), [key](const PendingWrite& w) { return w.key == key; });
    return it == pending.end() ? nullptr : &*it;
}

// Tells, once per run of failures, that progress waits to be saved.
void NoteFailure(const PrefsDatabase* db) {
    PrefsState& s = State();
    if (!s.failing) {
        Log::Errorf("Prefs: progress cannot be saved to \"{}\" now; {} change(s) are kept and retried",
                    db ? db->Label() : std::string("the store"), s.pending.size());
        if (Trace::Wants("prefs")) Trace::Emit("prefs", {{"op", "not_saved"}, {"waiting", s.pending.size()}});
    }
    s.failing = true;
}

// Stores every waiting write in one transaction. On failure they all stay waiting, and
// the first failure in a row is told (the database logged why).
bool FlushPending() {
    PrefsState& s = State();
    if (s.pending.empty()) return true;
    if (s.status == PrefsOpenStatus::ReadOnly) return false;  // kept for this run only (told at Open)
    PrefsDatabase* db = Db();
    bool ok = db && db->Begin();
    if (ok) {
        for (const PendingWrite& w : s.pending) {
            if (!Apply(*db, w)) {
                ok = false;
                break;
            }
        }
        ok = db->Commit() && ok;  // Commit rolls back a transaction it cannot finish
    }
    if (!ok) {
        NoteFailure(db);
        return false;
    }
    std::vector<PendingWrite> done;
    done.swap(s.pending);
    for (const PendingWrite& w : done) TraceWrite(w);
    if (s.failing) {
        Log::Infof("Prefs: progress is saved again to \"{}\"", db->Label());
        if (Trace::Wants("prefs")) Trace::Emit("prefs", {{"op", "saved"}});
    }
    s.failing = false;
    return true;
}

// One write: straight to the file when nothing waits and no batch is open; otherwise (or
// when the file refuses it) it joins the waiting writes, replacing an earlier one of the key.
void Write(PendingWrite w) {
    PrefsState& s = State();
    const bool direct = s.batchDepth == 0 && s.pending.empty() && s.status != PrefsOpenStatus::ReadOnly;
    if (direct) {
        PrefsDatabase* db = Db();
        if (db && Apply(*db, w)) {
            TraceWrite(w);
            return;
        }
        s.pending.push_back(std::move(w));
        NoteFailure(db);
        return;
    }
    auto it = std::find_if(s.pending.begin(), s.pending.end(), [&](const PendingWrite& p) { return p.key == w.key; });
    if (it != s.pending.end()) {
        *it = std::move(w);
    } else {
        s.pending.push_back(std::move(w));
    }
    if (s.batchDepth == 0 && !s.failing) FlushPending();
}

StoredValue PendingValue(const PendingWrite& w) {
    StoredValue value;
    switch (w.op) {
        case PendingWrite::Op::Int:
            value.kind = StoredValue::Kind::Integer;
            value.integer = w.number;
            break;
        case PendingWrite::Op::Text:
            value.kind = StoredValue::Kind::Text;
            value.text = w.text;
            break;
        case PendingWrite::Op::Delete: break;
    }
    return value;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& file) {
    Close();
    PrefsState& s = State();
    if (!file.empty() && !s.lock.Take(file)) {
        Log::Errorf("Prefs: \"{}\" is in use by another copy of the game", file.string());
        s.status = PrefsOpenStatus::InUse;
        return false;
    }
    storage::OpenOutcome outcome = PrefsDatabase::OpenFile(file);
    if (outcome.status == OpenStatus::Corrupt) {
        storage::MoveAsideResult moved = storage::MoveAside(file);
        if (!moved.moved) {
            Log::Errorf("Prefs: \"{}\" is corrupt ({}) and could not be moved aside ({}); using an in-memory store",
                        file.string(), outcome.reason, moved.error);
            s.lock.Release();
            s.status = PrefsOpenStatus::Failed;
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
    bool readOnly = false;
    if (outcome.status == OpenStatus::Failed && !file.empty() && std::filesystem::is_regular_file(file) &&
        (!Writable(file) || DiskFull(file))) {
        // Failed was logged by OpenFile. A file that cannot be written (a read-only folder,
        // a full disk with no room for the journal) may still be read: the player keeps
        // their profile, only this run's progress is not saved. Other failures (a file
        // another program holds locked) are not read behind that program's back.
        storage::OpenOutcome reading = PrefsDatabase::OpenFileReadOnly(file);
        if (reading.status == OpenStatus::Ok) {
            outcome = std::move(reading);
            readOnly = true;
        }
    }
    if (outcome.status != OpenStatus::Ok) {
        s.lock.Release();
        s.status = PrefsOpenStatus::Failed;
        return false;
    }
    readOnly = readOnly || outcome.db->ReadOnly();
    if (readOnly) {
        Log::Errorf("Prefs: \"{}\" can only be read; progress cannot be saved", file.string());
    }
    outcome.db->SetBusyTimeout(kRunningBusyTimeoutMs);
    s.db = std::move(outcome.db);
    s.file = file;
    s.status = readOnly ? PrefsOpenStatus::ReadOnly : PrefsOpenStatus::Ok;
    return true;
}

PrefsOpenStatus Prefs::OpenStatus() { return State().status; }

void Prefs::Close() {
    PrefsState& s = State();
    s.batchDepth = 0;
    if (!s.pending.empty() && s.db) {
        if (!FlushPending()) {
            Log::Errorf("Prefs: {} change(s) could not be saved to \"{}\" and are lost", s.pending.size(),
                        s.db->Label());
        }
    }
    s.pending.clear();
    s.failing = false;
    s.nextRetry = 0.0;
    s.db.reset();  // the last connection checkpoints the WAL into the file
    s.file.clear();
    s.lock.Release();
    s.status = PrefsOpenStatus::Failed;
}

std::filesystem::path Prefs::FilePath() { return State().file; }

StoredValue Prefs::Read(std::string_view key) {
    if (!State().pending.empty()) {
        if (const PendingWrite* w = FindPending(key)) return PendingValue(*w);
    }
    PrefsDatabase* db = Db();
    return db ? db->Read(key) : StoredValue{};
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const StoredValue value = Read(key);
    if (value.kind != StoredValue::Kind::Integer) return defaultValue;
    if (value.integer < INT_MIN || value.integer > INT_MAX) return defaultValue;  // not written by SetInt
    return static_cast<int>(value.integer);
}

void Prefs::SetInt(std::string_view key, int value) {
    Write(PendingWrite{std::string(key), PendingWrite::Op::Int, value, {}});
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    StoredValue value = Read(key);
    return value.kind == StoredValue::Kind::Text ? std::move(value.text) : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Write(PendingWrite{std::string(key), PendingWrite::Op::Text, 0, std::string(value)});
}

bool Prefs::HasKey(std::string_view key) {
    if (!State().pending.empty()) {
        if (const PendingWrite* w = FindPending(key)) return w->op != PendingWrite::Op::Delete;
    }
    PrefsDatabase* db = Db();
    return db && db->Has(key);
}

void Prefs::DeleteKey(std::string_view key) { Write(PendingWrite{std::string(key), PendingWrite::Op::Delete, 0, {}}); }

void Prefs::DeleteAll() {
    // Everything goes, the waiting writes too.
    PrefsState& s = State();
    s.pending.clear();
    s.failing = false;
    PrefsDatabase* db = Db();
    if (db && db->DeleteAll() && Trace::Wants("prefs")) Trace::Emit("prefs", {{"op", "delete_all"}});
}

bool Prefs::HasUnsavedWrites() { return !State().pending.empty(); }

void Prefs::Update(double now) {
    PrefsState& s = State();
    if (s.pending.empty() || s.batchDepth > 0 || now < s.nextRetry) return;
    s.nextRetry = now + kRetrySeconds;
    FlushPending();
}

void Prefs::BeginBatch() { ++State().batchDepth; }

void Prefs::EndBatch() {
    PrefsState& s = State();
    if (s.batchDepth == 0) return;  // Close ended the batch already
    if (--s.batchDepth == 0) FlushPending();
}

}  // namespace engine
