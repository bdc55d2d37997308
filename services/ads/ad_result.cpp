/*
 * Turns a show's result into text, spelled as its enumerator.
 */
#include "services/ads/ad_result.h"

std::string ToString(AdResult result) {
    switch (result) {
        case AdResult::NONE:
            return "NONE";
        case AdResult::CLOSE:
            return "CLOSE";
        case AdResult::ERROR:
            return "ERROR";
        case AdResult::REWARD:
            return "REWARD";
    }
    // A value outside the enumerators comes out as its number.
    return std::to_string(static_cast<int>(result));
}
