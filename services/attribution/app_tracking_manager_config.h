#pragma once
// The attribution settings record: the service's app token and the event tokens of the ad
// events and of the consent event. The values are authored (content/services/).
#include <string>

#include "engine/content/reflect.h"

class AppTrackingManagerConfig {
public:
    static constexpr const char* kSettingsName = "AppTrackingManagerConfig";

    std::string appToken;
    std::string interstitialEventId;
    std::string interstitialOppEventId;
    std::string rewardedEventId;
    std::string rewardedOppEventId;
    std::string ucsId;

    void Reflect(engine::Fields& f) {
        f.Field("appToken", appToken);
        f.Field("interstitialEventId", interstitialEventId);
        f.Field("interstitialOppEventId", interstitialOppEventId);
        f.Field("rewardedEventId", rewardedEventId);
        f.Field("rewardedOppEventId", rewardedOppEventId);
        f.Field("ucsId", ucsId);
    }
};
