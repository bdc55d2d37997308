#include "engine/prefs/prefs_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kMemoryPath = ":memory:";

// A statement whose single result row, if any, is returned as text.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
        rc = sqlite3_step(stmt);
    }
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return ok;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves a store that cannot be read out of the way, with its journal files, so that nothing of
// it is replayed into the fresh one and the player's data is still there to look at.
bool MoveAside(const std::string& path, std::string& aside) {
    for (int n = 1; n < 10000; ++n) {
        aside = fmt::format("{}.corrupt-{}", path, n);
        if (!Exists(aside)) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Prefs: cannot move {} aside: {}", path, ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) fs::remove(path + suffix, ec);
    }
    return true;
}

}  // namespace

PrefsStore::PrefsStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

PrefsStore::~PrefsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    // The last connection to close folds the journal back into the file.
    if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(kMemoryPath, nullptr));
}

sqlite3* PrefsStore::OpenDatabase(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Another process (a prefs listing) may hold the file for a moment.
    sqlite3_busy_timeout(db, 1000);

    // Durability: a commit in WAL mode has handed its frames to the kernel with write() before it
    // returns, so a process killed right after a set loses nothing. synchronous=NORMAL leaves out
    // the fsync per commit that FULL adds (its cost is the disk's: a fraction of a millisecond on
    // a fast disk, many on busy flash), keeping a set far under 2 ms. The price is that a power cut
    // may drop the last few sets, never corrupt the file; Flush() syncs for that.
    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", mode, error) ||
        !QueryText(db, "PRAGMA synchronous=NORMAL", mode, error)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::string check;
    if (!QueryText(db, "PRAGMA quick_check", check, error) || check != "ok") {
        if (error.empty()) error = check;
        sqlite3_close_v2(db);
        return nullptr;
    }
    char* message = nullptr;
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS prefs ("
                      " key TEXT PRIMARY KEY NOT NULL,"
                      " type INTEGER NOT NULL,"
                      " value) WITHOUT ROWID",
                      nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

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

bool PrefsStore::Load(std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        int type = sqlite3_column_int(stmt, 1);
        Value v;
        if (type == Entry::Int) {
            v.type = Entry::Int;
            v.i = sqlite3_column_int64(stmt, 2);
            if (v.i < INT_MIN || v.i > INT_MAX) {
                Log::Warning("Prefs: \"{}\" holds {}, out of range; dropped", key, v.i);
                continue;
            }
        } else if (type == Entry::Float) {
            v.type = Entry::Float;
            // SQLite keeps a NaN as NULL.
            v.f = sqlite3_column_type(stmt, 2) == SQLITE_NULL
                      ? std::numeric_limits<double>::quiet_NaN()
                      : sqlite3_column_double(stmt, 2);
        } else if (type == Entry::String) {
            v.type = Entry::String;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            if (text) v.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            Log::Warning("Prefs: \"{}\" has unknown type {}; dropped", key, type);
            continue;
        }
        values_[std::move(key)] = std::move(v);
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    auto attempt = [&path](std::string& error) -> std::unique_ptr<PrefsStore> {
        sqlite3* db = OpenDatabase(path, error);
        if (!db) return nullptr;
        std::unique_ptr<PrefsStore> store(new PrefsStore(path, db));
        if (!store->Prepare()) {
            error = sqlite3_errmsg(db);
            return nullptr;
        }
        if (!store->Load(error)) return nullptr;
        return store;
    };

    std::string error;
    if (auto store = attempt(error)) return store;

    if (Exists(path)) {
        std::string aside;
        if (MoveAside(path, aside)) {
            Log::Error("Prefs: {} is unreadable ({}); moved aside to {}, starting a fresh store",
                       path, error, aside);
            error.clear();
            if (auto store = attempt(error)) return store;
        }
    }
    Log::Error("Prefs: cannot open a store at {} ({}); preferences are kept in memory only", path,
               error);
    return InMemory();
}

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
    Write(key, v);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = Entry::Float;
    v.f = value;
    Write(key, v);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = Entry::String;
    v.s = value;
    Write(key, v);
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PrefsStore::Write(const std::string& key, const Value& value) {
    values_[key] = value;
    if (!db_) return;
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
    Exec(upsert_, key.c_str());
}

bool PrefsStore::Exec(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    // The value stays in memory for this run; only its persistence is lost.
    Log::Error("Prefs: could not save \"{}\" to {}: {}", what, path_, sqlite3_errmsg(db_));
    return false;
}

void PrefsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!db_) return;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Exec(delete_, key.c_str());
}

void PrefsStore::DeleteAll() {
    values_.clear();
    if (!db_) return;
    Exec(deleteAll_, "*");
}

void PrefsStore::Flush() {
    if (!db_) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning("Prefs: flush of {} incomplete: {}", path_, sqlite3_errmsg(db_));
}

std::vector<PrefsStore::Entry> PrefsStore::All() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        std::string text;
        switch (v.type) {
            case Entry::Int: text = std::to_string(v.i); break;
            case Entry::Float: text = fmt::format("{}", static_cast<float>(v.f)); break;
            case Entry::String: text = v.s; break;
        }
        out.push_back({key, v.type, std::move(text)});
    }
    return out;
}

}  // namespace engine
