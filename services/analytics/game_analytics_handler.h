#pragma once
// GameAnalytics' side of the hub: design events by name (and value), never parameters.
#include <optional>
#include <string>

#include "services/analytics/i_analytic_manager.h"

class GameAnalyticsHandler {
public:
    // A scene object "GameAnalytics" with the client's component.
    void CreateGameAnalyticsObject();
    void Initialize();
    void SendEvent(const std::string& name);
    void SendEvent(const std::string& name, float value);
    void SetConsentStatus(bool consent);
    void SetCustomDimension01(int value, const DimensionTable& dimension);
    void SetCustomDimension02(int value, const DimensionTable& dimension);
    void SetCustomDimension03(int value, const DimensionTable& dimension);
};
