#pragma once
// Firebase's side of the hub. It starts Firebase through FirebaseManager and counts as started
// only when the dependency check succeeded: after a failed check every call is dropped silently
// for the run. Every parameter value goes out as text; a value event adds "Value" as a double,
// always last. A consent decision that comes before the start is held and applied on success.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "services/analytics/i_analytic_manager.h"
#include "services/boot/firebase_manager.h"

class FirebaseAnalyticsHandler {
public:
    void Initialize();
    bool initialized() const { return _initialized; }
    bool initCalled() const { return initCalled_; }
    void SetConsentStatus(bool consent);

    void SendEvent(const std::string& name);
    // A missing table is an error here; use the plain form.
    void SendEvent(const std::string& label, const AnalyticParameters* parameters);
    void SendEvent(const std::string& label, const AnalyticParameters* parameters, float value);
    void SetUserProperty(const std::string& label, const std::string& value);
    void SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties);
    void SetCustomDimension(const std::string& label, int value, const DimensionTable& dimension);
    void SetUserProperty(const std::string& label, int value, const std::vector<int>& valueList);

    // Raised when the start has finished, whatever its outcome.
    static engine::Event<>& Initialized();

private:
    void Handle_InitializeFinish(FirebaseInitializeStatus status);

    bool _initialized = false;
    bool initCalled_ = false;
    bool subscribed_ = false;
    std::optional<bool> consentStatus;
};
