#pragma once
// Decides which authored level record plays at each level index, keeps the record of the
// running level, and turns the minigame host's per-minigame events into the game-wide level
// events. Level index n plays play-list record n modulo the record count, so the game loops.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/levels/level_data.h"
#include "core/levels/level_data_list.h"
#include "core/levels/mini_game_result.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Managers {

class LevelManager : public engine::Script {
    ENGINE_COMPONENT(LevelManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    static constexpr const char* kNoLevelsFound = "No Levels Found!";
    static constexpr const char* kMiniGamePlayedKeyPrefix = "MiniGamePlayed_";

    // The session record of the loaded level.
    class PrivateSessionData {
    public:
        int CurrentLevelIndex = 0;
        int ThisLevelShreddedMoneyCount = 0;
        int ThisLevelPlacedMoneyCount = 0;
        int MiniGameLevelIndex = 0;
        int Score = 0;
        int SecondaryScore = 0;
        LevelIDs CurrentLevelId = LevelIDs::Aa;
        std::optional<MiniGameTypes> MiniGameType;

        int MoneyCount() const { return 0; }
        bool IsPrimaryMoneyBubbledLevel() const { return _isPrimaryMoneyBubbledLevel; }
        bool IsSecondaryMoneyBubbledLevel() const { return _isSecondaryMoneyBubbledLevel; }
        bool IsKeyUsingLevel() const { return _isKeyUsingLevel; }
        bool HasPlayedThisMiniGameBefore() const { return _hasPlayedThisMiniGameBefore; }
        const std::string& GameDescription() const { return _gameDescription; }
        const std::string& GameType() const { return _gameType; }

    private:
        friend class LevelManager;
        bool _isPrimaryMoneyBubbledLevel = false;
        bool _isSecondaryMoneyBubbledLevel = false;
        bool _isKeyUsingLevel = false;
        bool _hasPlayedThisMiniGameBefore = false;
        std::string _gameDescription;
        std::string _gameType;
    };

    // The one read-only view of the running level. Every read goes to the level manager's
    // current session record when it is made, so the view always shows the loaded level; once the
    // manager is gone it reads the defaults.
    class SessionData {
    public:
        explicit SessionData(LevelManager* manager);

        LevelIDs CurrentLevelID() const;
        int CurrentLevelIndex() const;
        int ModdedLevelIndex() const;
        int CurrentLevelSessionShreddedCount() const;
        int CurrentLevelSessionPlacedCount() const;
        int CurrentLevelSessionStartMoneyCount() const;
        int CurrentLevelSessionMoneysLeftCount() const {
            return CurrentLevelSessionStartMoneyCount() - CurrentLevelSessionPlacedCount() -
                   CurrentLevelSessionShreddedCount();
        }
        // NotTheFather when the session has no kind.
        MiniGameTypes MiniGameType() const;
        int Score() const;
        int SecondaryScore() const;
        int MiniGameLevelIndex() const;
        bool IsPrimaryMoneyBubbledLevel() const;
        bool IsSecondaryMoneyBubbledLevel() const;
        bool IsKeyUsingLevel() const;
        bool HasPlayedThisMiniGameBefore() const;
        std::string GameDescription() const;
        std::string GameType() const;

    private:
        // The manager's session record of the moment; null before the first load or without it.
        const PrivateSessionData* Current() const;
        // read(record) of the current record, or the fallback without one.
        template <typename T, typename F>
        T Read(T fallback, F read) const {
            const PrivateSessionData* s = Current();
            return s ? T(read(*s)) : fallback;
        }
        engine::Ref<LevelManager> _manager;
    };

    static engine::Event<bool> LevelDataLoaded;
    static engine::Event<> LevelSessionStarted;
    static engine::Event<> FrontMicroGameStarted;
    static engine::Event<> FrontMicroGameFinished;
    static engine::Event<> EndMicroGameStarted;
    static engine::Event<> EndMicroGameFinished;
    static engine::Event<const MiniGameResult&> LevelSessionCompleted;
    static engine::Event<> LevelRestarted;
    static engine::Event<> MoneyCountChanged;
    static engine::Event<int, const FeedbackList&> Scored;
    static engine::Event<int, const FeedbackList&> SecondaryScored;
    static engine::Event<int, const FeedbackList&> NonMiniGameRelatedScoreUpdated;
    static engine::Event<int, const FeedbackList&> NonMiniGameRelatedSecondaryScoreUpdated;

    // Set once the first level has loaded.
    static bool IsInitialized();
    // Empty before Initialize and after an Initialize that found no levels.
    static const SessionData* Session();

    virtual void Initialize(const LevelDataList& levelList);
    void LoadLevel(int levelIndex, bool restarted);
    void LoadNextLevel();
    MiniGameTypes GetNextMiniGameType() const;

    void OnLevelSessionCompleted(const MiniGameResult& obj);
    void OnRestartLevelClicked();
    void OnMiniGameScored(int score, const FeedbackList& feedbackList);
    void OnMiniGameSecondaryScored(int score, const FeedbackList& feedbackList);
    void OnMiniGameRestartedWithoutOwnRestartOption();
    void OnMiniGameRestartedWithHasOwnRestartOption();
    void OnRealScoreUpdated(int changeAmount, const FeedbackList& feedbackList);
    void OnRealSecondaryScoreUpdated(int changeAmount, const FeedbackList& feedbackList);

    // The ordered records used for play.
    const std::vector<GameMechBehaviours::Level::LevelData>& levels() const { return _levels; }
    const PrivateSessionData* currentSession() const { return _currentSession.get(); }
    // Relays of the current load still waiting for their event (tests watch they never pile up).
    int attachedRelayCount() const;

    void OnDestroy() override;

private:
    void DetachRelays();
    void AttachRelays();
    std::unique_ptr<PrivateSessionData> BuildSession(
        int levelIndex, const GameMechBehaviours::Level::LevelData& record) const;

    GameMechBehaviours::Level::LevelData _currentLevelData;
    std::unique_ptr<PrivateSessionData> _currentSession;
    std::vector<GameMechBehaviours::Level::LevelData> _levels;

    struct Relay {
        std::function<bool()> detach;
        bool attached = false;
    };
    std::array<Relay, 6> _relays;
};

}  // namespace Managers
