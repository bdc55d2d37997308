#pragma once
// The game's only way to analytics. Progress tracing adds "TriggerAction", "LevelIndex",
// "PrevOppLevelIndex" and "LevelTag" without overwriting the caller's values; a funnel event is
// followed by "GD_EventComplete".
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/analytic_parameters.h"
#include "services/analytics/analytic_platform.h"

class BC_AnalyticsUtility {
public:
    static constexpr const char* kFunnelEventName = "GD_EventComplete";

    static void SendEvent(const std::string& eventName, bool withGameProgressTracing = true,
                          bool isFunnelEvent = true);
    // The event goes to `toPlatforms` only; its funnel copy still goes everywhere.
    static void SendEvent(const std::string& eventName, bool withGameProgressTracing,
                          bool isFunnelEvent, const std::vector<AnalyticPlatform>& toPlatforms);
    static void SendEventWithValue(const std::string& eventName, float value);
    // The caller's table gains the tracing parameters in place.
    static void SendEventWithParameters(const std::string& eventName,
                                        AnalyticParameters& parameters,
                                        bool withGameProgressTracing = true,
                                        bool isFunnelEvent = true);
    static void SendEventWithParameters(const std::string& eventName,
                                        AnalyticParameters&& parameters,
                                        bool withGameProgressTracing = true,
                                        bool isFunnelEvent = true);
    // Both the event and its funnel copy go to `platforms` only.
    static void SendEventWithParameters(const std::string& eventName,
                                        AnalyticParameters& parameters,
                                        bool withGameProgressTracing, bool isFunnelEvent,
                                        const std::vector<AnalyticPlatform>& platforms);
    static void SendEventWithParameters(const std::string& eventName,
                                        AnalyticParameters&& parameters,
                                        bool withGameProgressTracing, bool isFunnelEvent,
                                        const std::vector<AnalyticPlatform>& platforms);
    static void SetUserProperties(
        const std::vector<std::pair<std::string, std::string>>& properties);
    static void SetUserProperty(const std::string& property, const std::string& value);

private:
    // Without platforms, the funnel copy goes through the hub's every-platform call.
    static void SendFunnelEvent(const std::string& eventName, const AnalyticParameters& tracing,
                                const std::vector<AnalyticPlatform>* platforms = nullptr);
};
