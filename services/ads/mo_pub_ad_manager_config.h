#pragma once
// The ad units in use, per format, as an authored settings record. The facade always addresses
// element 0 of a list; only `id` goes to the mediation service, `name` is a label.
#include <string>
#include <vector>

#include "engine/content/reflect.h"

struct AdInfo {
    std::string name;
    std::string id;
    void Reflect(engine::Fields& f) {
        f.Field("name", name);
        f.Field("id", id);
    }
};

struct MoPubAdManagerConfig {
    static constexpr const char* kSettingsName = "MoPubAdManagerConfig";

    std::vector<AdInfo> InterstitialAdUnits;
    std::vector<AdInfo> RewardedAdUnits;
    std::vector<AdInfo> RichMediaAdUnits;
    std::vector<AdInfo> BannerAdUnits;

    void Reflect(engine::Fields& f) {
        f.Field("InterstitialAdUnits", InterstitialAdUnits);
        f.Field("RewardedAdUnits", RewardedAdUnits);
        f.Field("RichMediaAdUnits", RichMediaAdUnits);
        f.Field("BannerAdUnits", BannerAdUnits);
    }
};
