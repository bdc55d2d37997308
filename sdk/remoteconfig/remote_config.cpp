/*
 * Fetches a configuration over HTTP, checks it strictly and serves it from memory, with a copy on
 * disk for later runs. The first use reads that copy and starts the readiness delay. A fetch then
 * goes from the request to OnReply, which on success replaces the fetched and cached
 * configurations, writes the file and announces the result through Complete; a failure goes to
 * Complete alone. The state is shared and has no lock of its own, and a generation number lets
 * callbacks from before a reset be told apart and dropped.
 */
#include "sdk/remoteconfig/remote_config.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/content/settings_asset.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/net/http.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

ENGINE_REGISTER_SETTINGS(sdk::RemoteConfigClientFile);

namespace sdk {
namespace {

constexpr const char* kService = "remote-config";

struct State {
    RemoteConfigSettings settings;
    std::string dataDir;
    bool cacheRead = false;
    RemoteConfiguration cached;
    // Empty until a fetch succeeds in this run; that is how AppConfig tells a fetched
    // configuration from one read off the disk.
    std::optional<RemoteConfiguration> fetched;
    bool readyScheduled = false;
    bool ready = false;
    int pending = 0;
    // Each reset counts up, so a completion of an earlier run's fetch can tell it is stale.
    int generation = 0;
};
State& S() {
    static State s;
    return s;
}
engine::Event<const RemoteConfigResponse&>& Completed() {
    static engine::Event<const RemoteConfigResponse&> e;
    return e;
}
ENGINE_STATIC_RESET([] {
    // The number is carried over the wipe. Were it to restart at 0, a callback from before the
    // reset could match the new run and be taken as its own.
    const int generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
    Completed().Clear();
});
SDK_SETTINGS_SECTION("remoteConfig", [](engine::Fields& f) { S().settings.Reflect(f); });

const nlohmann::json* Value(const nlohmann::json& configs, const std::string& key) {
    auto it = configs.find(key);
    return it == configs.end() ? nullptr : &*it;
}

// Gives the value only if it is a whole number that fits T. As an int, 3000000000 is above
// 2147483647 and gives nullopt; so does 5.0, which JSON holds as a float.
template <typename T>
std::optional<T> Whole(const nlohmann::json* v) {
    if (!v) return std::nullopt;
    // Must be tested before is_number_integer, which is true for unsigned values too: reading a
    // large unsigned value as int64_t could turn it negative and slip past the range check.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(u);
    }
    if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            i > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(i);
    }
    return std::nullopt;
}

void ReadCacheOnce() {
    State& s = S();
    if (s.cacheRead) return;
    // Set before the file is tried, so a missing or damaged cache is not read again, and warned
    // about again, at each use.
    s.cacheRead = true;
    const std::string path = RemoteConfig::CacheFilePath();
    if (path.empty()) return;
    std::error_code ec;
    // No file is the normal state before a first success and gives no warning.
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto document = nlohmann::json::parse(text.str(), nullptr, false);
    std::string problem = document.is_discarded() ? "not JSON" : "";
    RemoteConfiguration read;
    // Read into a local first, so the cached configuration changes only when the whole document is
    // accepted.
    if (problem.empty() && RemoteConfiguration::Read(document, read, problem)) {
        s.cached = std::move(read);
        return;
    }
    engine::Log::Warning("remote config: the cache {} is unreadable ({}); starting without one",
                         path, problem);
}

// Whole or not at all: a killed run leaves the previous cache, never half of a new one.
void WriteCache(const RemoteConfiguration& config) {
    const std::string path = RemoteConfig::CacheFilePath();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(S().dataDir, ec);
    // Written beside the target and then renamed over it, so the old cache stays complete until
    // the new one is.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << config.ToJson().dump();
        // Pushes the text out before the check below, so a failed write shows up there; the
        // block's end then closes the file before the rename.
        out.flush();
        if (!out) {
            engine::Log::Warning("remote config: can't write the cache {}", temp);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec)
        engine::Log::Warning("remote config: can't replace the cache {}: {}", path, ec.message());
}

void ScheduleReadiness() {
    State& s = S();
    if (s.readyScheduled) return;
    s.readyScheduled = true;
    const int generation = s.generation;
    // The callback compares its captured generation with the current one, so a delay begun before
    // a reset can't make the new run ready.
    Deliver(s.settings.ready, [generation] {
        State& st = S();
        if (st.generation != generation || st.ready) return;
        st.ready = true;
        ServiceRecords::Record(kService, "Ready", RecordJson::object());
    });
}

