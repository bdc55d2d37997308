/*
 * Connects game events to the saved record. Initialize publishes the instance, loads the record
 * and subscribes the handlers; the static functions reach the same record through Data(). Level
 * money gathers in two session counters until the level completes, while money from elsewhere is
 * written at once and announced with the amount of the change. The record's setters store each
 * value, so handlers need no separate write.
 */
#include "core/game/game_data_manager.h"

#include "core/feedback/sound_manager.h"
#include "core/game/base_chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"
#include "core/ui/panels/game_panel_ui.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(GameDataManager);

engine::Event<int, const FeedbackList&> GameDataManager::RealScoreUpdated;
engine::Event<int, const FeedbackList&> GameDataManager::RealSecondaryScoreUpdated;
engine::Event<> GameDataManager::KeyCountUpdated;

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// source files initialize their globals.
engine::Ref<GameDataManager>& Instance_() {
    static engine::Ref<GameDataManager> instance;
    return instance;
}
// Drops the instance and the subscribers together, so listeners from one run are not called in the
// next.
ENGINE_STATIC_RESET([] {
    Instance_().reset();
    GameDataManager::RealScoreUpdated.Clear();
    GameDataManager::RealSecondaryScoreUpdated.Clear();
    GameDataManager::KeyCountUpdated.Clear();
});
}  // namespace

// Dereferences the instance without a check, so a static function that can run before Initialize
// has to ask HasInstance first, as IsSoundEnabled does.
GameData& GameDataManager::Data() {
    return Instance_()->_gameData;
}

void GameDataManager::Initialize() {
    Instance_() = this;
    // Loading comes before the subscriptions: an event handled earlier would add to zeros and
    // store the result over the saved balance.
    _gameData.LoadFromStorage();
    LevelManager::LevelSessionCompleted.Add(this, &GameDataManager::OnLevelSessionCompleted);
    LevelManager::LevelRestarted.Add(this, &GameDataManager::OnLevelRestarted);
    LevelManager::Scored.Add(this, &GameDataManager::OnLevelSessionScored);
    LevelManager::SecondaryScored.Add(this, &GameDataManager::OnLevelSessionSecondaryScored);
    RewardedKeysManager::BubblePopped.Add(this, &GameDataManager::OnChestMetaKeyBubblePopped);
    RewardedKeysManager::RewardedGameOpening.Add(this, &GameDataManager::OnChestMetaOpening);
    BaseChestBehaviour::ChestOpened.Add(this, &GameDataManager::OnChestMetaOpened);
    UI::Panels::GamePanelUI::VibrationButtonClicked.Add(this,
                                                        &GameDataManager::OnVibrationButtonClicked);
    UI::Overlays::Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Add(
        this, &GameDataManager::OnMoneyBubbleRewardedWatched);
}

bool GameDataManager::HasInstance() {
    return Instance_().get() != nullptr;
}
int GameDataManager::CurrentLevel() {
    return Data().CurrentLevel();
}
int GameDataManager::Score() {
    return Data().Score();
}
int GameDataManager::SecondaryScore() {
    return Data().SecondaryScore();
}
int GameDataManager::KeyCount() {
    return Data().CurrentKeyCount();
}
int GameDataManager::RewardedSpinCount() {
    return Data().RewardedSpinCount();
}
void GameDataManager::set_RewardedSpinCount(int value) {
    Data().set_RewardedSpinCount(value);
}

// The instance check must stay first, since Data() needs one. The player's own choice stays stored
// while the configuration keeps sound off, and applies again once it is on.
bool GameDataManager::IsSoundEnabled() {
    if (!HasInstance() || !GameConfig::UseSound()) return false;
    return Data().Sound();
}

// Stores the choice only; OnSoundButtonClicked also passes it to SoundManager.
void GameDataManager::set_IsSoundEnabled(bool value) {
    Data().set_Sound(value);
}

bool GameDataManager::IsVibrateEnabled() {
    return Data().Vibration();
}

// The event carries the change, not the new balance. The record is written first, so a listener
// that reads Score() already sees the sum.
void GameDataManager::OnBonusGameScored(int gainedScore) {
    Data().set_Score(Data().Score() + gainedScore);
    RealScoreUpdated.Raise(gainedScore, {});
}

