/*
 * Passes the game's events and user properties to the analytics hub, adding progress tracing and a
 * funnel copy as the two flags ask. When either flag is set, the tracing table is fetched once,
 * the event itself goes out first, and SendFunnelEvent then builds its smaller table from that
 * same tracing. With both flags off, tracing is not fetched. SendFunnelEvent calls the hub
 * directly, so a funnel copy does not set off another one.
 */
#include "services/analytics/bc_analytics_utility.h"

#include "services/analytics/i_analytic_manager.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/boot/bramblecast.h"

void BC_AnalyticsUtility::SendEvent(const std::string& eventName, bool withGameProgressTracing,
                                    bool isFunnelEvent) {
    auto& hub = Bramblecast::AnalyticManager();
    // With both flags off the event goes out with no table at all. A funnel event without tracing
    // takes the path below instead and carries an empty table.
    if (!withGameProgressTracing && !isFunnelEvent) {
        hub.SendEvent(eventName, AllAnalyticPlatforms());
        return;
    }
    AnalyticParameters parameters;
    // Needed for either flag: the funnel copy takes its level entries from here even when the
    // event itself carries no tracing.
    const AnalyticParameters tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    if (withGameProgressTracing) parameters.AddRangeSkipExisting(tracing);
    hub.SendEvent(eventName, parameters);
    if (isFunnelEvent) SendFunnelEvent(eventName, tracing);
}

void BC_AnalyticsUtility::SendEvent(const std::string& eventName, bool withGameProgressTracing,
                                    bool isFunnelEvent,
                                    const std::vector<AnalyticPlatform>& toPlatforms) {
    auto& hub = Bramblecast::AnalyticManager();
    if (!withGameProgressTracing && !isFunnelEvent) {
        hub.SendEvent(eventName, toPlatforms);
        return;
    }
    AnalyticParameters parameters;
    const AnalyticParameters tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    if (withGameProgressTracing) parameters.AddRangeSkipExisting(tracing);
    hub.SendEvent(eventName, parameters, toPlatforms);
    // The list is not passed on here, so SendFunnelEvent gets its null default; the overload that
    // takes a table does pass its list.
    if (isFunnelEvent) SendFunnelEvent(eventName, tracing);
}

void BC_AnalyticsUtility::SendEventWithValue(const std::string& eventName, float value) {
    Bramblecast::AnalyticManager().SendEvent(eventName, value, AllAnalyticPlatforms());
}

// Tracing stays in the caller's table after the call, and existing names are not overwritten. A
// table first sent at level 7 and reused at level 8 therefore still says LevelIndex 7, while the
// funnel copy of the second call says 8.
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
    // The funnel copy reads the tracing, not the caller's table: with a caller's LevelIndex of 3
    // and a traced one of 7, the event says 3 and the copy 7.
    if (isFunnelEvent) SendFunnelEvent(eventName, tracing);
}

void BC_AnalyticsUtility::SendEventWithParameters(const std::string& eventName,
                                                  AnalyticParameters&& parameters,
                                                  bool withGameProgressTracing,
                                                  bool isFunnelEvent) {
    // A named rvalue reference is an lvalue, so this picks the overload above and does not call
    // itself.
    SendEventWithParameters(eventName, parameters, withGameProgressTracing, isFunnelEvent);
}

void BC_AnalyticsUtility::SendEventWithParameters(const std::string& eventName,
                                                  AnalyticParameters& parameters,
                                                  bool withGameProgressTracing, bool isFunnelEvent,
                                                  const std::vector<AnalyticPlatform>& platforms) {
    auto& hub = Bramblecast::AnalyticManager();
    if (withGameProgressTracing || isFunnelEvent) {
        const AnalyticParameters tracing =
            InGameAnalyticsProvider::GetGameProgressTracingParameters();
        if (withGameProgressTracing) parameters.AddRangeSkipExisting(tracing);
        hub.SendEvent(eventName, parameters, platforms);
        if (isFunnelEvent) SendFunnelEvent(eventName, tracing, &platforms);
        return;
    }
    hub.SendEvent(eventName, parameters, platforms);
}

void BC_AnalyticsUtility::SendEventWithParameters(const std::string& eventName,
                                                  AnalyticParameters&& parameters,
                                                  bool withGameProgressTracing, bool isFunnelEvent,
                                                  const std::vector<AnalyticPlatform>& platforms) {
    SendEventWithParameters(eventName, parameters, withGameProgressTracing, isFunnelEvent,
                            platforms);
}

void BC_AnalyticsUtility::SetUserProperties(
    const std::vector<std::pair<std::string, std::string>>& properties) {
    Bramblecast::AnalyticManager().SetUserProperties(properties);
}

void BC_AnalyticsUtility::SetUserProperty(const std::string& property, const std::string& value) {
    Bramblecast::AnalyticManager().SetUserProperty(property, value);
}

void BC_AnalyticsUtility::SendFunnelEvent(const std::string& eventName,
                                          const AnalyticParameters& tracing,
                                          const std::vector<AnalyticPlatform>* platforms) {
    AnalyticParameters funnel;
    // Find gives null for a name that tracing lacks, and the entry is then left out rather than
    // sent empty. With no level running, the copy holds just EventName.
    if (auto* v = tracing.Find("LevelIndex")) funnel.Add("LevelIndex", *v);
    if (auto* v = tracing.Find("LevelTag")) funnel.Add("LevelTag", *v);
    funnel.Add("EventName", eventName);
    // Null and empty differ: null takes the hub's call without a list, while an empty list is
    // handed over as it is.
    if (platforms)
        Bramblecast::AnalyticManager().SendEvent(kFunnelEventName, funnel, *platforms);
    else
        Bramblecast::AnalyticManager().SendEvent(kFunnelEventName, funnel);
}
