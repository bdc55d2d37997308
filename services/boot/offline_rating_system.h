#pragma once
// Stands in for the store's review flow when no store is reachable: it only counts requests.
#include "services/boot/i_rating_system.h"

class OfflineRatingSystem final : public IRatingSystem {
public:
    void Rate() override;
    void OpenRatePage() override;
    int rateRequests() const { return rateRequests_; }

private:
    int rateRequests_ = 0;
};
