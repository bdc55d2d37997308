/*
 * Runs the game manager inside a built test scene and checks start-up order, the level-end flow,
 * the money overlays and the stop on a missing manager. A test sets the prefs and configuration it
 * needs first, builds the scene, calls Start and then drives the minigame through the scene's
 * host. The scene's trace records the order in which managers and level events came.
 */
#include "core/game/game_manager.h"

#include <gtest/gtest.h>

#include "core/game/assets_manager.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/levels/level_manager.h"
#include "core/testing/game_core_scene.h"
#include "core/ui/popups/x3_collect_popup_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/expect_error.h"

namespace {

using core::testing::GameCoreScene;
using Managers::GameDataManager;
using Managers::LevelManager;
using Managers::MiniGameResult;

class GameManagerTest : public ::testing::Test {
protected:
    // A fixture member, so each test gets its own world, made before the test body and gone after
    // it.
    engine::testing::TestWorld world;
};

TEST_F(GameManagerTest, StartUpInitialisesTheManagersInOrderAndPlaysTheSavedLevelBeforeRating) {
    // Saved progress must be in the prefs before Start, since the level manager loads its level
    // during start-up.
    engine::PlayerPrefs::SetInt("__FISHLEVELSAVEKEY__", 7);
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    // Added before Start to catch the first level's events, which are raised while the level
    // manager initialises.
    LevelManager::LevelSessionStarted.Add([&] { scene.trace.Add("LevelSessionStarted"); });
    LevelManager::LevelDataLoaded.Add([&](bool restarted) {
        scene.trace.Add(restarted ? "LevelDataLoaded(restarted)" : "LevelDataLoaded");
    });
    EXPECT_FALSE(GameManager::Initialized());

    scene.Start();

    // The level events sit between LevelManager and RateUsManager, which shows that the first
    // level starts before the last two managers do.
    EXPECT_EQ(scene.trace.lines,
              (std::vector<std::string>{"RewardedObjectManager", "AssetsManager", "GameDataManager",
                                        "UIManager", "MiniGameSystemManager",
                                        "MicroGameSystemManager", "RewardedKeysManager",
                                        "TutorialManager", "LevelManager", "LevelDataLoaded",
                                        "LevelSessionStarted", "RateUsManager", "SoundManager"}));
    EXPECT_TRUE(GameManager::Initialized());
    EXPECT_TRUE(LevelManager::IsInitialized());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    // Level 7 of the built-in order is Da.
    ASSERT_EQ(scene.host->starts.size(), 1u);
    EXPECT_EQ(LevelManager::Session()->CurrentLevelIndex(), 7);
    EXPECT_EQ(LevelManager::Session()->CurrentLevelID(), LevelIDs::Da);
    EXPECT_EQ(scene.host->starts[0].type, MiniGameTypes::CameramanChase);
    EXPECT_FALSE(scene.host->starts[0].restarted);
    EXPECT_EQ(GameConfig::LevelOrder().size(), 90u);

    EXPECT_EQ(GameManager::LevelManager(), scene.levelManager);
    EXPECT_EQ(GameManager::GameDataManager(), scene.gameData);
    EXPECT_EQ(GameManager::UIManager(), scene.ui);
    EXPECT_EQ(GameManager::MiniGameSystemManager(), scene.host);
    EXPECT_EQ(GameManager::AssetsManager(), Managers::AssetsManager::Instance());
    EXPECT_NE(GameManager::SoundManager(), nullptr);
}

TEST_F(GameManagerTest, TheRatingManagerSeesTheFirstLevelsCompletionButNotItsStart) {
    // With a threshold of 1, finishing index 0 gives 0 + 1 >= 1 and asks once; the start alone
    // must ask nothing.
    GameConfig::SetShowRateUsAfterLevel(1);
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    EXPECT_EQ(scene.services.rating().rateCalls, 0);
    scene.host->Finish(true);
    EXPECT_EQ(scene.services.rating().rateCalls, 1);
}

TEST_F(GameManagerTest, LevelEndPopupOpensBeforeSavedProgressCommitsTheMoney) {
    engine::PlayerPrefs::SetInt("__SCORESAVEKEY__", 100);
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    scene.host->Score(15);
    scene.host->Finish(true);

    ASSERT_EQ(scene.levelEndPopup->openings.size(), 1u);
    auto& opening = scene.levelEndPopup->openings[0];
    // Captured when the popup opened, so these are the values before the commit: score 100 and
    // level 0 here, 100 + 15 = 115 and level 1 once Finish returns.
    EXPECT_EQ(opening.savedScore, 100);
    EXPECT_EQ(opening.savedLevel, 0);
    auto* result = std::any_cast<MiniGameResult>(&opening.parameters);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*result, (MiniGameResult{true, false}));
    EXPECT_EQ(Managers::UIManager::ActivePopupType(), PopupTypes::LevelEndPopup);
    EXPECT_EQ(GameDataManager::Score(), 115);
    EXPECT_EQ(GameDataManager::CurrentLevel(), 1);
}

