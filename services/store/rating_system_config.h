#pragma once
// The rating service's authored settings; the mediation wrapper also reports the store's
// application id with the application-open report.
#include <string>

#include "engine/content/reflect.h"

class RatingSystemConfig {
public:
    static constexpr const char* kSettingsName = "RatingSystemConfig";

    std::string appleAppID;

    void Reflect(engine::Fields& f) { f.Field("appleAppID", appleAppID); }
};
