#pragma once
// Choosing a bucket by lower bounds read in order (they ascend): the last bound at or below the
// value. A value below the first bound chooses nothing.
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/i_analytic_manager.h"

namespace AnalyticBuckets {
std::optional<std::string> Choose(int value, const DimensionTable& dimension);
// The chosen bound as a decimal integer.
std::optional<std::string> Choose(int value, const std::vector<int>& bounds);
}  // namespace AnalyticBuckets
