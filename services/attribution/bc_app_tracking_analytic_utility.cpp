/*
 * Counts ad shows, turns them into points and sends a goal event for each threshold reached.
 * SetInterstitialAdCount and SetRewardedAdCount raise their stored counter, add the configured
 * points and run the goal check, which sends through the root's attribution manager. Config and
 * tokens live in one lazily built state, while progress lives in PlayerPrefs and so outlasts a
 * static reset. SendAppTrackingAnalyticEvent is separate from the goals and uses none of that
 * state.
 */
#include "services/attribution/bc_app_tracking_analytic_utility.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "services/attribution/app_tracking_event.h"
#include "services/attribution/i_app_tracking_manager.h"
#include "services/boot/bramblecast.h"

namespace {

struct State {
    BC_AppTrackingConfig config;
    std::map<AppTrackingAdGoalEventType, std::string> tokens;
};

// A null pointer means that no record has been taken yet; S builds the state at that point.
std::unique_ptr<State>& Holder() {
    static std::unique_ptr<State> s;
    return s;
}

// Replaces the whole state, so record and tokens always come from the same config.
State& Make(const BC_AppTrackingConfig& config) {
    auto& s = Holder();
    s = std::make_unique<State>();
    s->config = config;
    s->tokens[AppTrackingAdGoalEventType::AD_Goal_1] = config.AdGoal1ID;
    s->tokens[AppTrackingAdGoalEventType::AD_Goal_2] = config.AdGoal2ID;
    s->tokens[AppTrackingAdGoalEventType::AD_Goal_3] = config.AdGoal3ID;
    return *s;
}

State& S() {
    auto& s = Holder();
    if (s) return *s;
    // Without a services root (tests, tools) a new record's numbers apply and the tokens are empty.
    Bramblecast* root = Bramblecast::Stored();
    return Make(root ? root->BC_AppTrackingConfigAsset() : BC_AppTrackingConfig{});
}

// After a reset the next use reads the root's record again.
ENGINE_STATIC_RESET([] { Holder().reset(); });

constexpr int kGoalCount = 3;

}  // namespace

const BC_AppTrackingConfig& BC_AppTrackingAnalyticUtility::Config() {
    return S().config;
}

const std::string& BC_AppTrackingAnalyticUtility::GoalToken(AppTrackingAdGoalEventType goal) {
    // The map's operator[] adds an empty token for a goal it does not hold, so the returned
    // reference is valid either way.
    return S().tokens[goal];
}

void BC_AppTrackingAnalyticUtility::UseConfig(const BC_AppTrackingConfig& config) {
    // References obtained earlier from Config or GoalToken point into the state destroyed here and
    // must not be used afterwards.
    Make(config);
}

int BC_AppTrackingAnalyticUtility::BC_AD_INT_COUNT() {
    return engine::PlayerPrefs::GetInt(kIntCountKey, 0);
}
void BC_AppTrackingAnalyticUtility::SetBC_AD_INT_COUNT(int value) {
    engine::PlayerPrefs::SetInt(kIntCountKey, value);
}
int BC_AppTrackingAnalyticUtility::BC_AD_REW_COUNT() {
    return engine::PlayerPrefs::GetInt(kRewCountKey, 0);
}
void BC_AppTrackingAnalyticUtility::SetBC_AD_REW_COUNT(int value) {
    engine::PlayerPrefs::SetInt(kRewCountKey, value);
}

int BC_AppTrackingAnalyticUtility::GetAppTrackingAdGoalIndex() {
    return engine::PlayerPrefs::GetInt(kGoalIndexKey, 0);
}
int BC_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints() {
    return engine::PlayerPrefs::GetInt(kGoalPointsKey, 0);
}
void BC_AppTrackingAnalyticUtility::AddAppTrackingAdGoalIndex() {
    engine::PlayerPrefs::SetInt(kGoalIndexKey, GetAppTrackingAdGoalIndex() + 1);
}
void BC_AppTrackingAnalyticUtility::AddAppTrackingAdGoalPoints(int points) {
    engine::PlayerPrefs::SetInt(kGoalPointsKey, GetAppTrackingAdGoalPoints() + points);
}

// Points are added before the check, so the show that reaches a threshold sends its goal in the
// same call.
void BC_AppTrackingAnalyticUtility::SetInterstitialAdCount() {
    SetBC_AD_INT_COUNT(BC_AD_INT_COUNT() + 1);
    AddAppTrackingAdGoalPoints(Config().InterstitialPoint);
    CheckAndSendAppTrackingAdGoalEvent();
}

void BC_AppTrackingAnalyticUtility::SetRewardedAdCount() {
    SetBC_AD_REW_COUNT(BC_AD_REW_COUNT() + 1);
    AddAppTrackingAdGoalPoints(Config().RewardedPoint);
    CheckAndSendAppTrackingAdGoalEvent();
}

void BC_AppTrackingAnalyticUtility::CheckAndSendAppTrackingAdGoalEvent() {
    const std::vector<int>& thresholds = Config().GoalThresholdArray;
    // A threshold past the three goal tokens has no goal to send.
    const int last = std::min(static_cast<int>(thresholds.size()), kGoalCount);
    // Starts at the stored index, so goals already sent are passed over. With thresholds 5, 10,
    // 20, index 0 and 12 points, goals 0 and 1 are sent, the index becomes 2 and the third waits.
    // One call can therefore send several goals.
    for (int i = GetAppTrackingAdGoalIndex(); i < last; ++i) {
        if (GetAppTrackingAdGoalPoints() < thresholds[i]) continue;
        // The index moves only after the send returns; if the send throws, the goal remains next
        // in line.
        AdGoalEvent(i);
        AddAppTrackingAdGoalIndex();
    }
}

// The index is cast straight to the enum, so thresholds and enum values must keep the same order
// from 0. Callers pass 0 to 2.
void BC_AppTrackingAnalyticUtility::AdGoalEvent(int goalIndex) {
    AppTrackingEvent event(GoalToken(static_cast<AppTrackingAdGoalEventType>(goalIndex)));
    Bramblecast::AppTrackingManager().TrackEvent(event, false);
}

void BC_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(
    const std::string& eventToken, bool withGameProgressTracing,
    const std::optional<Pairs>& parameters) {
    if (eventToken.empty()) {
        engine::Log::Error(
            "Send App Tracking Analytic error \"EVENT TOKEN IS EMPTY\" - while sending {}",
            eventToken);
        return;
    }
    // A standard exception from building or sending the event is logged and goes no further, so
    // the caller carries on.
    try {
        AppTrackingEvent event(eventToken);
        if (parameters)
            for (const auto& pair : *parameters)
                event.addCallbackParameter(pair.first, pair.second);
        Bramblecast::AppTrackingManager().TrackEvent(event, withGameProgressTracing);
    } catch (const std::exception&) {
        engine::Log::Error("Send App Tracking Analytic exception - while sending {}", eventToken);
    }
}
