/*
 * Imitates an analytics client that starts from a scene object and records its calls. StartClient
 * looks for the component and sets the initialized flag if it finds it; design events and
 * dimensions then use that flag to tell whether they were sent. The started flag and the
 * submission switch share one state, cleared by the static reset.
 */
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

void Design(const std::string& name, std::optional<float> value) {
    RecordJson args{{"name", name}};
    // Without a value the key is left out, so an event with value 0 stays distinct from one with
    // none.
    if (value) args["value"] = *value;
    ServiceRecords::Record(kGameAnalytics, "DesignEvent", std::move(args),
                           S().initialized && S().submission);
}

// Depends on the start alone: with submission off, a dimension set after the start still counts as
// sent, unlike a design event.
void Dimension(const char* call, const std::string& dimension) {
    ServiceRecords::Record(kGameAnalytics, call, {{"dimension", dimension}}, S().initialized);
}

}  // namespace

void GameAnalytics::StartClient() {
    engine::GameObject* go = engine::GameObject::Find("GameAnalytics");
    // An object with the right name but no component counts as not found, and so does a missing
    // object.
    const bool found = go && go->GetComponent<GameAnalytics>();
    // Recorded before the early return, so a failed start shows in the log too.
    ServiceRecords::Record(kGameAnalytics, "Start", {{"componentFound", found}});
    if (!found) {
        engine::Log::Warning("GameAnalytics: no GameAnalytics object in the scene; not started");
        return;
    }
    S().initialized = true;
}

bool GameAnalytics::IsStarted() { return S().initialized; }
void GameAnalytics::DesignEvent(const std::string& name) { Design(name, {}); }
void GameAnalytics::DesignEvent(const std::string& name, float value) { Design(name, value); }
void GameAnalytics::SetDimension1(const std::string& d) { Dimension("Dimension1", d); }
void GameAnalytics::SetDimension2(const std::string& d) { Dimension("Dimension2", d); }
void GameAnalytics::SetDimension3(const std::string& d) { Dimension("Dimension3", d); }

void GameAnalytics::SetSubmission(bool enabled) {
    S().submission = enabled;
    ServiceRecords::Record(kGameAnalytics, "Submission", {{"enabled", enabled}});
}

bool GameAnalytics::submissionOn() { return S().submission; }

}  // namespace sdk
