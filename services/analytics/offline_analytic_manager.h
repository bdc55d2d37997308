#pragma once
// Stands in for the analytics back-ends when none is reachable: events are dropped (and logged
// when the services' logging is compiled in).
#include "services/analytics/i_analytic_manager.h"

class OfflineAnalyticManager final : public IAnalyticManager {
public:
    void SendEvent(const std::string& label,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters) override;
};
