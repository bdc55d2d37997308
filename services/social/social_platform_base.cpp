/*
 * Forwards subscriptions to the four result events and keeps the sign-in mark in the player
 * preferences. The events are raised by the derived class, which also supplies IsAuthenticated,
 * the live state that the pause handler copies into the mark.
 */
#include "services/social/social_platform_base.h"

#include <utility>

#include "engine/prefs/player_prefs.h"

engine::EventToken SocialPlatformBase::SubscribeAuthenticateCallback(AuthenticateHandler handler) {
    return AuthenticateCallback.Add(std::move(handler));
}
void SocialPlatformBase::UnsubscribeAuthenticateCallback(engine::EventToken token) {
    AuthenticateCallback.Remove(token);
}
engine::EventToken SocialPlatformBase::SubscribeReportScoreCalback(ReportScoreHandler handler) {
    return ReportScoreCalback.Add(std::move(handler));
}
void SocialPlatformBase::UnsubscribeReportScoreCalback(engine::EventToken token) {
    ReportScoreCalback.Remove(token);
}
engine::EventToken SocialPlatformBase::SubscribeReportProgressCallback(
    ReportProgressHandler handler) {
    return ReportProgressCallback.Add(std::move(handler));
}
void SocialPlatformBase::UnsubscribeReportProgressCallback(engine::EventToken token) {
    ReportProgressCallback.Remove(token);
}
engine::EventToken SocialPlatformBase::SubscribeIncrementAchievementCallback(
    IncrementAchievementHandler handler) {
    return IncrementAchievementCallback.Add(std::move(handler));
}
void SocialPlatformBase::UnsubscribeIncrementAchievementCallback(engine::EventToken token) {
    IncrementAchievementCallback.Remove(token);
}

// A missing key reads as 0, so an install that has not signed in yet gives false, as does any
// stored value other than 1.
bool SocialPlatformBase::IsLoggedin() const {
    return engine::PlayerPrefs::GetInt(kLoggedinKey, 0) == 1;
}

void SocialPlatformBase::SetIsLoggedin(bool loggedin) {
    engine::PlayerPrefs::SetInt(kLoggedinKey, loggedin ? 1 : 0);
}

// Acts on the pause only, and overwrites the mark both ways: a 1 left from an earlier sign-in
// becomes 0 if the player has signed out since.
void SocialPlatformBase::OnApplicationPause(bool paused) {
    if (paused) SetIsLoggedin(IsAuthenticated());
}
