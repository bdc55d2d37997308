/*
 * Stands in for an attribution service inside the process: answers come from settings, and calls
 * are written to ServiceRecords instead of being sent anywhere. All calls share one State. Events
 * tracked before Start wait in it and are recorded once Start runs, which also schedules the
 * configured attribution if none is known yet. Delayed answers go through Deliver in two steps:
 * the first works with State and the records on the main thread, the second calls the user's
 * callback with copies.
 */
#include "sdk/attribution/attribution.h"

#include <memory>

#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

ENGINE_REGISTER_COMPONENT(sdk::AttributionClient);

namespace sdk {
namespace {

constexpr const char* kAttribution = "attribution";

// Touched on the main thread only; callbacks get copies.
struct State {
    AttributionSettings settings;
    bool started = false;
    AttributionConfig config;
    // Empty until a scheduled attribution arrives; a further Start keeps it.
    std::optional<AttributionInfo> current;
    // Events tracked before the first Start, in the order they came.
    std::vector<AttributionEvent> held;
    // Each start counts up, so an answer scheduled by an earlier start can tell it is stale.
    int generation = 0;
};
State& S() {
    // Built on first use, so static initialisers can reach it whatever order they run in.
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });
SDK_SETTINGS_SECTION(kAttribution, [](engine::Fields& f) { S().settings.Reflect(f); });

// A key that occurs twice keeps its last value.
RecordJson Table(const AttributionEvent::Pairs& pairs) {
    RecordJson table = RecordJson::object();
    for (auto& [key, value] : pairs) table[key] = value;
    return table;
}

void RecordEvent(const AttributionEvent& e) {
    RecordJson args = {{"token", e.token()}};
    // Currency is written only along with revenue, so an event without revenue shows neither. The
    // two parameter tables are written even when empty, while the IDs are left out when empty.
    if (e.revenue()) {
        args["revenue"] = *e.revenue();
        args["currency"] = e.currency();
    }
    args["callbackParameters"] = Table(e.callbackParameters());
    args["partnerParameters"] = Table(e.partnerParameters());
    if (!e.transactionId().empty()) args["transactionId"] = e.transactionId();
    if (!e.callbackId().empty()) args["callbackId"] = e.callbackId();
    ServiceRecords::Record(kAttribution, "Event", std::move(args));
}

RecordJson InfoJson(const AttributionInfo& info) {
    return {{"trackerToken", info.trackerToken},
            {"trackerName", info.trackerName},
            {"adid", info.adid}};
}

// Makes `info` current on the main thread once `delay` has passed, then calls the configured
// callback on the delay's thread.
void ScheduleAttribution(const AttributionInfo& info, const Delay& delay) {
    // Shared by both steps: the first fills it on the main thread, so the second need not touch
    // State from another thread. If the first step gives up, it stays empty and nothing is called.
    auto callback = std::make_shared<std::function<void(const AttributionInfo&)>>();
    const int generation = S().generation;
    Deliver(
        delay,
        [info, callback, generation] {
            State& s = S();
            // Drops the answer if Start has not run or has run again since scheduling. An answer
            // scheduled at generation 1 is ignored once a second Start has made it 2.
            if (!s.started || s.generation != generation) return;
            s.current = info;
            *callback = s.config.attributionChanged;
            ServiceRecords::Record(kAttribution, "AttributionChanged", InfoJson(info));
        },
        [info, callback] {
            if (*callback) (*callback)(info);
        });
}

}  // namespace

void AttributionInfo::Reflect(engine::Fields& f) {
    f.Field("trackerToken", trackerToken);
    f.Field("trackerName", trackerName);
    f.Field("adid", adid);
}

const char* ToString(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* ToString(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the enumeration.
    return "info";
}

void AttributionSettings::Reflect(engine::Fields& f) {
    f.Field("attribution", attribution);
    f.Field("attributionDelay", attributionDelay);
    f.Field("advertisingId", advertisingId);
    f.Field("advertisingIdValue", advertisingIdValue);
    f.Field("advertisingIdDelay", advertisingIdDelay);
    // Checked only while reading, so writing settings out never reports an error.
    if (f.reading() && advertisingId != "id" && advertisingId != "zeros" &&
        advertisingId != "empty")
        f.FieldError("advertisingId",
                     "expected \"id\", \"zeros\" or \"empty\", got '" + advertisingId + "'");
}

AttributionSettings& Attribution::Settings() {
    return S().settings;
}

void Attribution::Start(const AttributionConfig& config) {
    State& s = S();
    s.started = true;
    s.config = config;
    // Must be raised before the scheduling below, which stores the new number with its answer.
    ++s.generation;
    // The token itself stays out of the records; a flag tells whether one was given.
    ServiceRecords::Record(kAttribution, "Start",
                           {{"appToken", ServiceRecords::Redacted()},
                            {"appTokenSet", !config.appToken.empty()},
                            {"environment", ToString(config.environment)},
                            {"logLevel", ToString(config.logLevel)},
                            {"callbackObjectName", config.callbackObjectName}});
    std::vector<AttributionEvent> held;
    // Empties the shared list before recording, so a later Start cannot record these events again.
    // They follow the Start record in their original order.
    held.swap(s.held);
    for (auto& e : held) RecordEvent(e);
    // With an attribution already known nothing is scheduled, so the new callback is not told of
    // it.
    if (!s.current) ScheduleAttribution(s.settings.attribution, s.settings.attributionDelay);
}

bool Attribution::IsStarted() {
    return S().started;
}

std::optional<AttributionInfo> Attribution::GetAttribution() {
    return S().current;
}

void Attribution::TrackEvent(const AttributionEvent& event) {
    State& s = S();
    if (!s.started) {
        s.held.push_back(event);
        return;
    }
    RecordEvent(event);
}

// Works without Start. The answer is settled when the request is made, so changing the settings
// during the delay does not alter the ID delivered.
void Attribution::GetAdvertisingId(std::function<void(const std::string&)> onAnswer) {
    const AttributionSettings& settings = S().settings;
    ServiceRecords::Record(kAttribution, "AdvertisingIdRequest", RecordJson::object());
    // Stays empty for "empty" and for any value the branches below do not name.
    std::string id;
    if (settings.advertisingId == "id")
        id = settings.advertisingIdValue;
    else if (settings.advertisingId == "zeros")
        id = kZeroAdvertisingId;
    Deliver(
        settings.advertisingIdDelay,
        [id] {
            ServiceRecords::Record(kAttribution, "AdvertisingId", {{"id", id}});
        },
        [id, onAnswer = std::move(onAnswer)] {
            if (onAnswer) onAnswer(id);
        });
}

// Takes effect only if started, and a Start between this call and delivery discards it. Unlike
// Start, it replaces an attribution that is already known.
void Attribution::ChangeAttribution(const AttributionInfo& info, const Delay& delay) {
    ScheduleAttribution(info, delay);
}

}  // namespace sdk
