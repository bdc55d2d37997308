#include "sdk/gameanalytics/game_analytics.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "sdk/records/service_records.h"

ENGINE_REGISTER_COMPONENT(sdk::GameAnalytics);

namespace sdk {
namespace {

constexpr const char* kGameAnalytics = "gameanalytics";

struct State {
    bool initialized = false;
    bool submission = true;
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });

void DesignEvent(const std::string& name, std::optional<float> value) {
    RecordJson args{{"eventName", name}};
    if (value) args["eventValue"] = *value;
    ServiceRecords::Record(kGameAnalytics, "NewDesignEvent", std::move(args),
                           S().initialized && S().submission);
}

void Dimension(const char* call, const std::string& dimension) {
    ServiceRecords::Record(kGameAnalytics, call, {{"dimension", dimension}}, S().initialized);
}

}  // namespace

void GameAnalytics::Initialize() {
    engine::GameObject* go = engine::GameObject::Find("GameAnalytics");
    const bool found = go && go->GetComponent<GameAnalytics>();
    ServiceRecords::Record(kGameAnalytics, "Initialize", {{"componentFound", found}});
    if (!found) {
        engine::Log::Warning("GameAnalytics: no GameAnalytics object in the scene; not started");
        return;
    }
    S().initialized = true;
}

bool GameAnalytics::IsInitialized() { return S().initialized; }
void GameAnalytics::NewDesignEvent(const std::string& eventName) { DesignEvent(eventName, {}); }
void GameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
    DesignEvent(eventName, eventValue);
}
void GameAnalytics::SetCustomDimension01(const std::string& d) { Dimension("SetCustomDimension01", d); }
void GameAnalytics::SetCustomDimension02(const std::string& d) { Dimension("SetCustomDimension02", d); }
void GameAnalytics::SetCustomDimension03(const std::string& d) { Dimension("SetCustomDimension03", d); }

void GameAnalytics::SetEnabledEventSubmission(bool enabled) {
    S().submission = enabled;
    ServiceRecords::Record(kGameAnalytics, "SetEnabledEventSubmission", {{"enabled", enabled}});
}

bool GameAnalytics::eventSubmissionEnabled() { return S().submission; }

}  // namespace sdk
