#include "services/analytics/game_analytics_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "sdk/gameanalytics/game_analytics.h"
#include "services/analytics/analytic_buckets.h"

void GameAnalyticsHandler::CreateGameAnalyticsObject() {
    engine::GameObject* go = engine::GameObject::Create("GameAnalytics");
    go->AddComponent<sdk::GameAnalytics>();
    // The client's object outlives scene loads, as the real one's does.
    engine::DontDestroyOnLoad(go);
}

void GameAnalyticsHandler::Initialize() {
    CreateGameAnalyticsObject();
    sdk::GameAnalytics::Initialize();
}

void GameAnalyticsHandler::SendEvent(const std::string& name) {
    sdk::GameAnalytics::NewDesignEvent(name);
}

void GameAnalyticsHandler::SendEvent(const std::string& name, float value) {
    sdk::GameAnalytics::NewDesignEvent(name, value);
}

void GameAnalyticsHandler::SetConsentStatus(bool consent) {
    sdk::GameAnalytics::SetEnabledEventSubmission(consent);
}

void GameAnalyticsHandler::SetCustomDimension01(int value, const DimensionTable& dimension) {
    if (auto bucket = AnalyticBuckets::Choose(value, dimension))
        sdk::GameAnalytics::SetCustomDimension01(*bucket);
}

void GameAnalyticsHandler::SetCustomDimension02(int value, const DimensionTable& dimension) {
    if (auto bucket = AnalyticBuckets::Choose(value, dimension))
        sdk::GameAnalytics::SetCustomDimension02(*bucket);
}

void GameAnalyticsHandler::SetCustomDimension03(int value, const DimensionTable& dimension) {
    if (auto bucket = AnalyticBuckets::Choose(value, dimension))
        sdk::GameAnalytics::SetCustomDimension03(*bucket);
}
