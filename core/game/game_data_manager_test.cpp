/*
 * Runs a core scene and checks what reaches the balances, the preferences and the listeners. Level
 * money enters through scene.host, and meta-game money through static calls or by raising the
 * events the manager subscribes to. The fixture records each report so that amounts, currency and
 * order can be compared. The SavedProgressTest cases instead build their own worlds over a real
 * file, to see what outlives them.
 */
#include "core/game/game_data_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/game/base_chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/testing/game_core_scene.h"
#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"
#include "core/ui/panels/game_panel_ui.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/expect_error.h"

namespace {

using core::testing::GameCoreScene;
using engine::PlayerPrefs;
using Managers::GameDataManager;
using Managers::LevelManager;

// The world is declared before the scene, so it exists when the scene is built and is destroyed
// after it.
class GameDataManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    GameCoreScene scene{GameCoreScene::BuiltInRecords()};

    // One reported change of money; secondary tells which of the two events brought it.
    struct Update {
        int amount;
        FeedbackList feedback;
        bool secondary;
    };
    std::vector<Update> updates;
    int keyUpdates = 0;

    // Subscribes after Start, so only reports raised by the test itself are recorded.
    void SetUp() override {
        scene.Start();
        GameDataManager::RealScoreUpdated.Add([this](int a, const FeedbackList& f) {
            updates.push_back({a, f, false});
        });
        GameDataManager::RealSecondaryScoreUpdated.Add([this](int a, const FeedbackList& f) {
            updates.push_back({a, f, true});
        });
        GameDataManager::KeyCountUpdated.Add([this] { ++keyUpdates; });
    }
};

TEST_F(GameDataManagerTest, FirstRunDefaults) {
    EXPECT_EQ(GameDataManager::CurrentLevel(), 0);
    EXPECT_EQ(GameDataManager::Score(), 0);
    EXPECT_EQ(GameDataManager::SecondaryScore(), 0);
    EXPECT_EQ(GameDataManager::KeyCount(), 0);
    EXPECT_TRUE(GameDataManager::IsVibrateEnabled());
    // The switch is on, but the configuration keeps sound off.
    EXPECT_FALSE(GameDataManager::IsSoundEnabled());
    // The configuration switch alone is enough, because the player's stored choice defaults to on.
    GameConfig::SetUseSound(true);
    EXPECT_TRUE(GameDataManager::IsSoundEnabled());
}

