#pragma once
// The rating twin: no in-app review flow. Both a rating request and the rate page open the
// game's page in the store through the store's own link scheme ("details?id=" and the
// application's id), on the device, not through the store's client.
#include <string>

#include "services/boot/i_rating_system.h"
#include "services/store/rating_system_config.h"

namespace Development {

class RatingSystem final : public IRatingSystem {
public:
    explicit RatingSystem(const RatingSystemConfig& config) : ratingSystemConfig(config) {}

    void Rate() override;
    void OpenRatePage() override;

    // The page both open.
    static std::string RatePageURL();

    RatingSystemConfig ratingSystemConfig;
};

}  // namespace Development
