#pragma once
// The attribution manager's twin: it keeps the authored record for its tokens and sends
// nothing anywhere; an event is built as in production (the game's progress joins the event's
// own callback list when asked for) and only described on the services' informational log,
// which exists in builds with VX_BC_LOGS. It never counts itself started. The advertising
// identifier is answered without the service: there is none offline.
#include <functional>
#include <optional>
#include <string>

#include "services/analytics/analytic_parameters.h"
#include "services/attribution/i_app_tracking_manager.h"

namespace Development {

class AppTrackingManager final : public IAppTrackingManager {
public:
    using TracingSource = std::function<AnalyticParameters()>;

    // The game-progress parameters come from the game's progress binding unless told otherwise.
    explicit AppTrackingManager(TracingSource tracing = nullptr);

    void Initialize(const AppTrackingManagerConfig& appTrackingManagerConfig) override;
    void TrackUCS(bool status) override;
    void TrackEvent(const std::string& eventName, const AppTrackingParameters& callbackParams,
                    bool withGameProgressTracing) override;
    void TrackEvent(AppTrackingEvent& trackingEvent, bool withGameProgressTracing) override;
    std::string GetInterstitialEventId() override;
    std::string GetRewardedEventId() override;
    std::string GetInterstitialOpportunityEventId() override;
    std::string GetRewardedOpportunityEventId() override;
    // An empty identifier, in the next frame as the service would answer.
    void RequestAdvertisingId(std::function<void(const std::string&)> onAnswer) override;

    bool isInitilized() const { return isInitilized_; }

    // The informational line TrackEvent composes.
    static std::string DescribeTrackEvent(const AppTrackingEvent& trackingEvent);

private:
    TracingSource tracing_;
    bool isInitilized_ = false;
    std::optional<AppTrackingManagerConfig> appTrackingManagerConfig;
};

}  // namespace Development
