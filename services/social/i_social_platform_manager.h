/*
 * Declares the calls through which game code signs a player in, reports scores and achievements
 * and opens the platform's screens, without tying it to an implementation. The requests return
 * void, so outcomes come back through handlers, whose last bool tells success. Each Subscribe call
 * returns a token, and the matching Unsubscribe takes that token to drop the handler.
 */
#pragma once
// The game-services platform: sign-in, a mark that remembers it across runs, leaderboard
// scores, achievements and the platform's two screens.
#include <functional>
#include <string>

#include "engine/core/event.h"

class ISocialPlatformManager {
public:
    using AuthenticateHandler = std::function<void(bool)>;
    using ReportScoreHandler = std::function<void(long, const std::string&, bool)>;
    using ReportProgressHandler = std::function<void(const std::string&, double, bool)>;
    using IncrementAchievementHandler = std::function<void(const std::string&, int, bool)>;

    virtual ~ISocialPlatformManager() = default;

    virtual engine::EventToken SubscribeAuthenticateCallback(AuthenticateHandler handler) = 0;
    virtual void UnsubscribeAuthenticateCallback(engine::EventToken token) = 0;
    virtual engine::EventToken SubscribeReportScoreCalback(ReportScoreHandler handler) = 0;
    virtual void UnsubscribeReportScoreCalback(engine::EventToken token) = 0;
    virtual engine::EventToken SubscribeReportProgressCallback(ReportProgressHandler handler) = 0;
    virtual void UnsubscribeReportProgressCallback(engine::EventToken token) = 0;
    virtual engine::EventToken SubscribeIncrementAchievementCallback(
        IncrementAchievementHandler handler) = 0;
    virtual void UnsubscribeIncrementAchievementCallback(engine::EventToken token) = 0;

    virtual void Initialize(bool logEnabled) = 0;
    // A default argument follows the static type of the caller's pointer, so an override has to
    // repeat nullptr for calls through either type to mean the same.
    virtual void Authenticate(AuthenticateHandler callback = nullptr) = 0;
    // Asks for the live state, while IsLoggedin answers from the stored mark; the two can differ,
    // for example after a sign-out with no pause since.
    virtual bool IsAuthenticated() const = 0;
    virtual bool IsLoggedin() const = 0;
    virtual void SetIsLoggedin(bool loggedin) = 0;
    virtual void ReportScore(long score, const std::string& boardID) = 0;
    virtual void ReportProgress(const std::string& achievementID, double progress) = 0;
    virtual void IncrementAchievement(const std::string& achievementID, int steps) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void SignOut() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
};
