#pragma once
// The game's configuration: built-in values, read through copies, and the parser that turns a
// level-order text into the level order and the two micro-game orders. Class-wide state,
// restored to the built-in values by the statics reset.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/levels/level_ids.h"
#include "core/levels/mini_game_types.h"
#include "engine/core/event.h"

class GameConfig {
public:
    static constexpr const char* kLevelOrderError =
        "Remote LevelIDs are mismatched! Please Try Updating The Application";

    static engine::Event<> SensitivityChanged;

    // Copies: changing them leaves the configuration as it is.
    static std::vector<LevelIDs> LevelOrder();
    static std::vector<int> FrontMicroGameOrder();
    static std::vector<int> EndMicroGameOrder();
    static std::vector<std::string> GamesHavingPrimaryMoneyBubble();
    static std::vector<std::string> GamesHavingSecondaryMoneyBubble();
    static std::vector<std::string> GamesHavingKeyBubble();
    static std::vector<std::string> GamesHavingToolset();
    static std::vector<std::string> GamesHavingTutorialHand();

    static bool CanShowKeySlotsOverlay();
    static bool IsDescriptionsActive();
    static bool UseSkipFailScreen();
    static bool UseDelayForFail();
    static bool UseSound();
    static int RateUsShowInEachXCall();
    static int ShowRateUsAfterLevel();
    static int NormalChestMinScore();
    static int NormalChestMaxScore();
    static int MegaChestMinScore();
    static int MegaChestMaxScore();
    static float Sensitivity();
    static float AdShowWithADelayAmount();
    static bool IsRoseButtonRewarded();
    static void set_IsRoseButtonRewarded(bool value);

    // The kind's own table, or nothing.
    static const std::map<std::string, std::string>* GetMiniGameConfig(MiniGameTypes miniGameType);
    // A letter without a description reads as "" and is reported once.
    static std::string GetMiniGameDescription(const std::string& miniGameLabel);
    static bool CanGameShowPrimaryMoneyBubble(const std::string& gameType);
    static bool CanGameShowSecondaryMoneyBubble(const std::string& gameType);
    static bool CanGameShowCollectableKeys(const std::string& gameType);
    static bool CanGameShowToolset(const std::string& gameType);
    static bool CanGameTutorialHand(const std::string& gameType);

    static void SetLevelOrder(const std::vector<LevelIDs>& levelOrder);
    static void SetFrontMicroGameOrder(const std::vector<int>& frontMicroGameOrder);
    static void SetEndMicroGameOrder(const std::vector<int>& endMicroGameOrder);
    static void SetPrimaryMoneyBubbleGames(const std::vector<std::string>& moneyBubbleGames);
    static void SetSecondaryMoneyBubbleGames(const std::vector<std::string>& moneyBubbleGames);
    static void SetKeyUsingGames(const std::vector<std::string>& keyBubbleGames);
    static void SetToolsetUsingGames(const std::vector<std::string>& toolsetGames);
    static void SetTutorialHandGames(const std::vector<std::string>& tutorialGames);
    static void SetMiniGameConfig(MiniGameTypes miniGameType, const std::string& key,
                                  const std::string& value);
    static void SetSensitivity(float sensitivity);
    static void SetAdShowDelay(float delay);
    static void SetDescriptionStatus(bool state);
    static void SetRateUsShowInEachXCall(int x);
    static void SetShowRateUsAfterLevel(int x);
    static void SetUseSkipFailScreen(bool state);
    static void SetUseDelayForFail(bool state);
    static void SetUseSound(bool state);
    static void SetCanShowKeySlotsOverlay(bool canShow);
    static void SetRoseRewarded(bool isRewarded);

    // Parses the built-in order unless a level order is already set.
    static void LevelOrderParse();
    // On success sets the three orders; on any bad item logs the error and sets nothing.
    static void LevelOrderParser(const std::string& levelOrderCSV);
    static std::vector<std::string> CSVToStringArray(const std::string& commaSeparatedValues);

    // The built-in order (90 codes) and the text LevelOrderParse built from it.
    static const std::vector<std::string>& LocalLevelOrderArray();
    static const std::string& LocalLevelOrderParsedString();

    // Restores every built-in value (the statics reset calls it).
    static void ResetToBuiltIn();
};
