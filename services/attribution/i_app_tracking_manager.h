#pragma once
// The attribution manager behind the root's AppTrackingManager field, in slot order. Tokens
// are the callers' to check; a manager sends whatever token it is given.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/attribution/app_tracking_event.h"
#include "services/attribution/app_tracking_manager_config.h"

// Callback parameters by key, in the order they are added to the event.
using AppTrackingParameters = std::vector<std::pair<std::string, std::string>>;

class IAppTrackingManager {
public:
    virtual ~IAppTrackingManager() = default;

    virtual void Initialize(const AppTrackingManagerConfig& appTrackingManagerConfig) = 0;
    virtual void TrackUCS(bool status) = 0;
    virtual void TrackEvent(const std::string& eventName,
                            const AppTrackingParameters& callbackParams,
                            bool withGameProgressTracing) = 0;
    // The event is the caller's own: a manager may add to its lists.
    virtual void TrackEvent(AppTrackingEvent& trackingEvent, bool withGameProgressTracing) = 0;
    virtual std::string GetInterstitialEventId() = 0;
    virtual std::string GetRewardedEventId() = 0;
    virtual std::string GetInterstitialOpportunityEventId() = 0;
    virtual std::string GetRewardedOpportunityEventId() = 0;

    // Beyond the slot list: the advertising identifier, answered on the main thread. The
    // attribution service answers it unless a manager stands in for the service.
    virtual void RequestAdvertisingId(std::function<void(const std::string&)> onAnswer);
};
