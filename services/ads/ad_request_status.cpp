/*
 * Turns a load status into text, spelled as its enumerator.
 */
#include "services/ads/ad_request_status.h"

std::string ToString(AdRequestStatus status) {
    switch (status) {
        case AdRequestStatus::NONE:
            return "NONE";
        case AdRequestStatus::REQUESTING:
            return "REQUESTING";
        case AdRequestStatus::NO_FILL:
            return "NO_FILL";
        case AdRequestStatus::FILLED:
            return "FILLED";
        case AdRequestStatus::ERROR:
            return "ERROR";
    }
    // Reached only by a number cast to the enum that matches no enumerator; 7 would give "7".
    return std::to_string(static_cast<int>(status));
}
