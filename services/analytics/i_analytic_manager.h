#pragma once
// The analytics hub behind the analytics facade.
#include <string>
#include <vector>

#include "services/analytics/analytic_parameters.h"
#include "services/analytics/analytic_platform.h"

class IAnalyticManager {
public:
    virtual ~IAnalyticManager() = default;
    // The event without parameters.
    virtual void SendEvent(const std::string& label,
                           const std::vector<AnalyticPlatform>& platforms) = 0;
    // The event with its table, to every platform.
    virtual void SendEvent(const std::string& label, const AnalyticParameters& parameters) = 0;
};
