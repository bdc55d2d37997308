/*
 * Passes events and user properties to Firebase once FirebaseManager reports a successful start.
 * Initialize subscribes to the manager's finish or, when the manager has already finished, runs
 * the same handler directly. That handler sets the flag the send methods test, applies held
 * consent and then raises Initialized. Tables go through AddTable on their way out, and integer
 * properties are first turned into a bucket text and then take the text path.
 */
#include "services/analytics/firebase_analytics_handler.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "sdk/firebase/firebase.h"
#include "services/analytics/analytic_buckets.h"

namespace {
engine::Event<> s_initialized;
// Drops the listeners at a static reset, so those of an earlier world are not called in the next.
ENGINE_STATIC_RESET([] { s_initialized.Clear(); });

using Parameters = std::vector<sdk::FirebaseEvents::Parameter>;

// Appends to out, so the caller decides what follows the table. A null entry is logged and still
// leaves a trace: for key "level" the pair {"NotExpectedParameterTypeForKey", "level"} goes out in
// its place.
void AddTable(const AnalyticParameters& table, Parameters& out) {
    for (auto& [key, value] : table) {
        if (value.IsNull()) {
            engine::Log::Error(
                "FirebaseAnalyticsHandler - SendEvent (string label, Dictionary<string, object> "
                "parameters) - Parameter ({}) is NULL!",
                key);
            out.push_back({"NotExpectedParameterTypeForKey", key});
            continue;
        }
        out.push_back({key, value.ToString()});
    }
}
}  // namespace

engine::Event<>& FirebaseAnalyticsHandler::Initialized() { return s_initialized; }

void FirebaseAnalyticsHandler::Initialize() {
    // Subscribes once however often Initialize is called, and before the switch, so a finish
    // during FirebaseManager::Initialize is not missed. The callback holds this, so the handler
    // must stay at its address while it can run.
    if (!subscribed_) {
        subscribed_ = true;
        FirebaseManager::AddOnInitializeFinish(
            [this](FirebaseInitializeStatus status) { Handle_InitializeFinish(status); }, this);
    }
    switch (FirebaseManager::InitializeStatus()) {
        case FirebaseInitializeStatus::Initialized:
        case FirebaseInitializeStatus::InitializeError:
            // After a finished start, a repeated Initialize comes here again and raises
            // Initialized once more.
            Handle_InitializeFinish(FirebaseManager::InitializeStatus());
            break;
        case FirebaseInitializeStatus::None:
            FirebaseManager::Initialize();
            break;
        case FirebaseInitializeStatus::Initializing:
            break;
    }
    initCalled_ = true;
}

void FirebaseAnalyticsHandler::Handle_InitializeFinish(FirebaseInitializeStatus status) {
    if (status == FirebaseInitializeStatus::Initialized) {
        _initialized = true;
        // The flag must already be set here, or SetConsentStatus would merely hold the value
        // again.
        if (consentStatus) SetConsentStatus(*consentStatus);
    } else {
        _initialized = false;
    }
    // Raised last, so a listener can send at once and finds the consent applied.
    s_initialized.Raise();
}

void FirebaseAnalyticsHandler::SetConsentStatus(bool consent) {
    if (_initialized) {
        sdk::FirebaseEvents::SetCollection(consent);
        return;
    }
    // The latest decision before the start wins; the optional keeps "refused" apart from "not
    // decided".
    consentStatus = consent;
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& name) {
    if (!_initialized) return;
    sdk::FirebaseEvents::Send(name);
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& label,
                                         const AnalyticParameters* parameters) {
    // Tested before the table, so a missing table is not logged while events are being dropped.
    if (!_initialized) return;
    if (!parameters) {
        engine::Log::Error(
            "FirebaseAnalyticsHandler - SendEvent (string label, Dictionary<string, object> "
            "parameters) - parameters can not be null if you use this method. If parameters will "
            "be null, then please use FirebaseAnalyticsHandler.SendEvent(string eventName).");
        return;
    }
    Parameters out;
    AddTable(*parameters, out);
    sdk::FirebaseEvents::Send(label, out);
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& label,
                                         const AnalyticParameters* parameters, float value) {
    if (!_initialized) return;
    Parameters out;
    // Unlike the form above, a null table is accepted and the event carries "Value" alone.
    if (parameters) AddTable(*parameters, out);
    out.push_back({"Value", static_cast<double>(value)});
    sdk::FirebaseEvents::Send(label, out);
}

void FirebaseAnalyticsHandler::SetUserProperty(const std::string& label, const std::string& value) {
    if (!_initialized) return;
    sdk::FirebaseEvents::SetUserProperty(label, value);
}

void FirebaseAnalyticsHandler::SetUserProperties(
    const std::vector<std::pair<std::string, std::string>>& properties) {
    for (auto& [label, value] : properties) SetUserProperty(label, value);
}

void FirebaseAnalyticsHandler::SetCustomDimension(const std::string& label, int value,
                                                  const DimensionTable& dimension) {
    // When Choose gives no bucket nothing is sent, and the property keeps its earlier value.
    if (auto bucket = AnalyticBuckets::Choose(value, dimension)) SetUserProperty(label, *bucket);
}

void FirebaseAnalyticsHandler::SetUserProperty(const std::string& label, int value,
                                               const std::vector<int>& valueList) {
    if (auto bucket = AnalyticBuckets::Choose(value, valueList)) SetUserProperty(label, *bucket);
}
