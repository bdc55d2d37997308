/*
 * Creates the recorders and hands them to Bramblecast, keeping plain pointers for the accessors.
 */
#include "services/testing/recording_services.h"

#include <memory>

#include "services/boot/bramblecast.h"

namespace services::testing {

RecordingServices::RecordingServices() {
    auto ads = std::make_unique<RecordingAdManager>();
    auto analytics = std::make_unique<RecordingAnalyticManager>();
    auto rating = std::make_unique<RecordingRatingSystem>();
    // The pointers must be taken before the moves below, since a moved-from unique_ptr returns
    // null from get().
    ads_ = ads.get();
    analytics_ = analytics.get();
    rating_ = rating.get();
    Bramblecast::SetMoPubAdManagerConfig(Bramblecast::OfflineAdUnits());
    Bramblecast::SetAdManager(std::move(ads));
    Bramblecast::SetAnalyticManager(std::move(analytics));
    Bramblecast::SetRatingSystem(std::move(rating));
}

}  // namespace services::testing
