/*
 * Counts rating requests; opening the rate page is not counted. Builds with VX_BC_LOGS also log
 * both.
 */
#include "services/boot/offline_rating_system.h"

#include "engine/core/log.h"

void OfflineRatingSystem::Rate() {
    ++rateRequests_;
#ifdef VX_BC_LOGS
    engine::Log::Info("Bramblecast -> {}", "Rate requested (offline)");
#endif
}

void OfflineRatingSystem::OpenRatePage() {
#ifdef VX_BC_LOGS
    engine::Log::Info("Bramblecast -> {}", "Rate page requested (offline)");
#endif
}