void Use() {
    ReadCacheOnce();
    ScheduleReadiness();
}

// Records the outcome and then tells the listeners. `config` is null for a failure, and then the
// record carries the error in place of the configuration.
void Complete(const RemoteConfigResponse& response, const RemoteConfiguration* config) {
    RecordJson args = {{"status", ToString(response.status)}};
    if (config) {
        args["assignmentId"] = config->assignmentId;
        // Goes through text because the configuration and the records use two different JSON
        // types, the second of which keeps key order.
        args["configs"] = RecordJson::parse(config->configs.dump());
    } else {
        args["error"] = response.error;
    }
    ServiceRecords::Record(kService, "FetchCompleted", std::move(args));
    // Raised last, so anything a listener records in turn comes after this completion.
    Completed().Raise(response);
}

void OnReply(const engine::net::HttpResult& result) {
    // Starts as Failed, and only a document that Read accepts turns it into Success; each earlier
    // way out just fills in the error.
    RemoteConfigResponse response{RemoteConfigStatus::Failed, ""};
    RemoteConfiguration config;
    if (result.status != engine::net::HttpResult::Status::Ok) {
        response.error = result.error.empty() ? "no reply" : result.error;
    } else if (!result.ok()) {
        // The server did reply, but with a code that isn't a success: a 404 reads "HTTP 404".
        response.error = "HTTP " + std::to_string(result.httpCode);
    } else {
        auto document = nlohmann::json::parse(result.body, nullptr, false);
        if (document.is_discarded())
            response.error = "the reply is not JSON";
        else if (RemoteConfiguration::Read(document, config, response.error))
            response.status = RemoteConfigStatus::Success;
    }
    if (response.status != RemoteConfigStatus::Success) {
        Complete(response, nullptr);
        return;
    }
    // All of this comes before Complete, so a listener that asks for AppConfig or CachedConfig
    // already gets the new values.
    State& s = S();
    s.fetched = config;
    s.cached = config;
    WriteCache(config);
    Complete(response, &config);
}

}  // namespace

const char* ToString(RemoteConfigStatus status) {
    switch (status) {
        case RemoteConfigStatus::None:
            return "None";
        case RemoteConfigStatus::Failed:
            return "Failed";
        case RemoteConfigStatus::Success:
            return "Success";
        case RemoteConfigStatus::Pending:
            return "Pending";
    }
    // Reached only by a number that is none of the enumerators.
    return "None";
}

bool RemoteConfiguration::HasKey(const std::string& key) const {
    return Value(configs, key) != nullptr;
}

