#pragma once
// The store rating: asks the store's review client for a review flow and launches it. Each Rate
// runs a routine of its own on the root's object, so two calls ask the store twice; a failed
// step is logged once under "RatingSystem" with the error code's name and ends that routine.
// Whether the player rated is never known here, and nothing is retried or stored.
#include "engine/routine/routine.h"
#include "services/boot/i_rating_system.h"
#include "services/store/rating_system_config.h"

class RatingSystem final : public IRatingSystem {
public:
    explicit RatingSystem(const RatingSystemConfig& config) : ratingSystemConfig(config) {}

    // Without a root object there is nowhere to run the routine: nothing is asked.
    void Rate() override;
    // The store's own link to the game's page; the stand-in records it.
    void OpenRatePage() override;

    RatingSystemConfig ratingSystemConfig;

private:
    static engine::Routine ReviewRoutine();
};
