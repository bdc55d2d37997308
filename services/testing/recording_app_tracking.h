#pragma once
// An attribution manager for tests: fixed tokens, and every event object it was asked to send.
#include <string>
#include <vector>

#include "services/attribution/app_tracking_event.h"
#include "services/attribution/i_app_tracking_manager.h"

namespace services::testing {

class RecordingAppTracking final : public IAppTrackingManager {
public:
    void Initialize(const AppTrackingManagerConfig&) override {}
    void TrackUCS(bool status) override { ucs.push_back(status); }
    void TrackEvent(const std::string&, const AppTrackingParameters&, bool) override {}
    void TrackEvent(AppTrackingEvent& e, bool withGameProgressTracing) override {
        events.push_back(e);
        traced.push_back(withGameProgressTracing);
    }
    std::string GetInterstitialEventId() override { return "int"; }
    std::string GetRewardedEventId() override { return "rew"; }
    std::string GetInterstitialOpportunityEventId() override { return "int-opp"; }
    std::string GetRewardedOpportunityEventId() override { return "rew-opp"; }
    std::vector<AppTrackingEvent> events;
    // Whether each event was to carry the game's progress.
    std::vector<bool> traced;
    // Every consent event, in order.
    std::vector<bool> ucs;
};

}  // namespace services::testing
