#pragma once
// The preferences vocabulary game code uses: static calls on the current store.
//
// Main thread only, like the store under it. Every set is committed when it returns, safe from a
// killed process; Save() also syncs the file to stable storage and folds the journal into it,
// which an opened file store also does each time the application goes to the background.
// Inside a Batch scope the sets are committed together when the scope ends, and the Saves asked
// for in it become one.
#include <cstdint>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace engine {

class PlayerPrefs {
public:
    // Writes what is set during its life in one transaction of the current store (see
    // PrefsStore::BeginBatch). A store opened meanwhile is not part of it.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        uint64_t store_;
    };

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);
    static std::string GetString(const std::string& key, const std::string& def = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // True for a key of any type.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // Replaces the current store (the previous one is closed).
    static void Open(const std::string& path);
    // Tests; also the state after Statics::ResetAll().
    static void UseInMemory();
    // Opens an in-memory store when none is set.
    static PrefsStore& Store();
};

}  // namespace engine
