/*
 * Passes analytics calls straight to the static GameAnalytics client and keeps no state of its
 * own. Initialization puts the client's component into the scene first and then starts the client.
 * Events go on unchanged, consent becomes the client's submission switch, and the three dimension
 * setters turn a number into a bucket name before they pass it on.
 */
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
    sdk::GameAnalytics::StartClient();
}

void GameAnalyticsHandler::SendEvent(const std::string& name) {
    sdk::GameAnalytics::DesignEvent(name);
}

void GameAnalyticsHandler::SendEvent(const std::string& name, float value) {
    sdk::GameAnalytics::DesignEvent(name, value);
}

void GameAnalyticsHandler::SetConsentStatus(bool consent) {
    sdk::GameAnalytics::SetSubmission(consent);
}

// Choose may yield no bucket; the client is then not called, so a dimension set earlier is not
// cleared.
void GameAnalyticsHandler::SetCustomDimension01(int value, const DimensionTable& dimension) {
    if (auto bucket = AnalyticBuckets::Choose(value, dimension))
        sdk::GameAnalytics::SetDimension1(*bucket);
}

void GameAnalyticsHandler::SetCustomDimension02(int value, const DimensionTable& dimension) {
    if (auto bucket = AnalyticBuckets::Choose(value, dimension))
        sdk::GameAnalytics::SetDimension2(*bucket);
}

void GameAnalyticsHandler::SetCustomDimension03(int value, const DimensionTable& dimension) {
    if (auto bucket = AnalyticBuckets::Choose(value, dimension))
        sdk::GameAnalytics::SetDimension3(*bucket);
}
