/*
 * Looks up the player's country through a chain of web requests, with all progress held in one
 * shared state. FetchCountry takes a copy of the service list and asks the first; a routine waits
 * for each reply, which either ends the lookup or moves the index on to the next service. An ad
 * impression can end the lookup from outside that chain, at any point, even after the last service
 * has failed. Both ways meet in Succeed, which stores the country before telling the listeners.
 */
#include "services/location/ip_location.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "engine/content/settings_asset.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/net/http.h"
#include "engine/routine/routine.h"
#include "sdk/core/service_settings.h"
#include "sdk/mediation/mediation.h"
#include "services/analytics/bc_analytics_utility.h"

ENGINE_REGISTER_SETTINGS(Vantorix::Bramblecast::IPLocation::IPLocationServices);

namespace Vantorix::Bramblecast::IPLocation {

namespace {

// What a running request's reply lands in; the routine waits on it.
struct Pending {
    engine::net::RequestId id = 0;
    // Set after the result is stored, as the waiting routine reads the result once this is true.
    bool done = false;
    engine::net::HttpResult result;
};

struct State {
    IPLocationData data;
    engine::Event<const IPLocationData&> locationObtained;
    IPLocationSettings settings;
    // Stays set when the lookup ends, failed or not, so only a static reset allows another one.
    bool fetchStarted = false;
    engine::Ref<engine::Behaviour> host;
    // The list as it stood when the lookup began; hosts changed in the settings later do not reach
    // it.
    std::vector<IPLocationService> services;
    std::size_t serviceIndex = 0;
    // The running request: its routine and its HTTP request.
    engine::RoutineHandle running;
    std::shared_ptr<Pending> pending;
    // Set only while the first impression is still awaited.
    engine::EventToken impressionToken;
};

// Built on first use, so static initialisers in other files can reach it whatever order they run
// in.
State& S() {
    static State s;
    return s;
}

void UnsubscribeImpressions() {
    auto& s = S();
    if (!s.impressionToken) return;
    // The events may already be gone, in which case there is nothing to remove from; the token is
    // cleared either way.
    if (sdk::MediationCallbacks* events = sdk::Mediation::LiveEvents())
        events->OnImpressionTrackedEvent.Remove(s.impressionToken);
    s.impressionToken = {};
}

ENGINE_STATIC_RESET([] {
    // Comes first because it needs the token, and it clears the token too, which is why that field
    // is absent from the resets below.
    UnsubscribeImpressions();
    auto& s = S();
    s.data = {};
    s.locationObtained.Clear();
    s.settings = {};
    s.fetchStarted = false;
    s.host = {};
    s.services.clear();
    s.serviceIndex = 0;
    s.running = {};
    s.pending.reset();
});

SDK_SETTINGS_SECTION("ipLocation", [](engine::Fields& f) { S().settings.Reflect(f); });

// Declared ahead because FailOver and Ask call each other.
void Ask(std::size_t index);

// Forgets the request without stopping its routine. Code that runs inside that routine uses this
// one, since the routine is about to end by itself.
void ClearRunningRequest() {
    auto& s = S();
    s.running = {};
    s.pending.reset();
}

void StopRunningRequest() {
    auto& s = S();
    // Once the reply is in there is nothing left to cancel; stopping the routine is then what
    // keeps the reply from being read.
    if (s.pending && !s.pending->done) engine::net::Http().Cancel(s.pending->id);
    s.running.Stop();
    ClearRunningRequest();
}

void Succeed(const std::string& country) {
    auto& s = S();
    StopRunningRequest();
    // Stored before the event is raised, so a handler that calls Data() sees the new country, and
    // one that calls IsRequesting() sees no request.
    s.data = {StatusType::Obtained, country};
    s.locationObtained.Raise(s.data);
}

void FailOver() {
    auto& s = S();
    ClearRunningRequest();
    ++s.serviceIndex;
    // With seven services, the failure of index 6 moves the index to 7 and ends the lookup as
    // Failed.
    if (s.serviceIndex >= s.services.size()) {
        s.data = {StatusType::Failed, "-"};
        return;
    }
    Ask(s.serviceIndex);
}

// The reply's country text, before it is checked; nothing when the reply has no such field.
std::optional<std::string> CountryText(const IPLocationService& service, const std::string& body) {
    if (service.field.empty()) return body;
    // Parsing with exceptions off turns malformed text into a discarded value, which is not an
    // object and so is caught by the next check.
    engine::Json reply = engine::Json::parse(body, nullptr, false);
    if (!reply.is_object()) return std::nullopt;
    auto it = reply.find(service.field);
    if (it == reply.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // Other kinds of value become their JSON text and are left to ReadCountry to refuse: the
    // number 90 becomes "90", which has the right length but no letters.
    return it->dump();
}

void OnReply(const IPLocationService& service, const engine::net::HttpResult& result) {
    // Only transport and HTTP failures are logged; a good reply without a country moves on
    // silently.
    if (!result.ok()) {
        const std::string error =
            result.error.empty() ? fmt::format("HTTP {}", result.httpCode) : result.error;
        engine::Log::Error("IPLocation -> {}{}: {}", service.host, service.path, error);
        FailOver();
        return;
    }
    auto text = CountryText(service, result.body);
    auto country = text ? IPLocation::ReadCountry(*text) : std::nullopt;
    if (!country) {
        FailOver();
        return;
    }
    // This runs inside the request's own routine. Forgetting the handle first leaves Succeed
    // nothing to stop; otherwise it would stop the routine it is running in.
    ClearRunningRequest();
    Succeed(*country);
}

// Both parameters are taken by value because the coroutine outlives the call to Ask; references to
// its locals would dangle after the first wait.
engine::Routine Request(IPLocationService service, std::shared_ptr<Pending> pending) {
    auto finished = [pending] { return pending->done; };
    co_await engine::WaitUntil(finished);
    OnReply(service, pending->result);
}

void Ask(std::size_t index) {
    auto& s = S();
    const IPLocationService service = s.services[index];
    engine::Behaviour* host = s.host.get();
    // A host component that is gone counts as a failure too, and as it stays gone, the remaining
    // services fail over in turn until the lookup ends as Failed.
    if (service.host.empty() || !host) {
        FailOver();
        return;
    }
    engine::net::HttpRequest request;
    request.url = service.host + service.path;
    request.connectTimeoutSeconds = s.settings.requestTimeLimitSeconds;
    request.totalTimeoutSeconds = s.settings.requestTimeLimitSeconds;
    auto pending = std::make_shared<Pending>();
    // The callback holds the Pending itself and never looks at the shared state, so a reply that
    // arrives after the request was dropped lands in an object no routine reads.
    pending->id = engine::net::Http().Send(std::move(request),
                                           [pending](const engine::net::HttpResult& result) {
                                               pending->result = result;
                                               pending->done = true;
                                           });
    s.pending = pending;
    s.running = engine::StartRoutine(host, Request(service, pending));
}

void OnImpressionTracked(const sdk::ImpressionData& impression) {
    auto& s = S();
    // Unsubscribes before the country is checked, so an impression without a readable one still
    // uses up the only chance.
    UnsubscribeImpressions();
    auto country = IPLocation::ReadCountry(impression.country);
    if (!country) return;
    // The country already obtained is kept. With "TR" stored, an impression from "US" sends the
    // event with both values, and one from "TR" sends nothing.
    if (s.data.Status == StatusType::Obtained) {
        if (s.data.Country != *country)
            BC_AnalyticsUtility::SendEventWithParameters(
                "CountryDiff", {{"ServicesCountry", s.data.Country}, {"MoPubCountry", *country}},
                false, false);
        return;
    }
    // Reached while services are still being asked, whose request is then stopped, and also after
    // all of them failed, which turns Failed into Obtained.
    Succeed(*country);
}

}  // namespace

const char* ToString(StatusType status) {
    switch (status) {
        case StatusType::NotFetched:
            return "NotFetched";
        case StatusType::Obtained:
            return "Obtained";
        case StatusType::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumeration.
    return "NotFetched";
}

void IPLocationService::Reflect(engine::Fields& f) {
    f.Field("host", host);
    f.Field("path", path);
    f.Field("field", field);
}

void IPLocationServices::Reflect(engine::Fields& f) {
    f.Field("_possibleServices", _possibleServices);
}

void IPLocationSettings::Reflect(engine::Fields& f) {
    f.Field("hosts", hosts);
    f.Field("requestTimeLimitSeconds", requestTimeLimitSeconds);
}

void IPLocation::FetchCountry(engine::Behaviour* host) {
    auto& s = S();
    if (s.fetchStarted) return;
    s.fetchStarted = true;
    s.host = host;
    // Subscribed before the first request, so an impression can win at any time during the lookup.
    s.impressionToken = sdk::Mediation::Events().OnImpressionTrackedEvent.Add(
        [](const std::string&, const sdk::ImpressionData& impression) {
            OnImpressionTracked(impression);
        });
    s.services = PossibleServices();
    s.serviceIndex = 0;
    // With no services the status stays NotFetched, not Failed; an impression can still supply the
    // country.
    if (s.services.empty()) return;
    Ask(0);
}

const IPLocationData& IPLocation::Data() {
    return S().data;
}

engine::Event<const IPLocationData&>& IPLocation::LocationObtained() {
    return S().locationObtained;
}

void IPLocation::DoAfterCountyObtained(std::function<void()> action) {
    if (!action) return;
    if (S().data.Status == StatusType::Obtained) {
        action();
        return;
    }
    // The handler has to remove itself, but its token exists only once Add has returned, so both
    // share a slot that is filled afterwards.
    auto token = std::make_shared<engine::EventToken>();
    *token = S().locationObtained.Add([token, action](const IPLocationData&) {
        S().locationObtained.Remove(*token);
        action();
    });
}

// Hosts have to be set before FetchCountry, which copies them; the time limit is read anew for
// each request.
IPLocationSettings& IPLocation::Settings() {
    return S().settings;
}

std::vector<IPLocationService> IPLocation::PossibleServices() {
    std::vector<IPLocationService> services;
    if (auto authored = engine::SettingsAssets::Load<IPLocationServices>(kServicesAsset))
        services = authored->_possibleServices;
    const auto& hosts = S().settings.hosts;
    // Stops at the shorter list: two hosts for seven services replace the first two, and surplus
    // hosts are ignored.
    for (std::size_t i = 0; i < services.size() && i < hosts.size(); ++i)
        if (!hosts[i].empty()) services[i].host = hosts[i];
    return services;
}

bool IPLocation::IsRequesting() {
    return S().running.IsRunning();
}

std::optional<std::string> IPLocation::ReadCountry(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    // For "tr\n" the first kept character is at 0 and the last at 1, so the length is 1 - 0 + 1 =
    // 2.
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    if (text.size() != 2) return std::nullopt;
    std::string country;
    for (char c : text) {
        // Compares ASCII ranges by hand, so the result does not depend on the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        country += c;
    }
    return country;
}

}  // namespace Vantorix::Bramblecast::IPLocation
