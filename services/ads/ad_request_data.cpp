/*
 * Puts a request record back to its default-constructed values.
 */
#include "services/ads/ad_request_data.h"

void AdRequestData::Reset() {
    requestStatus = AdRequestStatus::NONE;
    requestRoutine = {};
    reqStartTime = -1;
    fillData.reset();
}