std::string RemoteConfiguration::GetString(const std::string& key, const std::string& def) const {
    const nlohmann::json* v = Value(configs, key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

// A missing key, a float, a text and a number too large for int all end in the default.
int RemoteConfiguration::GetInt(const std::string& key, int def) const {
    return Whole<int>(Value(configs, key)).value_or(def);
}

bool RemoteConfiguration::GetBool(const std::string& key, bool def) const {
    const nlohmann::json* v = Value(configs, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

// Whole numbers are taken too, so a configured 2 reads as 2.0.
float RemoteConfiguration::GetFloat(const std::string& key, float def) const {
    const nlohmann::json* v = Value(configs, key);
    return v && v->is_number() ? v->get<float>() : def;
}

int64_t RemoteConfiguration::GetLong(const std::string& key, int64_t def) const {
    return Whole<int64_t>(Value(configs, key)).value_or(def);
}

// Makes every check before it touches `out`, so after a refusal the caller's configuration is as
// it was and `problem` names the first thing found wrong.
bool RemoteConfiguration::Read(const nlohmann::json& document, RemoteConfiguration& out,
                               std::string& problem) {
    if (!document.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    // One unknown key refuses the whole document, even if the two expected ones are fine.
    for (auto& [key, value] : document.items()) {
        if (key != "assignmentId" && key != "configs") {
            problem = "unexpected key '" + key + "'";
            return false;
        }
        (void)value;
    }
    auto id = document.find("assignmentId");
    if (id == document.end() || !id->is_string()) {
        problem = "no assignmentId text";
        return false;
    }
    auto configs = document.find("configs");
    if (configs == document.end() || !configs->is_object()) {
        problem = "no configs object";
        return false;
    }
    for (auto& [key, value] : configs->items()) {
        // An empty configs object passes; a null, array or object as a value does not.
        if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
            problem = "config '" + key + "' is not a text, number or bool";
            return false;
        }
        // An infinity or NaN would be dumped as null, and the cache written from it would be
        // refused at the next read.
        if (value.is_number_float() && !std::isfinite(value.get<double>())) {
            problem = "config '" + key + "' is not a finite number";
            return false;
        }
    }
    out.assignmentId = id->get<std::string>();
    out.configs = *configs;
    return true;
}

nlohmann::json RemoteConfiguration::ToJson() const {
    return {{"assignmentId", assignmentId}, {"configs", configs}};
}

void RemoteConfigSettings::Reflect(engine::Fields& f) {
    f.Field("endpoint", endpoint);
    f.Field("ready", ready);
    f.Field("timeoutSeconds", timeoutSeconds);
    // Checked only while reading. Written as a negation so that NaN, which compares false with
    // everything, is refused along with 0 and negative numbers.
    if (f.reading() && !(timeoutSeconds > 0))
        f.FieldError("timeoutSeconds", "expected a number of seconds above 0");
}

RemoteConfigSettings& RemoteConfig::Settings() {
    return S().settings;
}

void RemoteConfig::SetDataDirectory(const std::string& dir) {
    State& s = S();
    s.dataDir = dir;
    // The file is read at the next use and not here. A configuration fetched in this run is kept
    // and still comes first in AppConfig.
    s.cacheRead = false;
    s.cached = RemoteConfiguration{};
}

std::string RemoteConfig::CacheFilePath() {
    const std::string& dir = S().dataDir;
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / kCacheFileName).string();
}

bool RemoteConfig::IsInitialized() {
    // Asking counts as a use: the first question starts the readiness delay if nothing else has.
    Use();
    return S().ready;
}

const RemoteConfiguration& RemoteConfig::CachedConfig() {
    Use();
    return S().cached;
}

const RemoteConfiguration& RemoteConfig::AppConfig() {
    Use();
    const State& s = S();
    // The reference points into the shared state, so a later fetch or reset can change what it
    // shows; copy what has to last.
    return s.fetched ? *s.fetched : s.cached;
}

std::string RemoteConfig::Endpoint() {
    const std::string& scripted = S().settings.endpoint;
    // A scripted endpoint wins over the bundled file, which is then not loaded at all.
    if (!scripted.empty()) return scripted;
    auto file = engine::SettingsAssets::Load<RemoteConfigClientFile>(kClientFile);
    return file ? file->endpoint : std::string();
}

int RemoteConfig::PendingFetches() {
    return S().pending;
}

void RemoteConfig::Fetch(const nlohmann::ordered_json& userAttributes,
                         const nlohmann::ordered_json& appAttributes) {
    Use();
    State& s = S();
    const std::string endpoint = Endpoint();
    // Records only whether an endpoint was set, not its address.
    ServiceRecords::Record(kService, "Fetch",
                           {{"userAttributes", userAttributes},
                            {"appAttributes", appAttributes},
                            {"endpointSet", !endpoint.empty()}});
    ++s.pending;
    const int generation = s.generation;
    // Settles one fetch and tells whether its result still counts. After a reset the pending count
    // is back at 0, so a late reply from before it must neither lower the count to -1 nor reach
    // the new run's listeners.
    auto finish = [generation] {
        if (S().generation != generation) return false;
        --S().pending;
        return true;
    };
    if (endpoint.empty()) {
        // Waits a frame, so a caller that adds its listener right after Fetch still hears the
        // failure.
        Deliver(Delay::Frames(1), [finish] {
            // The count goes down before listeners run, so one that checks PendingFetches no
            // longer sees this fetch.
            if (finish()) Complete({RemoteConfigStatus::Failed, "no endpoint"}, nullptr);
        });
        return;
    }
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.headers = {{"Content-Type", "application/json"}};
    nlohmann::ordered_json body = {{"userAttributes", userAttributes},
                                   {"appAttributes", appAttributes}};
    request.body = body.dump();
    // The same limit applies to connecting and to the whole exchange, so a slow connection uses up
    // the time left for the reply.
    request.connectTimeoutSeconds = s.settings.timeoutSeconds;
    request.totalTimeoutSeconds = s.settings.timeoutSeconds;
    engine::net::Http().Send(std::move(request), [finish](const engine::net::HttpResult& result) {
        if (finish()) OnReply(result);
    });
}

engine::Event<const RemoteConfigResponse&>& RemoteConfig::FetchCompleted() {
    return Completed();
}

}  // namespace sdk
