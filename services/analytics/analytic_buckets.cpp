/*
 * Scans lower bounds in order and keeps the last one passed, for named bounds or a plain list.
 */
#include "services/analytics/analytic_buckets.h"

namespace AnalyticBuckets {

std::optional<std::string> Choose(int value, const DimensionTable& dimension) {
    std::optional<std::string> chosen;
    for (auto& [name, bound] : dimension) {
        // The first bound above the value ends the scan, so the bounds must ascend: 12 against 0,
        // 10, 50 stops at 50 and keeps 10.
        if (bound > value) break;
        chosen = name;
    }
    return chosen;
}

std::optional<std::string> Choose(int value, const std::vector<int>& bounds) {
    std::optional<std::string> chosen;
    for (int bound : bounds) {
        if (bound > value) break;
        chosen = std::to_string(bound);
    }
    return chosen;
}

}  // namespace AnalyticBuckets
