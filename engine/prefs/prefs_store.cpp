/*
 * Holds typed key-value preferences in memory and writes changes through to a SQLite file in WAL
 * mode. Reads are answered from values_ alone; a change updates values_, marks its key in dirty_
 * and calls Sync, which reconnects if need be and has WritePending store the backlog. Opening runs
 * through Connect, which checks the file, and Attach, which loads it. A damaged file is renamed
 * and replaced by a fresh one, while a locked or full one leaves the store running from memory.
 * For that time base_ keeps what Seed read, so that Reconnect can tell which keys the file changed
 * meanwhile.
 */
#include "engine/prefs/prefs_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kMemoryPath = ":memory:";
// Another process (a prefs listing) may hold the file for a moment at start-up; a retry during
// play must not stall a frame for long.
const int kOpenBusyMs = 1000;
const int kRetryBusyMs = 50;

// A statement whose single result row, if any, is returned as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A failed prepare leaves stmt null, so there is nothing to finalize on this path.
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Copied at once, because SQLite's pointer is good only until the next step.
        out = text ? text : "";
        // Steps on past the first row, so that an error after it is reported too.
        rc = sqlite3_step(stmt);
    }
    // Further rows are not an error; the first one is kept. quick_check gives several rows for a
    // damaged file, and the first is enough to tell that it is not "ok".
    if (rc == SQLITE_ROW) rc = SQLITE_DONE;
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Does not follow links, so a dangling link counts as an existing name. A path whose status can't
// be read counts as absent.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool IsDamage(int rc) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Cause(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    // "not an error" is what SQLite says when the connection has no failure on record; the text
    // for rc tells more then.
    if (!message || !*message || std::strcmp(message, "not an error") == 0)
        message = sqlite3_errstr(rc);
    return message;
}

// "file:" URI of a path, for the open flags that only a URI can carry.
std::string FileUri(const std::string& path, const char* query) {
    // The three escaped characters have a meaning of their own in a URI. "a#1.db" with
    // "immutable=1" becomes "file:a%231.db?immutable=1"; unescaped, the name would end at the "#".
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

// Moves a damaged store out of the way, with its journal files, so that nothing of it is
// replayed into the fresh one and the player's data is still there to look at.
bool MoveAside(const std::string& path, std::string& aside) {
    for (int n = 1; n < 10000; ++n) {
        aside = fmt::format("{}.corrupt-{}", path, n);
        if (!Exists(aside)) break;
    }
    std::error_code ec;
    // The main file goes first: if it can't be moved, its journal files stay with it and the pair
    // is still whole.
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Prefs: cannot move {} aside: {}", path, ec.message());
        return false;
    }
    // The suffix is put behind the new name, so the moved file and its journal still belong
    // together for SQLite. One that can't be renamed is removed, since left in place it would sit
    // beside the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) fs::remove(path + suffix, ec);
    }
    return true;
}

const char* ColumnKind(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "nothing (NULL)";
    }
}

}  // namespace

// Reconnect uses this to see whether the file's value is still the base value. Two NaNs count as
// equal, or an untouched NaN would look like a change made by someone else.
bool PrefsStore::Value::operator==(const Value& o) const {
    if (type != o.type) return false;
    switch (type) {
        case Entry::Int: return i == o.i;
        case Entry::Float: return (std::isnan(f) && std::isnan(o.f)) || f == o.f;
        case Entry::String: return s == o.s;
    }
    return false;
}

PrefsStore::PrefsStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {
    static uint64_t s_next = 0;
    // Serials count up from 1 and are not handed out twice in a process, so a PlayerPrefs::Batch
    // can tell that its store was replaced even if the new one lies at the same address.
    serial_ = ++s_next;
}

PrefsStore::~PrefsStore() {
    if (batchDepth_ > 0) {
        // With three nested batches open, the depth goes from 3 to 1 and the single EndBatch
        // brings it to 0 and commits. This must come before the statements are finalized, because
        // the commit uses them.
        batchDepth_ = 1;
        EndBatch();
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    // The last connection to close folds the journal back into the file.
    if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(kMemoryPath, nullptr));
}

