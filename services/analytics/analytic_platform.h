/*
 * Gives the analytics back-ends fixed numbers and lists all three for events sent everywhere.
 */
#pragma once
#include <cstdint>
#include <vector>

enum class AnalyticPlatform : int32_t {
    GameAnalytics = 0,
    Firebase = 1,
    Facebook = 2,
};

inline std::vector<AnalyticPlatform> AllAnalyticPlatforms() {
    return {AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase,
            AnalyticPlatform::Facebook};
}
