#pragma once
// Stand-in for the remote-configuration client: a readiness flag, the configuration of the last
// successful fetch kept across runs with its assignment id, a fetch that sends a user-attribute
// and an app-attribute record, a fetch-completed notification and typed readers. Calls and
// answers are recorded to "remote-config.jsonl".
//
// Rules it keeps:
// - Readiness comes once, after the scripted delay counted from the first time the client is
//   used (or never); it stays for the rest of the process.
// - The cache lives in `<data-dir>/remote-config-cache.json`, read at the first use and
//   rewritten after every successful fetch (whole or not at all). Without a data folder (tests)
//   it is kept in memory only. A damaged cache reads as none, with a warning.
// - A fetch POSTs {"userAttributes": {...}, "appAttributes": {...}} as JSON to the endpoint,
//   with a 10 s limit. Only a 2xx reply of exactly {"assignmentId": text, "configs": {key:
//   text, number or bool}} is a Success; anything else (no reply, another code, other JSON,
//   nested or null values, more keys) is Failed and leaves the configuration as it was.
// - Completions come on the main thread on a later frame, never inside Fetch; without an
//   endpoint the fetch fails on the next frame without a request.
// - A typed reader given a value of another type, or a missing key, returns its default: a
//   whole-number reader takes only whole numbers in its range, the float reader any number.
//
// Settings (section "remoteConfig"):
//   "endpoint":       where fetches go; empty keeps the authored one of the bundled client
//                     file (content "services/remote_config.json", kClientFile), itself empty
//                     in a build that has no service
//   "ready":          Delay of readiness ({"frames": 1}; {"never": true} for a client that
//                     never gets ready)
//   "timeoutSeconds": the fetch's connect and total limit (10)
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/reflect.h"
#include "engine/core/event.h"
#include "sdk/core/delivery.h"

namespace sdk {

enum class RemoteConfigStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };
const char* ToString(RemoteConfigStatus status);

// A configuration as the service hands it out: values are texts, numbers or bools.
struct RemoteConfiguration {
    std::string assignmentId;
    nlohmann::json configs = nlohmann::json::object();

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    int GetInt(const std::string& key, int def) const;
    bool GetBool(const std::string& key, bool def) const;
    float GetFloat(const std::string& key, float def) const;
    int64_t GetLong(const std::string& key, int64_t def) const;

    // The reply or cache document in the one accepted form; false (and `problem`) otherwise.
    static bool Read(const nlohmann::json& document, RemoteConfiguration& out,
                     std::string& problem);
    nlohmann::json ToJson() const;
};

struct RemoteConfigResponse {
    RemoteConfigStatus status = RemoteConfigStatus::None;
    std::string error;  // empty on Success
};

struct RemoteConfigSettings {
    std::string endpoint;
    Delay ready = Delay::Frames(1);
    double timeoutSeconds = 10;
    void Reflect(engine::Fields& f);
};

// The bundled client file: where the service is, as the build ships it.
struct RemoteConfigClientFile {
    static constexpr const char* kSettingsName = "RemoteConfigClientFile";
    std::string endpoint;
    void Reflect(engine::Fields& f) { f.Field("endpoint", endpoint); }
};

class RemoteConfig {
public:
    static constexpr const char* kClientFile = "services/remote_config.json";
    static constexpr const char* kCacheFileName = "remote-config-cache.json";

    static RemoteConfigSettings& Settings();

    // Where the cache is kept; empty: memory only. Read again at the next use.
    static void SetDataDirectory(const std::string& dir);
    static std::string CacheFilePath();

    static bool IsInitialized();
    // The configuration of the previous successful fetch (this run's or an earlier run's);
    // an empty assignment id when there never was one.
    static const RemoteConfiguration& CachedConfig();
    // The configuration of this run's last successful fetch, else the cached one.
    static const RemoteConfiguration& AppConfig();

    static void Fetch(const nlohmann::ordered_json& userAttributes,
                      const nlohmann::ordered_json& appAttributes);
    // Fetches sent and not yet completed.
    static int PendingFetches();
    // The endpoint a fetch goes to now.
    static std::string Endpoint();

    static engine::Event<const RemoteConfigResponse&>& FetchCompleted();
};

}  // namespace sdk
