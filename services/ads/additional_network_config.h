#pragma once
// The mediated networks' ids and keys, authored per platform. The wrapper's start-up reads the
// Android Pangle id and ironSource key.
#include <string>

#include "engine/content/reflect.h"

struct AdditionalNetworkConfig {
    static constexpr const char* kSettingsName = "AdditionalNetworkConfig";

    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIOS;
    std::string PangleAppIdAndroid;
    std::string PangleAppIdIOS;
    std::string IronSourceAppKeyIOS;
    std::string IronSourceAppKeyAndroid;

    void Reflect(engine::Fields& f) {
        f.Field("AdMobAppIdAndroid", AdMobAppIdAndroid);
        f.Field("AdMobAppIdIOS", AdMobAppIdIOS);
        f.Field("PangleAppIdAndroid", PangleAppIdAndroid);
        f.Field("PangleAppIdIOS", PangleAppIdIOS);
        f.Field("IronSourceAppKeyIOS", IronSourceAppKeyIOS);
        f.Field("IronSourceAppKeyAndroid", IronSourceAppKeyAndroid);
    }
};
