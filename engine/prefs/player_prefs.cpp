#include "engine/prefs/player_prefs.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/statics.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore> s_store;
EventToken s_pauseToken;

ENGINE_STATIC_RESET([] {
    s_store = PrefsStore::InMemory();
    Application::PauseChanged.Remove(s_pauseToken);
    s_pauseToken = {};
});

}  // namespace

PrefsStore& PlayerPrefs::Store() {
    if (!s_store) s_store = PrefsStore::InMemory();
    return *s_store;
}

void PlayerPrefs::Open(const std::string& path) {
    // Close the old file first: reopening the same path must not see two connections.
    s_store.reset();
    s_store = PrefsStore::Open(path);
    // A phone may end a process in the background without a word: what is in the journal then
    // goes into the main file first.
    Application::PauseChanged.Remove(s_pauseToken);
    s_pauseToken = Application::PauseChanged.Add([](bool paused) {
        if (paused) Save();
    });
}

PlayerPrefs::Batch::Batch() : store_(Store().serial()) { Store().BeginBatch(); }

PlayerPrefs::Batch::~Batch() {
    // The store it began on may have been replaced, and closing it committed the batch.
    if (s_store && s_store->serial() == store_) s_store->EndBatch();
}

void PlayerPrefs::UseInMemory() { s_store = PrefsStore::InMemory(); }

int PlayerPrefs::GetInt(const std::string& key, int def) { return Store().GetInt(key, def); }

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    return Store().GetFloat(key, def);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }

void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

void PlayerPrefs::Save() { Store().Flush(); }

}  // namespace engine
