#pragma once
// One preferences file: typed key-value pairs kept in SQLite, every change committed on its own.
//
// Not thread-safe by design: a store is used from the main thread only (other threads post their
// work to it through MainThread::Post).
#include <map>
#include <memory>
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

    // Never fails. A file that cannot be read as a store is logged, moved aside as
    // path + ".corrupt-<n>" and replaced by a fresh one; when not even that works the store lives
    // in memory only, with an error logged.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key has one type; asking for it as another type gives the default.
    int GetInt(const std::string& key, int def) const;
    float GetFloat(const std::string& key, float def) const;
    std::string GetString(const std::string& key, const std::string& def) const;

    // Each set is committed before it returns. Setting a key as another type replaces both its
    // value and its type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Sets are already safe from a killed process; Flush also puts them on disk, safe from a
    // power cut, and folds the journal back into the main file.
    void Flush();

    // Sorted by key.
    std::vector<Entry> All() const;
    // ":memory:" for a store without a file, including the fallback of a failed Open.
    const std::string& path() const { return path_; }
    bool in_memory() const { return db_ == nullptr; }

private:
    struct Value {
        Entry::Type type = Entry::Int;
        long long i = 0;
        double f = 0;
        std::string s;
    };

    PrefsStore(std::string path, sqlite3* db);
    static sqlite3* OpenDatabase(const std::string& path, std::string& error);
    bool Prepare();
    bool Load(std::string& error);
    void Write(const std::string& key, const Value& value);
    bool Exec(sqlite3_stmt* stmt, const char* what);
    const Value* Find(const std::string& key, Entry::Type type) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Reads are served from here; the file is only read at open.
    std::map<std::string, Value> values_;
};

}  // namespace engine
