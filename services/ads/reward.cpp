/*
 * Builds a reward's quoted text: Amount 5 with Label Gems gives "5 Gems".
 */
#include "services/ads/reward.h"

std::string Reward::ToString() const {
    return "\"" + std::to_string(Amount) + " " + Label + "\"";
}
