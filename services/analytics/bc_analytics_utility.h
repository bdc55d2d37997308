#pragma once
// The game's only way to analytics. Progress tracing adds "TriggerAction", "LevelIndex",
// "PrevOppLevelIndex" and "LevelTag" without overwriting the caller's values; a funnel event is
// followed by "GD_EventComplete".
#include <string>

#include "services/analytics/analytic_parameters.h"

class BC_AnalyticsUtility {
public:
    static constexpr const char* kFunnelEventName = "GD_EventComplete";

    static void SendEvent(const std::string& eventName, bool withGameProgressTracing = true,
                          bool isFunnelEvent = true);
    // The caller's table gains the tracing parameters in place.
    static void SendEventWithParameters(const std::string& eventName,
                                        AnalyticParameters& parameters,
                                        bool withGameProgressTracing = true,
                                        bool isFunnelEvent = true);
    static void SendEventWithParameters(const std::string& eventName,
                                        AnalyticParameters&& parameters,
                                        bool withGameProgressTracing = true,
                                        bool isFunnelEvent = true);

private:
    static void SendFunnelEvent(const std::string& eventName, const AnalyticParameters& tracing);
};