TEST_F(GameManagerTest, NextLevelFromThePopupLoadsTheFollowingIndex) {
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    // Moving on does not depend on passing true to Finish: false still leads from index 0 to 1.
    scene.host->Finish(false);
    scene.NextLevel();
    EXPECT_EQ(LevelManager::Session()->CurrentLevelIndex(), 1);
    EXPECT_EQ(LevelManager::Session()->CurrentLevelID(), LevelIDs::Ra);
    // Raised directly to show that closing the x3 screen takes the same step, from 1 to 2.
    UI::Popups::x3CollectPopupUI::ClosingX3Screen.Raise();
    EXPECT_EQ(LevelManager::Session()->CurrentLevelIndex(), 2);
}

TEST_F(GameManagerTest, MoneyBubbleOverlaysOpenWithThePlayPhaseAndCloseAroundTheEndMicroGame) {
    // The first level matches both lists and the second only the secondary one, so the test covers
    // both overlays together and one alone.
    GameConfig::SetPrimaryMoneyBubbleGames({"B"});
    GameConfig::SetSecondaryMoneyBubbleGames({"B", "R"});
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();  // level 0 is Ba
    // The tutorial-hand overlay stays open for the whole run; only the money overlays matter here.
    auto moneyOverlays = [] {
        // This is a copy, so erasing from it leaves the UI manager's own state untouched.
        auto open = Managers::UIManager::ActiveOverlayTypes();
        std::erase(open, OverlayTypes::TutorialHandOverlayUI);
        return open;
    };
    EXPECT_EQ(moneyOverlays(),
              (std::vector<OverlayTypes>{OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI,
                                         OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI}));
    scene.host->StartEndMicroGame();
    EXPECT_TRUE(moneyOverlays().empty());
    scene.host->FinishEndMicroGame();  // closing closed overlays is harmless
    EXPECT_TRUE(moneyOverlays().empty());

    scene.host->Finish(true);
    scene.NextLevel();  // Ra: secondary only
    EXPECT_EQ(moneyOverlays(), std::vector<OverlayTypes>{OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI});
}

TEST_F(GameManagerTest, AMissingManagerStopsStartUpThereWithItsName) {
    engine::testing::ExpectError expected(
        "GameManager: no LevelManager under the game manager; start-up stops here");
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    // Destroyed before Start, so the lookup finds nothing and the check for this manager fails.
    engine::DestroyImmediate(scene.levelManager->gameObject());
    scene.Start();
    EXPECT_TRUE(world.log().Contains("no LevelManager under the game manager"));
    // The managers ahead of the missing one still started, TutorialManager being the last; no
    // minigame began because no level was loaded.
    EXPECT_EQ(scene.trace.lines.back(), "TutorialManager");
    EXPECT_TRUE(scene.host->starts.empty());
}

}  // namespace
