#pragma once
// Installs recording ads, analytics and rating into the services' root for one test, and hands
// out the recorders. The statics reset at the end of the test removes them again.
#include "services/testing/recording_ad_manager.h"
#include "services/testing/recording_analytic_manager.h"
#include "services/testing/recording_rating_system.h"

namespace services::testing {

class RecordingServices {
public:
    RecordingServices();
    RecordingAdManager& ads() { return *ads_; }
    RecordingAnalyticManager& analytics() { return *analytics_; }
    RecordingRatingSystem& rating() { return *rating_; }

private:
    RecordingAdManager* ads_;
    RecordingAnalyticManager* analytics_;
    RecordingRatingSystem* rating_;
};

}  // namespace services::testing
