/*
 * Sends analytics events to the Facebook SDK once it has started. Initialize starts the SDK, or
 * just activates it if it is already running; InitCallback then activates it and applies the
 * consent. Until the start succeeds, events are dropped with a warning and not queued.
 */
#include "services/analytics/facebook_analytics_handler.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "sdk/facebook/facebook.h"

namespace {
// While no function is set, InitCallback takes consent as given.
std::function<bool()> s_canCollect;
ENGINE_STATIC_RESET([] { s_canCollect = nullptr; });

sdk::RecordJson ToJson(const AnalyticParameters& table) {
    sdk::RecordJson out = sdk::RecordJson::object();
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    for (auto& entry : table) {
        const auto& key = entry.first;
        // Assigns the value in its stored type, not through ToString, so a number is not turned
        // into text first.
        std::visit([&](auto& v) { out[key] = v; }, entry.second.value());
    }
    return out;
}
}  // namespace

std::function<bool()>& FacebookAnalyticsHandler::CanCollectPersonalInformation() {
    return s_canCollect;
}

void FacebookAnalyticsHandler::Initialize() {
    if (sdk::FacebookEvents::IsStarted()) {
        sdk::FacebookEvents::Activate();
        return;
    }
    // The callback captures this, so the handler must still exist when it runs.
    sdk::FacebookEvents::Start([this] { InitCallback(); });
}

void FacebookAnalyticsHandler::InitCallback() {
    if (!sdk::FacebookEvents::IsStarted()) {
        engine::Log::Warning("Failed to Initialize the Facebook SDK");
        return;
    }
    sdk::FacebookEvents::Activate();
    SetConsentStatus(s_canCollect ? s_canCollect() : true);
}

void FacebookAnalyticsHandler::SetConsentStatus(bool consent) {
    // Before the start a consent value is ignored and not remembered; InitCallback asks
    // s_canCollect afresh.
    if (sdk::FacebookEvents::IsStarted()) sdk::FacebookEvents::SetAdvertiserIdCollection(consent);
}

void FacebookAnalyticsHandler::SendEvent(const std::string& name) {
    if (!sdk::FacebookEvents::IsStarted()) {
        engine::Log::Warning("Facebook Analytics not initialized");
        return;
    }
    sdk::FacebookEvents::Send(name, std::nullopt, nullptr);
}

void FacebookAnalyticsHandler::SendEvent(const std::string& label,
                                         const AnalyticParameters* parameters,
                                         std::optional<float> value) {
    if (!sdk::FacebookEvents::IsStarted()) {
        engine::Log::Warning("Facebook Analytics not initialized");
        return;
    }
    // A null table is sent as JSON null, an empty one as an empty object.
    sdk::FacebookEvents::Send(label, value,
                              parameters ? ToJson(*parameters) : sdk::RecordJson(nullptr));
}

// Coming back from a pause also retries a start that has not succeeded.
void FacebookAnalyticsHandler::HandleApplicationPause(bool paused) {
    if (paused) return;
    if (sdk::FacebookEvents::IsStarted())
        sdk::FacebookEvents::Activate();
    else
        sdk::FacebookEvents::Start([this] { InitCallback(); });
}