// Returns an open connection that passed its checks and that the caller then owns, or null with
// `failure` and `cause` filled in. The kind of failure decides what happens to the file: Damaged
// lets the caller move it aside, Transient leaves it where it is.
sqlite3* PrefsStore::Connect(const std::string& path, const OpenOptions& options, int busyMs,
                             Failure& failure, std::string& cause) {
    failure = Failure::None;
    // NOMUTEX drops SQLite's own locking of the connection, which rests on the store being used
    // from one thread.
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY
                                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
    // SQLite can hand out a connection even when opening fails, so it is closed here in either
    // case. The reason is passed in as finished text because the message belongs to the connection
    // being closed.
    auto fail = [&](int code, std::string why) -> sqlite3* {
        failure = IsDamage(code) ? Failure::Damaged : Failure::Transient;
        cause = std::move(why);
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(rc, Cause(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);

    std::string text;
    if (!options.readOnly) {
        // Durability: a commit in WAL mode has handed its frames to the kernel with write() before
        // it returns, so a process killed right after a set loses nothing. synchronous=NORMAL
        // leaves out the fsync per commit that FULL adds (its cost is the disk's: a fraction of a
        // millisecond on a fast disk, many on busy flash), keeping a set far under 2 ms. The price
        // is that a power cut may drop the sets since the last checkpoint, never corrupt the file;
        // Flush() syncs for that.
        if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK ||
            (rc = QueryText(db, "PRAGMA synchronous=NORMAL", text)) != SQLITE_OK)
            return fail(rc, Cause(db, rc));
    }
    if ((rc = QueryText(db, "PRAGMA quick_check", text)) != SQLITE_OK)
        return fail(rc, Cause(db, rc));
    if (text != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + text);
    if (!options.readOnly) {
        // The value column has no declared type, so SQLite stores what is bound without converting
        // it: the string "5" stays text. DecodeRow depends on that when it compares the stored
        // kind with the type column.
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS prefs ("
                          " key TEXT PRIMARY KEY NOT NULL,"
                          " type INTEGER NOT NULL,"
                          " value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, Cause(db, rc));
    }
    return db;
}

// Turns a row into a value only if its type column and its stored kind agree. On false, `problem`
// holds the text to log and `v` must not be used.
bool PrefsStore::DecodeRow(sqlite3_stmt* row, std::string& key, Value& v, std::string& problem) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The length comes from SQLite and not from a terminating zero, so a key with a zero byte
    // inside is kept whole.
    key.assign(k ? k : "", k ? static_cast<size_t>(sqlite3_column_bytes(row, 0)) : 0);
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        problem = fmt::format("\"{}\" has no type (its type column holds {})", key,
                              ColumnKind(sqlite3_column_type(row, 1)));
        return false;
    }
    // Read as 64 bits on purpose: cut to 32 bits, a type of 4294967296 would become 0 and pass for
    // Entry::Int.
    const long long type = sqlite3_column_int64(row, 1);
    const int stored = sqlite3_column_type(row, 2);
    v = Value{};
    if (type == Entry::Int) {
        v.type = Entry::Int;
        if (stored != SQLITE_INTEGER) {
            problem = fmt::format("\"{}\" is an int but holds {}", key, ColumnKind(stored));
            return false;
        }
        v.i = sqlite3_column_int64(row, 2);
        // This bound is what lets GetInt cast to int without loss.
        if (v.i < INT_MIN || v.i > INT_MAX) {
            problem = fmt::format("\"{}\" holds {}, out of range", key, v.i);
            return false;
        }
    } else if (type == Entry::Float) {
        v.type = Entry::Float;
        // SQLite keeps a NaN as NULL.
        if (stored == SQLITE_NULL) {
            v.f = std::numeric_limits<double>::quiet_NaN();
        } else if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) {
            // Whole numbers are accepted too: a stored 3 reads as 3.0.
            v.f = sqlite3_column_double(row, 2);
        } else {
            problem = fmt::format("\"{}\" is a float but holds {}", key, ColumnKind(stored));
            return false;
        }
    } else if (type == Entry::String) {
        v.type = Entry::String;
        if (stored != SQLITE_TEXT) {
            problem = fmt::format("\"{}\" is a string but holds {}", key, ColumnKind(stored));
            return false;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        if (text) v.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
    } else {
        problem = fmt::format("\"{}\" has unknown type {}", key, type);
        return false;
    }
    return true;
}

