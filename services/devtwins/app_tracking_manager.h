#pragma once
// The attribution manager's twin: it keeps the authored record for its tokens and sends
// nothing anywhere; an event is built as in production (the game's progress joins the event's
// own callback list when asked for) and only described on the services' informational log,
// which exists in builds with VX_BC_LOGS. It never counts itself started. The advertising
// identifier is answered without the service: there is none offline.
#include <functional>
#include <string>

#include "services/attribution/app_tracking_manager_base.h"

namespace Development {

class AppTrackingManager final : public AppTrackingManagerBase {
public:
    using AppTrackingManagerBase::AppTrackingManagerBase;

    void Initialize(const AppTrackingManagerConfig& appTrackingManagerConfig) override;
    void TrackUCS(bool status) override;
    using AppTrackingManagerBase::TrackEvent;
    void TrackEvent(AppTrackingEvent& trackingEvent, bool withGameProgressTracing) override;
    // An empty identifier, in the next frame as the service would answer.
    void RequestAdvertisingId(std::function<void(const std::string&)> onAnswer) override;

    // The informational line TrackEvent composes.
    static std::string DescribeTrackEvent(const AppTrackingEvent& trackingEvent);
};

}  // namespace Development
