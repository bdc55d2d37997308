#pragma once
// What the production attribution manager and its development twin do alike: the record they
// were initialised with and its four tokens, the started flag, the event built from a name and
// callback parameters, and the game-progress parameters an event is traced with.
#include <functional>
#include <optional>
#include <string>

#include "services/analytics/analytic_parameters.h"
#include "services/attribution/i_app_tracking_manager.h"

class AppTrackingManagerBase : public IAppTrackingManager {
public:
    using TracingSource = std::function<AnalyticParameters()>;

    // The game-progress parameters come from the game's progress binding unless told otherwise.
    explicit AppTrackingManagerBase(TracingSource tracing = nullptr);

    using IAppTrackingManager::TrackEvent;
    void TrackEvent(const std::string& eventName, const AppTrackingParameters& callbackParams,
                    bool withGameProgressTracing) override;
    std::string GetInterstitialEventId() override;
    std::string GetRewardedEventId() override;
    std::string GetInterstitialOpportunityEventId() override;
    std::string GetRewardedOpportunityEventId() override;

    bool isInitilized() const { return isInitilized_; }

protected:
    // The four tracing parameters, from the tracing source, for an event traced with them.
    AnalyticParameters GameProgressTracing() const;

    bool isInitilized_ = false;
    std::optional<AppTrackingManagerConfig> appTrackingManagerConfig;

private:
    TracingSource tracing_;
};
