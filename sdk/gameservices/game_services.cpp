/*
 * Imitates a game platform whose sign-in and report answers are scripted. SignIn and the three
 * report calls record the call at once, then schedule an answer that is recorded and passed to the
 * callback. The signed-in flag, set by a successful answer and cleared by SignOut, decides what
 * GetLocalUser returns. Settings and flag share one state that the static reset restores.
 */
#include "sdk/gameservices/game_services.h"

#include <utility>

#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace sdk {
namespace {

// Names the record log. The settings section has its own name, without the hyphen.
constexpr const char* kService = "game-services";

struct State {
    GameServicesSettings settings;
    bool signedIn = false;
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });
SDK_SETTINGS_SECTION("gameservices", [](engine::Fields& f) { S().settings.Reflect(f); });

// Records the platform's answer to a report and hands it on, on a later frame.
void Answered(const char* call, RecordJson args, GameServices::Answer onAnswer) {
    // Read when the report is made, so the record and the callback agree and a settings change
    // during the delay has no effect on this answer.
    const bool sent = S().settings.sent;
    args["sent"] = sent;
    // The call name is held as a bare pointer through the delay, so callers must pass text that
    // lives that long, as the string literals below do.
    Deliver(S().settings.answerDelay,
            [call, args = std::move(args), sent, onAnswer = std::move(onAnswer)] {
                ServiceRecords::Record(kService, call, args);
                if (onAnswer) onAnswer(sent);
            });
}

}  // namespace

void GameServicesSettings::Reflect(engine::Fields& f) {
    f.Field("signIn", signIn);
    f.Field("signInDelay", signInDelay);
    f.Field("userId", userId);
    f.Field("userName", userName);
    f.Field("sent", sent);
    f.Field("answerDelay", answerDelay);
    if (f.reading() && signIn != "success" && signIn != "failure")
        f.FieldError("signIn", "expected \"success\" or \"failure\", got '" + signIn + "'");
}

GameServicesSettings& GameServices::Settings() {
    return S().settings;
}

void GameServices::SetDebugLogging(bool enabled) {
    ServiceRecords::Record(kService, "SetDebugLogging", {{"enabled", enabled}});
}

void GameServices::Activate() {
    ServiceRecords::Record(kService, "Activate", RecordJson::object());
}

void GameServices::SignIn(Answer onAnswer) {
    const bool success = S().settings.signIn == "success";
    ServiceRecords::Record(kService, "SignIn", RecordJson::object());
    Deliver(S().settings.signInDelay, [success, onAnswer = std::move(onAnswer)] {
        // Set before the callback so that GetLocalUser already returns the user inside it. A
        // failed answer leaves the flag alone, so a user signed in earlier stays signed in.
        if (success) S().signedIn = true;
        ServiceRecords::Record(kService, "SignInResult", {{"success", success}});
        if (onAnswer) onAnswer(success);
    });
}

void GameServices::SignOut() {
    S().signedIn = false;
    ServiceRecords::Record(kService, "SignOut", RecordJson::object());
}

LocalUser GameServices::GetLocalUser() {
    const State& s = S();
    // Signed out gives empty texts and authenticated false, whatever names the settings hold.
    if (!s.signedIn) return {};
    // The names are read from the settings on each call, so changing them shows at once for a
    // signed-in user.
    return {s.settings.userId, s.settings.userName, true};
}

void GameServices::ReportScore(long score, const std::string& boardID, Answer onAnswer) {
    ServiceRecords::Record(kService, "ReportScore", {{"score", score}, {"boardID", boardID}});
    // One report leaves two records: the call with its score now, and the answer with the board
    // and "sent" after the delay.
    Answered("ReportScoreAnswer", {{"boardID", boardID}}, std::move(onAnswer));
}

void GameServices::ReportProgress(const std::string& achievementID, double progress,
                                  Answer onAnswer) {
    ServiceRecords::Record(kService, "ReportProgress",
                           {{"achievementID", achievementID}, {"progress", progress}});
    Answered("ReportProgressAnswer", {{"achievementID", achievementID}}, std::move(onAnswer));
}

void GameServices::IncrementAchievement(const std::string& achievementID, int steps,
                                        Answer onAnswer) {
    ServiceRecords::Record(kService, "IncrementAchievement",
                           {{"achievementID", achievementID}, {"steps", steps}});
    Answered("IncrementAchievementAnswer", {{"achievementID", achievementID}}, std::move(onAnswer));
}

void GameServices::ShowLeaderboardUI() {
    ServiceRecords::Record(kService, "ShowLeaderboardUI", RecordJson::object());
}

void GameServices::ShowAchievementsUI() {
    ServiceRecords::Record(kService, "ShowAchievementsUI", RecordJson::object());
}

}  // namespace sdk
