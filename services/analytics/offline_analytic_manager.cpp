/*
 * Folds an event and its parameters into one log line when VX_BC_LOGS is defined; without it both
 * overloads only mark their arguments as used.
 */
#include "services/analytics/offline_analytic_manager.h"

#include "engine/core/log.h"

void OfflineAnalyticManager::SendEvent(const std::string& label,
                                       const std::vector<AnalyticPlatform>&) {
#ifdef VX_BC_LOGS
    engine::Log::Info("Bramblecast - {} -> {}", "Analytics", label);
#else
    (void)label;
#endif
}

void OfflineAnalyticManager::SendEvent(const std::string& label,
                                       const AnalyticParameters& parameters) {
#ifdef VX_BC_LOGS
    std::string text = label;
    // Event "win" with LevelIndex 12 logs as "win LevelIndex=12".
    for (auto& [k, v] : parameters) text += " " + k + "=" + v.ToString();
    engine::Log::Info("Bramblecast - {} -> {}", "Analytics", text);
#else
    (void)label;
    (void)parameters;
#endif
}
