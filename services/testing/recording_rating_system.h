/*
 * Counts the two rating calls separately, so a test can tell which was made.
 */
#pragma once
#include "services/boot/i_rating_system.h"

namespace services::testing {

class RecordingRatingSystem final : public IRatingSystem {
public:
    void Rate() override { ++rateCalls; }
    void OpenRatePage() override { ++ratePageCalls; }
    int rateCalls = 0;
    int ratePageCalls = 0;
};

}  // namespace services::testing
