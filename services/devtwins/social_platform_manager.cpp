/*
 * Simulates a social platform with one file-level flag for the signed-in user and the base's
 * stored login mark, which outlasts it. Signing in sets both, and reports are answered through the
 * base's events only while the flag is set.
 */
#include "services/devtwins/social_platform_manager.h"

#include "engine/core/statics.h"

namespace Development {
namespace {
bool s_localUserAuthenticated = false;
ENGINE_STATIC_RESET([] { s_localUserAuthenticated = false; });
}  // namespace

void SocialPlatformManager::Initialize(bool) {
    // The stored mark means an earlier run signed in, so this run signs in again unasked; without
    // it the player stays signed out.
    if (IsLoggedin()) Authenticate();
}

void SocialPlatformManager::Authenticate(AuthenticateHandler callback) {
    if (IsAuthenticated()) return;
    s_localUserAuthenticated = true;
    // The flag and the mark are both set before the event goes out, so a handler that asks already
    // finds the user signed in.
    SetIsLoggedin(true);
    AuthenticateCallback.Raise(true);
    if (callback) callback(true);
}

bool SocialPlatformManager::IsAuthenticated() const {
    return s_localUserAuthenticated;
}

void SocialPlatformManager::ReportScore(long score, const std::string& boardID) {
    // A report made while signed out is dropped, not queued: no event is raised for it, then or
    // after a later sign-in.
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

}  // namespace Development