// Returns false for a failure of the database, not for a bad row: that one is logged and skipped,
// and stays in the file until its key is set or deleted. After a false return `out` may hold part
// of the rows, so callers must drop it.
bool PrefsStore::ReadValues(sqlite3* db, const std::string& path,
                            std::map<std::string, Value>& out, std::string& cause, int& rc) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        cause = Cause(db, rc);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key, problem;
        Value v;
        if (!DecodeRow(stmt, key, v, problem)) {
            Log::Warning("Prefs: {} in {}; the value is left out", problem, path);
            continue;
        }
        out[std::move(key)] = std::move(v);
    }
    // Taken before the finalize, while the connection still describes this failure.
    if (rc != SQLITE_DONE) cause = Cause(db, rc);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return rc == SQLITE_OK;
}

// Stops at the first statement that fails. Those already prepared stay in their members, and
// Attach finalizes them.
bool PrefsStore::Prepare() {
    return sqlite3_prepare_v2(db_,
                              "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                              " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                              " value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &deleteAll_, nullptr) == SQLITE_OK;
}

// Takes a fresh connection into use: reads what the file holds into `values_`.
bool PrefsStore::Attach(sqlite3* db, std::string& cause, Failure& failure) {
    // Reads into a local map, so values_ is untouched unless everything below succeeds. The
    // connection is taken over either way: it is kept in db_ or closed here.
    std::map<std::string, Value> read;
    int rc = SQLITE_OK;
    if (!ReadValues(db, path_, read, cause, rc)) {
        // A prefs table without our columns: a file that is not a store of ours.
        failure = IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? Failure::Damaged
                                                               : Failure::Transient;
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    if (!options_.readOnly && !Prepare()) {
        // Must be read before the finalize and close calls below, which could replace it.
        rc = sqlite3_errcode(db_);
        cause = Cause(db_, rc);
        failure = (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? Failure::Damaged
                                                              : Failure::Transient;
        sqlite3_finalize(upsert_);
        sqlite3_finalize(delete_);
        sqlite3_finalize(deleteAll_);
        // Finalizing null is harmless, so setting these to null lets a later attempt or the
        // destructor run over them again.
        upsert_ = delete_ = deleteAll_ = nullptr;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    values_ = std::move(read);
    return true;
}

// While the file can't be opened for writing, read what it holds, so the game starts from the
// player's progress and not from the defaults.
void PrefsStore::Seed() {
    // Fills two copies: values_ goes on changing with the game, while base_ stays as the file was
    // read, for Reconnect to compare with.
    values_.clear();
    base_.clear();
    if (!Exists(path_)) return;
    auto readWith = [this](const std::string& name, int flags) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX,
                                 options_.vfs.empty() ? nullptr : options_.vfs.c_str());
        bool ok = false;
        if (rc == SQLITE_OK) {
            // The open has already waited for a lock, so this attempt waits for the short time
            // only.
            sqlite3_busy_timeout(db, kRetryBusyMs);
            std::string cause;
            ok = ReadValues(db, path_, base_, cause, rc);
        }
        sqlite3_close_v2(db);
        return ok;
    };
    if (readWith(path_, SQLITE_OPEN_READONLY)) {
        values_ = base_;
        return;
    }
    // Without room for the journal's index even reading fails; the main file alone can still be
    // read, without what the journal holds. Its values are a base: where the journal held newer
    // ones, those win when the file opens again.
    if (readWith(FileUri(path_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
        values_ = base_;
        return;
    }
    // Drops what a failed attempt may have read. With an empty base, Reconnect treats a key it
    // finds in the file as changed there and keeps the file's value over ours.
    base_.clear();
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) { return Open(path, {}); }

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, const OpenOptions& options) {
    return OpenFile(path, options);
}

// Returns a store in every case. If the file can't be used, the store works from memory, and
// unless it was opened read-only it tries the file again at later changes.
std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path,
                                                 const OpenOptions& options) {
    std::error_code ec;
    if (!options.readOnly) {
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(path, nullptr));
    // Set before Attach, which looks at options_ to decide whether to prepare the writing
    // statements.
    store->options_ = options;
    // A read-only store is not file-backed, so its setters change memory without marking keys for
    // writing.
    store->fileBacked_ = !options.readOnly;

    // SQLite makes the file empty and writes it at the first commit, so a first start that was
    // killed before saving anything leaves one: worth a word, not an error.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Warning("Prefs: {} is an empty file (0 bytes): it holds no saved values", path);

    Failure failure = Failure::None;
    std::string cause;
    if (sqlite3* db = Connect(path, options, kOpenBusyMs, failure, cause))
        if (store->Attach(db, cause, failure)) return store;

    // Only damage gets a file renamed. After a lock or a full disk the player's data is still
    // good, and moving it would lose the progress.
    if (failure == Failure::Damaged && !options.readOnly && Exists(path)) {
        std::string aside;
        if (MoveAside(path, aside)) {
            Log::Error("Prefs: {} is damaged ({}); moved aside to {}, starting a fresh store", path,
                       cause, aside);
            if (sqlite3* db = Connect(path, options, kOpenBusyMs, failure, cause))
                if (store->Attach(db, cause, failure)) return store;
        }
    }
    // A read-only store that could not be loaded is returned empty, with its file left in place.
    if (options.readOnly) {
        Log::Error("Prefs: cannot read {} ({})", path, cause);
        return store;
    }
    store->Seed();
    // Marks the outage as already reported: Sync logs no second error for it, and logs the
    // recovery at the first write that succeeds.
    store->failing_ = true;
    Log::Error(
        "Prefs: cannot use {} ({}); the file is kept as it is, {} values read from it, changes "
        "live in memory and are written once the file can be used",
        path, cause, store->values_.size());
    return store;
}

// Tries to open the file again and merges the changes made in memory with what it holds now. On
// false, values_ and dirty_ are as before, so the next change can try again; the caller still has
// to write what is left in dirty_.
bool PrefsStore::Reconnect() {
    OpenOptions options = options_;
    Failure failure = Failure::None;
    std::string cause;
    sqlite3* db = Connect(path_, options, kRetryBusyMs, failure, cause);
    if (!db && failure == Failure::Damaged && Exists(path_)) {
        std::string aside;
        if (MoveAside(path_, aside)) {
            Log::Error("Prefs: {} is damaged ({}); moved aside to {}, starting a fresh store",
                       path_, cause, aside);
            db = Connect(path_, options, kRetryBusyMs, failure, cause);
        }
    }
    if (!db) return false;

    // Set aside because Attach replaces values_ with the file's contents, and put back if it
    // fails.
    std::map<std::string, Value> mine = std::move(values_);
    if (!Attach(db, cause, failure)) {
        values_ = std::move(mine);
        return false;
    }
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    // values_ now holds the file. A change made in memory is written unless the file's value
    // moved on from the base that change stood on.
    std::map<std::string, Value> file = values_;
    // After a DeleteAll nothing in the file counts any more, so there is no comparison with the
    // base. WritePending empties the table first and then needs every value in memory, hence all
    // keys become dirty.
    if (deleteAllPending_) {
        values_ = mine;
        for (const auto& [key, v] : mine) dirty_.insert(key);
    } else {
        int kept = 0;
        for (auto it = dirty_.begin(); it != dirty_.end();) {
            auto f = file.find(*it);
            auto b = base_.find(*it);
            // True if the key is absent from both the file and the base, or present in both with
            // equal values. With a base of 35 and 36 in memory, a file still at 35 takes the 36,
            // while a file at 40 keeps its 40.
            bool same = (f == file.end()) == (b == base_.end()) &&
                        (f == file.end() || f->second == b->second);
            if (!same) {
                ++kept;
                // No longer dirty, so the file's value, already in values_, is neither replaced in
                // memory nor overwritten on disk.
                it = dirty_.erase(it);
                continue;
            }
            auto m = mine.find(*it);
            // A dirty key without a value in memory was deleted during the outage, and the
            // deletion is applied to the file's values too.
            if (m == mine.end())
                values_.erase(*it);
            else
                values_[*it] = m->second;
            ++it;
        }
        if (kept > 0)
            Log::Warning("Prefs: {} key(s) in {} changed while the file was out of reach; the "
                         "file's newer values are kept",
                         kept, path_);
    }
    base_.clear();
    return true;
}

// A key held under another type counts as not found: GetInt on a stored float gives the default,
// although HasKey is true.
const PrefsStore::Value* PrefsStore::Find(const std::string& key, Entry::Type type) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
    const Value* v = Find(key, Entry::Int);
    return v ? static_cast<int>(v->i) : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    const Value* v = Find(key, Entry::Float);
    return v ? static_cast<float>(v->f) : def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    const Value* v = Find(key, Entry::String);
    return v ? v->s : def;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    Value v;
    v.type = Entry::Int;
    v.i = value;
    // Replaces the whole value, so a key that held another type changes its type as well.
    values_[key] = v;
    Changed(key);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = Entry::Float;
    // Widening to double is exact, so GetFloat gives back the same float.
    v.f = value;
    values_[key] = v;
    Changed(key);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = Entry::String;
    v.s = value;
    values_[key] = std::move(v);
    Changed(key);
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PrefsStore::DeleteKey(const std::string& key) {
    // The key is marked even if it has no value here. That also removes a row which was left out
    // on loading because its type did not match.
    values_.erase(key);
    Changed(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    // The pending flag covers the earlier changes. Keys set from here on become dirty again and
    // are written after the table is emptied.
    dirty_.clear();
    deleteAllPending_ = true;
    Sync();
}

void PrefsStore::Changed(const std::string& key) {
    if (!fileBacked_) return;
    dirty_.insert(key);
    Sync();
}

void PrefsStore::Sync() {
    // A batch's changes wait in `dirty_` and go in as one transaction at its end.
    if (batchDepth_ > 0 || !fileBacked_ || !has_unsaved_changes()) return;
    // Still out of reach: the outage was logged when it began.
    if (!db_ && !Reconnect()) return;
    std::string cause;
    if (WritePending(cause)) {
        if (failing_) Log::Info("Prefs: {} takes writes again; every change is saved", path_);
        failing_ = false;
        return;
    }
    // Logs at the start of an outage only; later failures stay silent until a write succeeds and
    // clears failing_.
    if (!failing_)
        Log::Error("Prefs: cannot save to {} ({}); changes live in memory and are written at the "
                   "next change",
                   path_, cause);
    failing_ = true;
}

bool PrefsStore::Step(sqlite3_stmt* stmt, std::string& cause) {
    int rc = sqlite3_step(stmt);
    // Done whatever the result: the statement must be reset before it can be bound again, and its
    // bindings point into dirty_ and values_, which may change after this call.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    cause = Cause(db_, rc);
    return false;
}

// Writes the backlog, or nothing: a failure leaves dirty_ and deleteAllPending_ as they were, so
// the next Sync tries the same changes again with their latest values.
bool PrefsStore::WritePending(std::string& cause) {
    // One change is one autocommit statement; a backlog goes in as one transaction.
    const bool batch = deleteAllPending_ || dirty_.size() > 1;
    if (batch) {
        // IMMEDIATE asks for the write lock at the start, so a lock held elsewhere ends the
        // attempt before the observer is called or a row is touched.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            cause = Cause(db_, rc);
            return false;
        }
    }
    // The observer hears of each dirty key before it is written, with null for a deletion. After a
    // failed write the same key is announced again at the next attempt.
    if (observer_.changing)
        for (const auto& key : dirty_) {
            auto v = values_.find(key);
            if (v == values_.end()) {
                observer_.changing(key, nullptr);
            } else {
                Entry e{key, v->second.type, Text(v->second)};
                observer_.changing(key, &e);
            }
        }
    bool ok = true;
    // Runs before the loop, or it would wipe the keys that were set after the DeleteAll.
    if (deleteAllPending_) ok = Step(deleteAll_, cause);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        auto v = values_.find(key);
        if (v == values_.end()) {
            // SQLITE_STATIC makes SQLite use the key's own bytes without a copy. That holds
            // because dirty_ and values_ do not change before Step has cleared the binding.
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Step(delete_, cause);
            continue;
        }
        const Value& value = v->second;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value.type);
        switch (value.type) {
            case Entry::Int: sqlite3_bind_int64(upsert_, 3, value.i); break;
            case Entry::Float: sqlite3_bind_double(upsert_, 3, value.f); break;
            case Entry::String:
                sqlite3_bind_text(upsert_, 3, value.s.data(), static_cast<int>(value.s.size()),
                                  SQLITE_STATIC);
                break;
        }
        ok = Step(upsert_, cause);
    }
    if (batch) {
        if (ok) {
            int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                cause = Cause(db_, rc);
                ok = false;
            }
        }
        // Also needed after a failed COMMIT, which can leave the transaction open and would make
        // the next BEGIN fail. Its result is ignored, as SQLite may have rolled back by itself
        // already.
        if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok) return false;
    // Cleared only now that the commit has succeeded, and before the observer is told, so it sees
    // a store with nothing pending.
    dirty_.clear();
    deleteAllPending_ = false;
    if (observer_.committed) observer_.committed();
    return true;
}

