#include "services/analytics/in_game_analytics_provider.h"

#include "engine/core/statics.h"
#include "services/boot/game_type_registry.h"

namespace {
struct State {
    int _lastLevelIndex = -1;
    std::string _manuallyTrackedName = InGameAnalyticsProvider::kNoClicksYet;
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });
}  // namespace

bool InGameAnalyticsProvider::TryGetCurrentLevelIndex(int& levelIndex) {
    auto v = GameTypeRegistry::GetProperty(kSessionTypeName, "CurrentLevelIndex");
    if (auto* i = std::get_if<int>(&v)) {
        levelIndex = *i;
        return true;
    }
    return false;
}

bool InGameAnalyticsProvider::TryGetCurrentLevelTag(std::string& levelTag) {
    auto v = GameTypeRegistry::GetProperty(kSessionTypeName, "CurrentLevelID");
    if (auto* e = std::get_if<GameTypeRegistry::EnumValue>(&v)) {
        levelTag = e->name;
        return true;
    }
    return false;
}

void InGameAnalyticsProvider::UpdateLastLevelIndex() {
    int index = 0;
    if (TryGetCurrentLevelIndex(index)) S()._lastLevelIndex = index;
}

AnalyticParameters InGameAnalyticsProvider::GetGameProgressTracingParameters() {
    AnalyticParameters table;
    const std::string& name = S()._manuallyTrackedName;
    if (!name.empty()) table.Add("TriggerAction", name);
    int index = 0;
    if (TryGetCurrentLevelIndex(index)) table.Add("LevelIndex", index);
    table.Add("PrevOppLevelIndex", S()._lastLevelIndex);
    std::string tag;
    if (TryGetCurrentLevelTag(tag) && !tag.empty()) table.Add("LevelTag", tag);
    return table;
}

void InGameAnalyticsProvider::SetManuallyTrackedName(const std::string& name) {
    S()._manuallyTrackedName = name;
}
