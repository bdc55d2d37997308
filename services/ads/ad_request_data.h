#pragma once
// One ad unit's request state, kept by the mediation wrapper per unit.
#include <memory>

#include "engine/routine/routine.h"
#include "services/ads/ad_request_fill_data.h"
#include "services/ads/ad_request_status.h"

struct AdRequestData {
    AdRequestStatus requestStatus = AdRequestStatus::NONE;
    engine::RoutineHandle requestRoutine;
    float reqStartTime = -1;
    // Shared: a show keeps using the record it took while the unit starts over, and a banner's
    // fill report waits on the record its later loads also fill.
    std::shared_ptr<AdRequestFillData> fillData;

    AdRequestData() = default;
    AdRequestData(AdRequestStatus status, engine::RoutineHandle routine)
        : requestStatus(status), requestRoutine(std::move(routine)) {}

    // Forgets the routine without stopping it; the wrapper stops it first.
    void Reset();
};
