#pragma once
// The analytics hub behind the analytics facade, in slot order.
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/analytic_parameters.h"
#include "services/analytics/analytic_platform.h"

// Bucket name to lower bound, in ascending order of bounds.
using DimensionTable = std::vector<std::pair<std::string, int>>;

class IAnalyticManager {
public:
    virtual ~IAnalyticManager() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void EnableAnalytics() = 0;
    virtual void DisableAnalytics() = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetConsentStatus(bool consentStatus) = 0;
    // The event without parameters.
    virtual void SendEvent(const std::string& label,
                           const std::vector<AnalyticPlatform>& platforms) = 0;
    virtual void SendEvent(const std::string& label, float value,
                           const std::vector<AnalyticPlatform>& platforms) = 0;
    // The event with its table, to every platform.
    virtual void SendEvent(const std::string& label, const AnalyticParameters& parameters) = 0;
    virtual void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                           float value) = 0;
    virtual void SetCustomDimension(const std::string& label, int value,
                                    const DimensionTable& dimension) = 0;
    virtual void SetCustomDimension01(int value, const DimensionTable& dimension) = 0;
    virtual void SetCustomDimension02(int value, const DimensionTable& dimension) = 0;
    virtual void SetCustomDimension03(int value, const DimensionTable& dimension) = 0;
    virtual void SetUserProperty(const std::string& propertyLabel, int value,
                                 const std::vector<int>& valueList) = 0;
    virtual void SetUserProperty(const std::string& propertyLabel, const std::string& value) = 0;
    virtual void HandleApplicationPause(bool paused) = 0;

    // Beyond the slot list above; every hub offers them and the analytics facade needs them.
    virtual void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                           const std::vector<AnalyticPlatform>& platforms) = 0;
    virtual void SetUserProperties(
        const std::vector<std::pair<std::string, std::string>>& properties) = 0;
};
