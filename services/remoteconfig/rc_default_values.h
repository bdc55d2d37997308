#pragma once
// The built-in remote-configuration defaults: the first record under "RCDefault/", or these
// values when there is none. `InterstitialShowGap` is written by each configuration apply and
// read by the interstitial pacing at every use.
#include <memory>
#include <vector>

#include "engine/content/reflect.h"

class RCDefaultValues {
public:
    static constexpr const char* kSettingsName = "RCDefaultValues";
    static constexpr const char* kFolder = "RCDefault/";

    struct Data {
        std::vector<int> InterstitalRequestGaps{6, 16, 36, 61};
        std::vector<int> RewardedRequestGaps{6, 16, 36, 61};
        int InterstitialShowGap = 30;
        bool IsMopubEnabled = true;
        void Reflect(engine::Fields& f) {
            f.Field("InterstitalRequestGaps", InterstitalRequestGaps);
            f.Field("RewardedRequestGaps", RewardedRequestGaps);
            f.Field("InterstitialShowGap", InterstitialShowGap);
            f.Field("IsMopubEnabled", IsMopubEnabled);
        }
    };

    static RCDefaultValues& Instance();

    static const std::vector<int>& InterstitialRequestGaps() {
        return Instance()._data.InterstitalRequestGaps;
    }
    static const std::vector<int>& RewardedRequestGaps() {
        return Instance()._data.RewardedRequestGaps;
    }
    static int InterstitialShowGap() { return Instance()._data.InterstitialShowGap; }
    static void set_InterstitialShowGap(int seconds) {
        Instance()._data.InterstitialShowGap = seconds;
    }
    static bool IsMopubEnabled() { return Instance()._data.IsMopubEnabled; }

    void Reflect(engine::Fields& f) { f.Field("_data", _data); }

    Data _data;
};
