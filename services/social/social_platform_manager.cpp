#include "services/social/social_platform_manager.h"

#include <utility>

#include "engine/prefs/player_prefs.h"
#include "sdk/gameservices/game_services.h"

using sdk::GameServices;

engine::EventToken SocialPlatformManager::SubscribeAuthenticateCallback(
    AuthenticateHandler handler) {
    return AuthenticateCallback.Add(std::move(handler));
}
void SocialPlatformManager::UnsubscribeAuthenticateCallback(engine::EventToken token) {
    AuthenticateCallback.Remove(token);
}
engine::EventToken SocialPlatformManager::SubscribeReportScoreCalback(ReportScoreHandler handler) {
    return ReportScoreCalback.Add(std::move(handler));
}
void SocialPlatformManager::UnsubscribeReportScoreCalback(engine::EventToken token) {
    ReportScoreCalback.Remove(token);
}
engine::EventToken SocialPlatformManager::SubscribeReportProgressCallback(
    ReportProgressHandler handler) {
    return ReportProgressCallback.Add(std::move(handler));
}
void SocialPlatformManager::UnsubscribeReportProgressCallback(engine::EventToken token) {
    ReportProgressCallback.Remove(token);
}
engine::EventToken SocialPlatformManager::SubscribeIncrementAchievementCallback(
    IncrementAchievementHandler handler) {
    return IncrementAchievementCallback.Add(std::move(handler));
}
void SocialPlatformManager::UnsubscribeIncrementAchievementCallback(engine::EventToken token) {
    IncrementAchievementCallback.Remove(token);
}

void SocialPlatformManager::Initialize(bool logEnabled) {
    GameServices::SetDebugLogging(logEnabled);
    GameServices::Activate();
    if (IsLoggedin()) Authenticate();
}

void SocialPlatformManager::Authenticate(AuthenticateHandler callback) {
    if (IsAuthenticated()) return;
    GameServices::SignIn([this, callback = std::move(callback)](bool success) {
        if (success) SetIsLoggedin(true);
        AuthenticateCallback.Raise(success);
        if (callback) callback(success);
    });
}

bool SocialPlatformManager::IsAuthenticated() const {
    return GameServices::GetLocalUser().authenticated;
}

bool SocialPlatformManager::IsLoggedin() const {
    return engine::PlayerPrefs::GetInt(kLoggedinKey, 0) == 1;
}

void SocialPlatformManager::SetIsLoggedin(bool loggedin) {
    engine::PlayerPrefs::SetInt(kLoggedinKey, loggedin ? 1 : 0);
}

void SocialPlatformManager::ReportScore(long score, const std::string& boardID) {
    if (!IsAuthenticated()) return;
    GameServices::ReportScore(score, boardID, [this, score, boardID](bool sent) {
        ReportScoreCalback.Raise(score, boardID, sent);
    });
}

void SocialPlatformManager::ReportProgress(const std::string& achievementID, double progress) {
    if (!IsAuthenticated()) return;
    GameServices::ReportProgress(achievementID, progress,
                                 [this, achievementID, progress](bool sent) {
                                     ReportProgressCallback.Raise(achievementID, progress, sent);
                                 });
}

void SocialPlatformManager::IncrementAchievement(const std::string& achievementID, int steps) {
    if (!IsAuthenticated()) return;
    GameServices::IncrementAchievement(
        achievementID, steps, [this, achievementID, steps](bool sent) {
            IncrementAchievementCallback.Raise(achievementID, steps, sent);
        });
}

void SocialPlatformManager::ShowLeaderboards() {
    if (IsAuthenticated()) {
        GameServices::ShowLeaderboardUI();
        return;
    }
    Authenticate([](bool success) {
        if (success) GameServices::ShowLeaderboardUI();
    });
}

void SocialPlatformManager::ShowAchievements() {
    if (IsAuthenticated()) {
        GameServices::ShowAchievementsUI();
        return;
    }
    Authenticate([](bool success) {
        if (success) GameServices::ShowAchievementsUI();
    });
}

void SocialPlatformManager::SignOut() {
    GameServices::SignOut();
}

void SocialPlatformManager::OnApplicationPause(bool paused) {
    if (paused) SetIsLoggedin(IsAuthenticated());
}