void GameDataManager::OnSpendMoney(int price) {
    Data().set_Score(Data().Score() - price);
    // Spending is reported as a negative change: a price of 40 raises -40.
    RealScoreUpdated.Raise(-price, {});
}

// An exact balance is enough: 60 covers a price of 60 but not 61.
bool GameDataManager::DoesPlayerHaveXPrimaryMoney(int x) {
    return Data().Score() >= x;
}
bool GameDataManager::DoesPlayerHaveXSecondaryMoney(int x) {
    return Data().SecondaryScore() >= x;
}

// The result is not consulted. Without a session the money is still booked but the level index
// stays. Save has to remain after the setters, or the main file would miss their values. No
// RealScoreUpdated is raised for this money.
void GameDataManager::OnLevelSessionCompleted(const MiniGameResult&) {
    _gameData.set_Score(_gameData.Score() + _currentSessionScore);
    _gameData.set_SecondaryScore(_gameData.SecondaryScore() + _currentSessionSecondaryScore);
    // Without this, the next completed level would book the same money again.
    _currentSessionScore = 0;
    _currentSessionSecondaryScore = 0;
    // A lost level is not replayed either: the next load plays the next index.
    if (auto* session = LevelManager::Session())
        _gameData.set_CurrentLevel(session->CurrentLevelIndex() + 1);
    // The level just stored goes into the main file: a damaged journal can then cost at most
    // the level being played.
    engine::PlayerPrefs::Save();
}

// The stored balance needs no correction, because nothing scored in the level has reached it yet.
void GameDataManager::OnLevelRestarted() {
    _currentSessionScore = 0;
    _currentSessionSecondaryScore = 0;
}

// Held in memory only, so leaving the program in mid-level loses it. Scores of 15 and 5 wait here
// as 20.
void GameDataManager::OnLevelSessionScored(int score, const FeedbackList&) {
    _currentSessionScore += score;
}

void GameDataManager::OnLevelSessionSecondaryScored(int score, const FeedbackList&) {
    _currentSessionSecondaryScore += score;
}

// Keys are stored at once and are not tied to the level, so a restart does not take them back.
void GameDataManager::OnChestMetaKeyBubblePopped() {
    _gameData.set_CurrentKeyCount(_gameData.CurrentKeyCount() + 1);
    KeyCountUpdated.Raise();
}

// Sets zero instead of subtracting a price, so surplus keys go as well.
void GameDataManager::OnChestMetaOpening() {
    _gameData.set_CurrentKeyCount(0);
    KeyCountUpdated.Raise();
}

// The unnamed flag has no effect on the booking; only the last one chooses the currency.
void GameDataManager::OnChestMetaOpened(int gainedMoneyAmount, bool, bool gainedPrimaryScore) {
    if (gainedPrimaryScore) {
        _gameData.set_Score(_gameData.Score() + gainedMoneyAmount);
        RealScoreUpdated.Raise(gainedMoneyAmount, {});
    } else {
        _gameData.set_SecondaryScore(_gameData.SecondaryScore() + gainedMoneyAmount);
        RealSecondaryScoreUpdated.Raise(gainedMoneyAmount, {});
    }
}

void GameDataManager::OnVibrationButtonClicked() {
    _gameData.set_Vibration(!_gameData.Vibration());
}

// The flag has the opposite sense to the one in OnChestMetaOpened: true means secondary money here
// and primary money there. The feedback list is passed on to the listeners, where the other
// bookings send an empty one.
void GameDataManager::OnMoneyBubbleRewardedWatched(int gainedMoneyAmount, bool gainedSecondaryScore,
                                                   const FeedbackList& feedbackList) {
    if (gainedSecondaryScore) {
        _gameData.set_SecondaryScore(_gameData.SecondaryScore() + gainedMoneyAmount);
        RealSecondaryScoreUpdated.Raise(gainedMoneyAmount, feedbackList);
    } else {
        _gameData.set_Score(_gameData.Score() + gainedMoneyAmount);
        RealScoreUpdated.Raise(gainedMoneyAmount, feedbackList);
    }
}

// The choice is stored before SoundManager is called, so a read of the record during that call
// finds the new value.
void GameDataManager::OnSoundButtonClicked(bool value) {
    _gameData.set_Sound(value);
    SoundManager::ActivateSound(value);
}

}  // namespace Managers