TEST_F(GameDataManagerTest, LevelMoneyIsCommittedOnCompletionEvenAfterALoss) {
    scene.host->Score(15);
    scene.host->Score(5);
    scene.host->SecondaryScore(2);
    // The 15 and 5 are still held in the session counter, so the balance has not moved.
    EXPECT_EQ(GameDataManager::Score(), 0);
    // Finishes the level as lost; the 20 and the 2 must be booked all the same.
    scene.host->Finish(false);
    EXPECT_EQ(GameDataManager::Score(), 20);
    EXPECT_EQ(GameDataManager::SecondaryScore(), 2);
    // A lost level is not replayed.
    EXPECT_EQ(GameDataManager::CurrentLevel(), 1);
    // With -1 as the fallback, a value that was never stored cannot be mistaken for a real one.
    EXPECT_EQ(PlayerPrefs::GetInt("__FISHLEVELSAVEKEY__", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("__SCORESAVEKEY__", -1), 20);
    EXPECT_EQ(scene.gameData->currentSessionScore(), 0);
}

TEST_F(GameDataManagerTest, RestartDropsTheLevelsUnsavedMoney) {
    scene.host->Score(30);
    scene.host->SecondaryScore(4);
    // Drops the 30 and the 4, so only the 10 scored afterwards is committed.
    scene.PressRestart();
    EXPECT_EQ(scene.gameData->currentSessionScore(), 0);
    EXPECT_EQ(scene.gameData->currentSessionSecondaryScore(), 0);
    scene.host->Score(10);
    scene.host->Finish(true);
    EXPECT_EQ(GameDataManager::Score(), 10);
    EXPECT_EQ(GameDataManager::SecondaryScore(), 0);
    EXPECT_EQ(GameDataManager::CurrentLevel(), 1);
}

TEST_F(GameDataManagerTest, MetaGameMoneyIsBookedAtOnceAndReported) {
    GameDataManager::OnBonusGameScored(100);
    GameDataManager::OnSpendMoney(40);
    EXPECT_EQ(GameDataManager::Score(), 60);
    EXPECT_TRUE(GameDataManager::DoesPlayerHaveXPrimaryMoney(60));
    EXPECT_FALSE(GameDataManager::DoesPlayerHaveXPrimaryMoney(61));

    // The chest's last flag picks primary money when true, while the bubble's flag picks
    // secondary. Primary goes 60 + 250 + 500 = 810 and secondary 75 + 500 = 575.
    BaseChestBehaviour::ChestOpened.Raise(250, true, true);
    BaseChestBehaviour::ChestOpened.Raise(75, false, false);
    UI::Overlays::Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Raise(
        500, true, {FeedbackType::ImageParticleFeedback});
    UI::Overlays::Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Raise(500, false, {});
    EXPECT_EQ(GameDataManager::Score(), 810);
    EXPECT_EQ(GameDataManager::SecondaryScore(), 575);
    // One report per booking, in call order: bonus, spending, two chests, two bubbles. The indexes
    // below rely on that order.
    ASSERT_EQ(updates.size(), 6u);
    EXPECT_EQ(updates[1].amount, -40);
    EXPECT_TRUE(updates[1].feedback.empty());
    EXPECT_EQ(updates[3].amount, 75);
    EXPECT_TRUE(updates[3].secondary);
    EXPECT_EQ(updates[4].feedback, FeedbackList{FeedbackType::ImageParticleFeedback});
    EXPECT_TRUE(updates[4].secondary);
    EXPECT_FALSE(updates[5].secondary);
    // The running level total follows.
    EXPECT_EQ(LevelManager::Session()->Score(), 810);
    EXPECT_EQ(LevelManager::Session()->SecondaryScore(), 575);
}

TEST_F(GameDataManagerTest, KeysCountUpAndTheChestRoomResetsThem) {
    // This scene has no chest room, so opening it on the third key logs this error.
    engine::testing::ExpectError expected(
        "RewardedKeysManager: no chest room under the key manager");
    for (int i = 0; i < 2; ++i) Managers::RewardedKeysManager::BubblePopped.Raise();
    EXPECT_EQ(GameDataManager::KeyCount(), 2);
    EXPECT_EQ(keyUpdates, 2);
    // The third key: the key manager opens the chest room, whose opening takes the keys back.
    Managers::RewardedKeysManager::BubblePopped.Raise();
    EXPECT_EQ(GameDataManager::KeyCount(), 0);
    // Three popped keys and the reset to zero make four reports.
    EXPECT_EQ(keyUpdates, 4);
    // The fallback of -1 proves that the zero was written, not merely absent.
    EXPECT_EQ(PlayerPrefs::GetInt("__REWARDEDKEYKEY__", -1), 0);
}

// Reads the preference after each press, so a toggle that only changed memory would fail.
TEST_F(GameDataManagerTest, VibrationButtonTogglesAndStoresEachTime) {
    UI::Panels::GamePanelUI::VibrationButtonClicked.Raise();
    EXPECT_FALSE(GameDataManager::IsVibrateEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("__VIBRATIONKEY__", -1), 0);
    UI::Panels::GamePanelUI::VibrationButtonClicked.Raise();
    EXPECT_TRUE(GameDataManager::IsVibrateEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("__VIBRATIONKEY__", -1), 1);
}

TEST(SavedProgressTest, SurvivesARestartOfTheProgram) {
    // The process id keeps test runs that share the temporary directory from using the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("saved_progress_" + std::to_string(::getpid()) + ".db");
    // A file left by an earlier run with the same id would load as old progress.
    std::filesystem::remove(path);
    {
        engine::testing::TestWorld world;
        // The file has to be open before the scene starts, because the manager reads its record in
        // Initialize.
        PlayerPrefs::Open(path.string());
        GameCoreScene scene(GameCoreScene::BuiltInRecords());
        scene.Start();
        scene.host->Score(25);
        scene.host->Finish(true);
        scene.NextLevel();
        scene.host->SecondaryScore(3);
        scene.host->Finish(false);
        // These two changes come after the last level end, so the Save made there does not cover
        // them; they must survive through their own writes.
        UI::Panels::GamePanelUI::VibrationButtonClicked.Raise();
        Managers::RewardedKeysManager::BubblePopped.Raise();
    }
    {
        engine::testing::TestWorld world;
        PlayerPrefs::Open(path.string());
        GameCoreScene scene(GameCoreScene::BuiltInRecords());
        scene.Start();
        // One level won and one lost both move the index on, from 0 to 2.
        EXPECT_EQ(GameDataManager::CurrentLevel(), 2);
        EXPECT_EQ(GameDataManager::Score(), 25);
        EXPECT_EQ(GameDataManager::SecondaryScore(), 3);
        EXPECT_EQ(GameDataManager::KeyCount(), 1);
        EXPECT_FALSE(GameDataManager::IsVibrateEnabled());
        EXPECT_EQ(LevelManager::Session()->CurrentLevelIndex(), 2);
        // Index 2 is the third code of the built-in order: Ba, Ra, Ha.
        EXPECT_EQ(LevelManager::Session()->CurrentLevelID(), LevelIDs::Ha);
        // Ba and Ra were played before; Ha was not.
        EXPECT_EQ(PlayerPrefs::GetInt("MiniGamePlayed_B", 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("MiniGamePlayed_R", 0), 1);
        EXPECT_FALSE(LevelManager::Session()->HasPlayedThisMiniGameBefore());
        // Takes the preferences off the file before it is deleted below.
        PlayerPrefs::UseInMemory();
    }
    std::filesystem::remove(path);
}

// Checks the Save at the end of OnLevelSessionCompleted. A value found only in the journal would
// pass the restart test above but fail here.
TEST(SavedProgressTest, ALevelEndPutsTheNextLevelIntoTheMainFile) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("level_end_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A directory of its own keeps the database, the files beside it and the copy together for one
    // removal.
    const std::string path = (dir / "prefs.db").string();
    {
        engine::testing::TestWorld world;
        PlayerPrefs::Open(path);
        GameCoreScene scene(GameCoreScene::BuiltInRecords());
        scene.Start();
        scene.host->Finish(true);
        ASSERT_EQ(GameDataManager::CurrentLevel(), 1);
        // Without its journal the main file alone still holds the level just reached.
        std::filesystem::copy_file(path, dir / "alone.db");
        // The copy is taken while the first store is still open, so nothing written at closing can
        // help. Opening it as a separate PrefsStore leaves the preferences in use alone, and -1
        // would mean that the level never reached the main file.
        EXPECT_EQ(engine::PrefsStore::Open((dir / "alone.db").string())
                      ->GetInt("__FISHLEVELSAVEKEY__", -1),
                  1);
        PlayerPrefs::UseInMemory();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
