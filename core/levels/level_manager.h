#pragma once
// Decides which authored level record plays at each level index, keeps the record of the
// running level, and turns the minigame host's per-minigame events into the game-wide level
// events. Level index n plays play-list record n modulo the record count, so the game loops.
#include <any>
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

    // The one read-only view of the running level; every read goes to the current session.
    class SessionData {
    public:
        SessionData(std::function<LevelIDs()> levelID, std::function<int()> levelIndex,
                    std::function<int()> moddedLevelIndex, std::function<int()> shreddedCount,
                    std::function<int()> placedCount, std::function<int()> moneyCount,
                    std::function<std::optional<MiniGameTypes>()> miniGameType,
                    std::function<int()> score, std::function<int()> secondaryScore,
                    std::function<int()> miniGameLevelIndex,
                    std::function<bool()> isPrimaryMoneyBubbledLevel,
                    std::function<bool()> isSecondaryMoneyBubbledLevel,
                    std::function<bool()> isKeyUsingLevel,
                    std::function<std::string()> gameDescription,
                    std::function<bool()> hasPlayedThisMiniGameBefore,
                    std::function<std::string()> gameType);

        LevelIDs CurrentLevelID() const { return _levelID(); }
        int CurrentLevelIndex() const { return _levelIndex(); }
        int ModdedLevelIndex() const { return _moddedLevelIndex(); }
        int CurrentLevelSessionShreddedCount() const { return _shreddedCount(); }
        int CurrentLevelSessionPlacedCount() const { return _placedCount(); }
        int CurrentLevelSessionStartMoneyCount() const { return _moneyCount(); }
        int CurrentLevelSessionMoneysLeftCount() const {
            return CurrentLevelSessionStartMoneyCount() - CurrentLevelSessionPlacedCount() -
                   CurrentLevelSessionShreddedCount();
        }
        // NotTheFather when the session has no kind.
        MiniGameTypes MiniGameType() const {
            return _miniGameType().value_or(MiniGameTypes::NotTheFather);
        }
        int Score() const { return _score(); }
        int SecondaryScore() const { return _secondaryScore(); }
        int MiniGameLevelIndex() const { return _miniGameLevelIndex(); }
        bool IsPrimaryMoneyBubbledLevel() const { return _isPrimaryMoneyBubbledLevel(); }
        bool IsSecondaryMoneyBubbledLevel() const { return _isSecondaryMoneyBubbledLevel(); }
        bool IsKeyUsingLevel() const { return _isKeyUsingLevel(); }
        bool HasPlayedThisMiniGameBefore() const { return _hasPlayedThisMiniGameBefore(); }
        std::string GameDescription() const { return _gameDescription(); }
        std::string GameType() const { return _gameType(); }

    private:
        std::function<LevelIDs()> _levelID;
        std::function<int()> _levelIndex;
        std::function<int()> _moddedLevelIndex;
        std::function<int()> _shreddedCount;
        std::function<int()> _placedCount;
        std::function<int()> _moneyCount;
        std::function<std::optional<MiniGameTypes>()> _miniGameType;
        std::function<int()> _score;
        std::function<int()> _secondaryScore;
        std::function<int()> _miniGameLevelIndex;
        std::function<bool()> _isPrimaryMoneyBubbledLevel;
        std::function<bool()> _isSecondaryMoneyBubbledLevel;
        std::function<bool()> _isKeyUsingLevel;
        std::function<std::string()> _gameDescription;
        std::function<bool()> _hasPlayedThisMiniGameBefore;
        std::function<std::string()> _gameType;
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
