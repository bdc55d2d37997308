#pragma once
// The ad units in use, per format. The facade always addresses element 0 of a list.
#include <string>
#include <vector>

struct AdInfo {
    std::string id;
};

struct MoPubAdManagerConfig {
    std::vector<AdInfo> InterstitialAdUnits;
    std::vector<AdInfo> RewardedAdUnits;
    std::vector<AdInfo> BannerAdUnits;
};
