/*
 * Holds the tracing source and the settings record for the derived managers, and packs a name with
 * callback parameters into an AppTrackingEvent for the derived TrackEvent to send.
 */
#include "services/attribution/app_tracking_manager_base.h"

#include <utility>

#include "services/analytics/in_game_analytics_provider.h"
#include "services/boot/dictionary_utilities.h"

AppTrackingManagerBase::AppTrackingManagerBase(TracingSource tracing)
    : tracing_(std::move(tracing)) {
    // Calling an empty std::function throws, so the default is filled in here and
    // GameProgressTracing can call the source unchecked.
    if (!tracing_) tracing_ = &InGameAnalyticsProvider::GetGameProgressTracingParameters;
}

void AppTrackingManagerBase::TrackEvent(const std::string& eventName,
                                        const AppTrackingParameters& callbackParams,
                                        bool withGameProgressTracing) {
    AppTrackingEvent event(eventName);
    for (const auto& pair : callbackParams) event.addCallbackParameter(pair.first, pair.second);
    TrackEvent(event, withGameProgressTracing);
}

// Asks the source at every call, so an event carries the progress at the moment of sending. Other
// keys are dropped, and the result follows the order listed here, not the source's.
AnalyticParameters AppTrackingManagerBase::GameProgressTracing() const {
    return DictionaryUtilities::GetSubDictionary(
        tracing_(), {"LevelIndex", "LevelTag", "TriggerAction", "PrevOppLevelIndex"});
}

// Until Initialize has stored a record, this and the three getters below return an empty string.
std::string AppTrackingManagerBase::GetInterstitialEventId() {
    return appTrackingManagerConfig ? appTrackingManagerConfig->interstitialEventId : "";
}
std::string AppTrackingManagerBase::GetRewardedEventId() {
    return appTrackingManagerConfig ? appTrackingManagerConfig->rewardedEventId : "";
}
std::string AppTrackingManagerBase::GetInterstitialOpportunityEventId() {
    return appTrackingManagerConfig ? appTrackingManagerConfig->interstitialOppEventId : "";
}
std::string AppTrackingManagerBase::GetRewardedOpportunityEventId() {
    return appTrackingManagerConfig ? appTrackingManagerConfig->rewardedOppEventId : "";
}
