#pragma once
// Stand-in for the game-services platform's client: sign-in (answering on a later frame with
// success or failure), the local user, leaderboard scores and achievements (each answered on a
// later frame with whether it was sent), and the platform's leaderboard and achievements
// screens, which are recorded and never drawn. Calls and answers are recorded to
// "game-services.jsonl".
//
// Settings (section "gameservices"):
//   "signIn":           "success" or "failure": what every sign-in answers
//   "signInDelay":      when it answers, a Delay ({"frames": 2} by default)
//   "userId", "userName": the local user once signed in
//   "sent":             whether scores and achievements reach the platform (true by default)
//   "answerDelay":      when a score or achievement is answered, a Delay ({"frames": 1})
#include <functional>
#include <string>

#include "engine/content/reflect.h"
#include "sdk/core/delivery.h"

namespace sdk {

struct GameServicesSettings {
    std::string signIn = "success";
    Delay signInDelay = Delay::Frames(2);
    std::string userId = "stand-in-player";
    std::string userName = "Stand-in Player";
    bool sent = true;
    Delay answerDelay = Delay::Frames(1);
    void Reflect(engine::Fields& f);
};

struct LocalUser {
    std::string id;
    std::string userName;
    bool authenticated = false;
};

class GameServices {
public:
    using Answer = std::function<void(bool)>;

    static GameServicesSettings& Settings();

    static void SetDebugLogging(bool enabled);
    // Makes this platform the one the social calls go to.
    static void Activate();
    // Answers once on the main thread after the scripted delay; the local user is signed in
    // from that frame on when it succeeded.
    static void SignIn(Answer onAnswer);
    static void SignOut();
    static LocalUser GetLocalUser();

    static void ReportScore(long score, const std::string& boardID, Answer onAnswer);
    static void ReportProgress(const std::string& achievementID, double progress, Answer onAnswer);
    static void IncrementAchievement(const std::string& achievementID, int steps, Answer onAnswer);

    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
};

}  // namespace sdk
