#include "services/devtwins/social_platform_manager.h"

#include <utility>

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "services/social/social_platform_manager.h"

namespace Development {
namespace {
bool s_localUserAuthenticated = false;
ENGINE_STATIC_RESET([] { s_localUserAuthenticated = false; });
}  // namespace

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

void SocialPlatformManager::Initialize(bool) {
    if (IsLoggedin()) Authenticate();
}

void SocialPlatformManager::Authenticate(AuthenticateHandler callback) {
    if (IsAuthenticated()) return;
    s_localUserAuthenticated = true;
    SetIsLoggedin(true);
    AuthenticateCallback.Raise(true);
    if (callback) callback(true);
}

bool SocialPlatformManager::IsAuthenticated() const {
    return s_localUserAuthenticated;
}

bool SocialPlatformManager::IsLoggedin() const {
    return engine::PlayerPrefs::GetInt(::SocialPlatformManager::kLoggedinKey, 0) == 1;
}

void SocialPlatformManager::SetIsLoggedin(bool loggedin) {
    engine::PlayerPrefs::SetInt(::SocialPlatformManager::kLoggedinKey, loggedin ? 1 : 0);
}

void SocialPlatformManager::ReportScore(long score, const std::string& boardID) {
    if (IsAuthenticated()) ReportScoreCalback.Raise(score, boardID, true);
}

void SocialPlatformManager::ReportProgress(const std::string& achievementID, double progress) {
    if (IsAuthenticated()) ReportProgressCallback.Raise(achievementID, progress, true);
}

void SocialPlatformManager::IncrementAchievement(const std::string& achievementID, int steps) {
    if (IsAuthenticated()) IncrementAchievementCallback.Raise(achievementID, steps, true);
}

void SocialPlatformManager::ShowLeaderboards() {
    if (!IsAuthenticated()) Authenticate();
}

void SocialPlatformManager::ShowAchievements() {
    if (!IsAuthenticated()) Authenticate();
}

void SocialPlatformManager::OnApplicationPause(bool paused) {
    if (paused) SetIsLoggedin(IsAuthenticated());
}

}  // namespace Development
