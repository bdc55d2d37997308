#pragma once
// Saved progress. Money a minigame scores is held for the level and committed when the level
// session completes (won or lost) or dropped when it restarts; money and keys from the meta game
// are booked at once and reported so the running level total follows.
#include "core/game/game_data.h"
#include "core/levels/feedback_type.h"
#include "core/levels/mini_game_result.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Managers {

class GameDataManager : public engine::Script {
    ENGINE_COMPONENT(GameDataManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    static engine::Event<int, const FeedbackList&> RealScoreUpdated;
    static engine::Event<int, const FeedbackList&> RealSecondaryScoreUpdated;
    static engine::Event<> KeyCountUpdated;

    virtual void Initialize();

    // Valid once Initialize has run.
    static bool HasInstance();
    static int CurrentLevel();
    static int Score();
    static int SecondaryScore();
    static int KeyCount();
    static int RewardedSpinCount();
    static void set_RewardedSpinCount(int value);
    // Off without a manager or while the configuration has sound off.
    static bool IsSoundEnabled();
    static void set_IsSoundEnabled(bool value);
    static bool IsVibrateEnabled();
    static void OnBonusGameScored(int gainedScore);
    // No floor: callers check the balance first.
    static void OnSpendMoney(int price);
    static bool DoesPlayerHaveXPrimaryMoney(int x);
    static bool DoesPlayerHaveXSecondaryMoney(int x);

    void OnLevelSessionCompleted(const MiniGameResult& b);
    void OnLevelRestarted();
    void OnLevelSessionScored(int score, const FeedbackList& feedbackList);
    void OnLevelSessionSecondaryScored(int score, const FeedbackList& feedbackList);
    void OnChestMetaKeyBubblePopped();
    void OnChestMetaOpening();
    void OnChestMetaOpened(int gainedMoneyAmount, bool IsRewarded, bool gainedPrimaryScore);
    void OnVibrationButtonClicked();
    void OnMoneyBubbleRewardedWatched(int gainedMoneyAmount, bool gainedSecondaryScore,
                                      const FeedbackList& feedbackList);
    void OnSoundButtonClicked(bool value);

    // The level's money not yet saved.
    int currentSessionScore() const { return _currentSessionScore; }
    int currentSessionSecondaryScore() const { return _currentSessionSecondaryScore; }

private:
    static GameData& Data();

    GameData _gameData;
    int _currentSessionScore = 0;
    int _currentSessionSecondaryScore = 0;
};

}  // namespace Managers
