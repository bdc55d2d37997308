#pragma once
// Facebook's side of the hub: app events with the parameter table unchanged. The client's own
// state decides each call: before it has started, events are refused with a warning, and every
// return from the background retries a start that has not succeeded.
#include <functional>
#include <optional>
#include <string>

#include "services/analytics/analytic_parameters.h"

class FacebookAnalyticsHandler {
public:
    void Initialize();
    void InitCallback();
    void SetConsentStatus(bool consent);
    void SendEvent(const std::string& name);
    void SendEvent(const std::string& label, const AnalyticParameters* parameters,
                   std::optional<float> value);
    void HandleApplicationPause(bool paused);

    // Whether personal information may be collected, as the ad-mediation layer answers it; the
    // consent applied once the client has started. Until that layer says otherwise: yes.
    static std::function<bool()>& CanCollectPersonalInformation();
};
