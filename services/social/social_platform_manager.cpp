/*
 * Passes sign-in, reports and screens on to the static GameServices client and turns its answers
 * into the events of the base class. Each request checks IsAuthenticated first: a report is
 * dropped when signed out, while a screen request signs in and opens the screen from the sign-in
 * callback.
 */
#include "services/social/social_platform_manager.h"

#include <utility>

#include "sdk/gameservices/game_services.h"

using sdk::GameServices;

void SocialPlatformManager::Initialize(bool logEnabled) {
    GameServices::SetDebugLogging(logEnabled);
    GameServices::Activate();
    if (IsLoggedin()) Authenticate();
}

// When already signed in this returns at once, without running the callback or raising the event,
// so a caller that needs an answer checks IsAuthenticated first.
void SocialPlatformManager::Authenticate(AuthenticateHandler callback) {
    if (IsAuthenticated()) return;
    GameServices::SignIn([this, callback = std::move(callback)](bool success) {
        // The mark is stored before anyone is told, so a handler that asks IsLoggedin after a
        // success gets true. A failure leaves the mark as it was.
        if (success) SetIsLoggedin(true);
        AuthenticateCallback.Raise(success);
        if (callback) callback(success);
    });
}

bool SocialPlatformManager::IsAuthenticated() const {
    return GameServices::GetLocalUser().authenticated;
}

void SocialPlatformManager::ReportScore(long score, const std::string& boardID) {
    if (!IsAuthenticated()) return;
    // The board name is captured as a copy, because the caller's string may be gone by the time
    // the answer arrives.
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
    // This branch is needed because Authenticate would not run the callback for a player who is
    // already signed in.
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