void PrefsStore::EndBatch() {
    // An EndBatch without a matching begin does nothing, and an inner one only lowers the depth;
    // the outermost one writes.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    Sync();
    if (flushPending_) {
        // The depth is 0 here, so Flush goes ahead. However many flushes were asked for inside the
        // batch, this is one.
        flushPending_ = false;
        Flush();
    }
}

void PrefsStore::Flush() {
    if (batchDepth_ > 0) {
        flushPending_ = true;
        return;
    }
    // A checkpoint moves committed changes only, so pending ones have to be committed first.
    Sync();
    if (!db_ || options_.readOnly) return;
    // TRUNCATE waits for other connections to let go, copies the journal into the file, syncs it
    // and cuts the journal to 0 bytes. If that fails, the commits are still in the journal, which
    // is why it is a warning and not an error.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning("Prefs: checkpoint of {} incomplete: {}", path_, Cause(db_, rc));
}

std::vector<PrefsStore::Entry> PrefsStore::All() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    // The map is ordered, so the entries come out sorted by key.
    for (const auto& [key, v] : values_) out.push_back({key, v.type, Text(v)});
    return out;
}

std::string PrefsStore::Text(const Value& v) {
    switch (v.type) {
        case Entry::Int: return std::to_string(v.i);
        // Narrowed to float first so that the shortest text is printed: 0.1f gives "0.1", while
        // its double would give 0.10000000149011612.
        case Entry::Float: return fmt::format("{}", static_cast<float>(v.f));
        case Entry::String: return v.s;
    }
    return {};
}

}  // namespace engine
