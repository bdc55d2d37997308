#pragma once
// One preferences file: typed key-value pairs kept in SQLite, every change committed on its own
// unless it is made inside a batch.
//
// The player's progress lives here, so the store never gives up an intact file:
// - A file is moved aside (path + ".corrupt-<n>") only when SQLite reports it damaged
//   (SQLITE_CORRUPT, SQLITE_NOTADB, a failed quick_check) or it holds a table that is not ours.
// - Any other failure (disk full, I/O error, a lock held by another process, a file that can't
//   be opened) keeps the file untouched: the store runs in memory, seeded with whatever could be
//   read from the file, logs one line naming the cause, and tries the file again at every later
//   change. Once the file takes writes again everything changed in the meantime is written,
//   except a key whose stored value moved on under us (another writer, or a part of the file
//   that could not be read): there the file's value wins, so progress never goes back.
// - A zero-length file and a stored value that does not match its type are logged.
//
// Not thread-safe by design: a store is used from the main thread only (other threads post their
// work to it through MainThread::Post).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    struct Entry {
        enum Type { Int, Float, String };
        std::string key;
        Type type;
        std::string value;  // as text, for listings
    };

    struct OpenOptions {
        // Only reads: nothing is created, moved aside or written, changes stay in memory.
        bool readOnly = false;
        // The SQLite VFS to go through (tests inject faults with one); empty: the default.
        std::string vfs;
    };

    // Never fails; see the rules above for what happens when the file can't be used.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    static std::unique_ptr<PrefsStore> Open(const std::string& path, const OpenOptions& options);
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key has one type; asking for it as another type gives the default.
    int GetInt(const std::string& key, int def) const;
    float GetFloat(const std::string& key, float def) const;
    std::string GetString(const std::string& key, const std::string& def) const;

    // Each set outside a batch is committed before it returns (or kept for the next attempt when
    // the file can't take it). Setting a key as another type replaces both its value and its type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Sets are already safe from a killed process; Flush also puts them on disk, safe from a
    // power cut, and folds the journal back into the main file (a checkpoint), so a damaged
    // journal can only cost what was set after it.
    void Flush();

    // Between BeginBatch and the matching EndBatch (batches nest), sets and deletes are read
    // back at once but reach the file together in one transaction at the end: a process killed
    // before then keeps none of them. A Flush asked for inside a batch runs once, at its end.
    // A store closed inside a batch writes it.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool in_batch() const { return batchDepth_ > 0; }
    // Tells stores apart, also when one is freed and another takes its address.
    uint64_t serial() const { return serial_; }

    // Sorted by key.
    std::vector<Entry> All() const;
    // ":memory:" for a store that never had a file.
    const std::string& path() const { return path_; }
    // No file connection right now (a memory store, or a file store waiting for its file).
    bool in_memory() const { return db_ == nullptr; }
    // Changes not yet in the file.
    bool has_unsaved_changes() const { return !dirty_.empty() || deleteAllPending_; }

    // Sees each write to the file: every key it changes, with the value as All() lists it (null
    // for a deleted key), before the write; then that it was committed. For tracing, e.g. the
    // app's kill test.
    struct WriteObserver {
        std::function<void(const std::string& key, const Entry* value)> changing;
        std::function<void()> committed;
    };
    void set_write_observer(WriteObserver observer) { observer_ = std::move(observer); }

    // How a stored row reads back; rows that don't decode are dropped with a logged reason.
    // Public for the fuzz target, which feeds it rows of every shape.
    struct Value {
        Entry::Type type = Entry::Int;
        long long i = 0;
        double f = 0;
        std::string s;
        bool operator==(const Value& o) const;
    };
    static bool DecodeRow(sqlite3_stmt* row, std::string& key, Value& value, std::string& problem);
    // A value as All() lists it.
    static std::string Text(const Value& value);

private:
    enum class Failure { None, Damaged, Transient };

    PrefsStore(std::string path, sqlite3* db);
    static sqlite3* Connect(const std::string& path, const OpenOptions& options, int busyMs,
                            Failure& failure, std::string& cause);
    static bool ReadValues(sqlite3* db, const std::string& path,
                           std::map<std::string, Value>& out, std::string& cause, int& rc);
    static std::unique_ptr<PrefsStore> OpenFile(const std::string& path, const OpenOptions& options);
    bool Attach(sqlite3* db, std::string& cause, Failure& failure);
    bool Prepare();
    void Seed();
    bool Reconnect();
    void Changed(const std::string& key);
    void Sync();
    bool WritePending(std::string& cause);
    bool Step(sqlite3_stmt* stmt, std::string& cause);
    const Value* Find(const std::string& key, Entry::Type type) const;

    std::string path_;
    OpenOptions options_;
    bool fileBacked_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Reads are served from here; the file is only read at open.
    std::map<std::string, Value> values_;
    // Keys changed (set or deleted) and not yet written, and whether a DeleteAll comes first.
    std::set<std::string> dirty_;
    bool deleteAllPending_ = false;
    // While waiting for the file: what it held when we read it, the base that changes made in
    // memory stand on. A key whose file value no longer matches its base is not overwritten.
    std::map<std::string, Value> base_;
    bool failing_ = false;
    WriteObserver observer_;
    uint64_t serial_ = 0;
    int batchDepth_ = 0;
    bool flushPending_ = false;
};

}  // namespace engine
