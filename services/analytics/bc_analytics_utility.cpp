#include "services/analytics/bc_analytics_utility.h"

#include "services/analytics/i_analytic_manager.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/boot/bramblecast.h"

void BC_AnalyticsUtility::SendEvent(const std::string& eventName, bool withGameProgressTracing,
                                    bool isFunnelEvent) {
    auto& hub = Bramblecast::AnalyticManager();
    if (!withGameProgressTracing && !isFunnelEvent) {
        hub.SendEvent(eventName, AllAnalyticPlatforms());
        return;
    }
    AnalyticParameters parameters;
    const AnalyticParameters tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    if (withGameProgressTracing) parameters.AddRangeSkipExisting(tracing);
    hub.SendEvent(eventName, parameters);
    if (isFunnelEvent) SendFunnelEvent(eventName, tracing);
}

void BC_AnalyticsUtility::SendEventWithParameters(const std::string& eventName,
                                                  AnalyticParameters& parameters,
                                                  bool withGameProgressTracing,
                                                  bool isFunnelEvent) {
    auto& hub = Bramblecast::AnalyticManager();
    if (!withGameProgressTracing && !isFunnelEvent) {
        hub.SendEvent(eventName, parameters);
        return;
    }
    const AnalyticParameters tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    if (withGameProgressTracing) parameters.AddRangeSkipExisting(tracing);
    hub.SendEvent(eventName, parameters);
    if (isFunnelEvent) SendFunnelEvent(eventName, tracing);
}

void BC_AnalyticsUtility::SendEventWithParameters(const std::string& eventName,
                                                  AnalyticParameters&& parameters,
                                                  bool withGameProgressTracing,
                                                  bool isFunnelEvent) {
    SendEventWithParameters(eventName, parameters, withGameProgressTracing, isFunnelEvent);
}

void BC_AnalyticsUtility::SendFunnelEvent(const std::string& eventName,
                                          const AnalyticParameters& tracing) {
    AnalyticParameters funnel;
    if (auto* v = tracing.Find("LevelIndex")) funnel.Add("LevelIndex", *v);
    if (auto* v = tracing.Find("LevelTag")) funnel.Add("LevelTag", *v);
    funnel.Add("EventName", eventName);
    Bramblecast::AnalyticManager().SendEvent(kFunnelEventName, funnel);
}
