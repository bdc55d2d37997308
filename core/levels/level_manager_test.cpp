/*
 * Runs the level manager inside a test scene and checks the play list, the session view, the
 * relays, restarts, scores and the services' access by name. Where a test needs a certain level
 * order or saved value, it sets that before starting the scene, because the start already loads
 * the saved level. After that it drives the scripted host and compares event lists, call counts
 * and what the view reads. Whether a listener is added before or after the start decides if the
 * first load shows up in its results.
 */
#include "core/levels/level_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/testing/game_core_scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/expect_error.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/boot/game_type_registry.h"

namespace {

using core::testing::GameCoreScene;
using GameMechBehaviours::Level::LevelData;
using Managers::GameDataManager;
using Managers::LevelManager;
using Managers::MiniGameSystemManager;

// GoogleTest builds a new fixture for each test, so each has its own TestWorld. The scene is a
// local of the test body and is therefore destroyed before the world it runs in.
class LevelManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;

    // Gives names instead of enum values, so a failed comparison prints readable codes.
    static std::vector<std::string> PlayList(const LevelManager& m) {
        std::vector<std::string> out;
        for (auto& d : m.levels()) out.push_back(ToString(d.LevelID()));
        return out;
    }
    // This is a running total, so tests compare it again after each step.
    int Interstitials(GameCoreScene& scene) {
        return scene.services.ads().Count("ShowInterstitialAd");
    }
};

TEST_F(LevelManagerTest, PlayListFollowsTheOrderWithRepeatsAndLoopsModuloItsLength) {
    GameConfig::LevelOrderParser("\"Ba\",\"Ra\",\"Ba\"");
    // The asset's own order does not matter; the first record of a code wins.
    std::vector<LevelData> records{LevelData::Make(LevelIDs::Ra, MiniGameTypes::ChatMaster, 3),
                                   LevelData::Make(LevelIDs::Ba, MiniGameTypes::IDFather, 0),
                                   LevelData::Make(LevelIDs::Ba, MiniGameTypes::DartMyEx, 9)};
    // With three entries in the order, saved index 4 lands on position 1, which is Ra. The next
    // index, 5, lands on position 2, the repeated Ba, and its kind is IDFather because the first
    // Ba record wins over the DartMyEx one.
    engine::PlayerPrefs::SetInt("__FISHLEVELSAVEKEY__", 4);
    GameCoreScene scene(records);
    scene.Start();
    EXPECT_EQ(PlayList(*scene.levelManager), (std::vector<std::string>{"Ba", "Ra", "Ba"}));
    auto* session = LevelManager::Session();
    EXPECT_EQ(session->CurrentLevelIndex(), 4);
    EXPECT_EQ(session->ModdedLevelIndex(), 1);
    EXPECT_EQ(session->CurrentLevelID(), LevelIDs::Ra);
    EXPECT_EQ(session->MiniGameType(), MiniGameTypes::ChatMaster);
    EXPECT_EQ(session->MiniGameLevelIndex(), 3);
    // The level number stored in the record must also reach the host, not just the session view.
    EXPECT_EQ(scene.host->starts.back().miniGameLevel, 3);
    EXPECT_EQ(scene.levelManager->GetNextMiniGameType(), MiniGameTypes::IDFather);
}

TEST_F(LevelManagerTest, CodesWithoutARecordAreReportedAndTheMicroGameEntriesStayWithTheirLevels) {
    // The digit before a code is its front micro-game entry and the digit after it is its end
    // entry. Ca has no record, so its 3 and 4 must disappear along with it.
    GameConfig::LevelOrderParser("\"1Ba2\",\"3Ca4\",\"5Ra6\",\"Da\"");
    GameCoreScene scene(GameCoreScene::RecordsFor({LevelIDs::Ba, LevelIDs::Ra}));
    scene.Start();
    EXPECT_EQ(PlayList(*scene.levelManager), (std::vector<std::string>{"Ba", "Ra"}));
    std::vector<std::string> reports;
    for (auto& line : world.log().Lines())
        if (line.text.find("without a level record") != std::string::npos)
            reports.push_back(line.text);
    // An assertion and not an expectation, because the next check reads the first element.
    ASSERT_EQ(reports.size(), 1u) << "one line for all the skipped codes";
    EXPECT_NE(reports[0].find("(2 of 4): Ca, Da"), std::string::npos) << reports[0];
    // Ra is play-list position 1 and keeps its own entries 5 and 6.
    EXPECT_EQ(GameConfig::FrontMicroGameOrder(), (std::vector<int>{1, 5}));
    EXPECT_EQ(GameConfig::EndMicroGameOrder(), (std::vector<int>{2, 6}));
}

TEST_F(LevelManagerTest, SavedIndicesOfAnySignPlayAndReportTheSameRecord) {
    GameConfig::LevelOrderParser("\"Ba\",\"Ra\",\"Da\"");
    const auto records = GameCoreScene::RecordsFor({LevelIDs::Ba, LevelIDs::Ra, LevelIDs::Da});
    GameCoreScene scene(records);
    // Takes the expected kind from the records themselves, so the case table only has to name
    // codes.
    auto kindOf = [&](LevelIDs id) {
        for (auto& r : records)
            if (r.LevelID() == id) return r.MiniGameType();
        return MiniGameTypes::NotTheFather;
    };
    // Holds the index asked for, the index kept, the position in the three-record list, and the
    // codes now and next. For -4 the remainder is -1 and adding 3 gives 2, so Da. The smallest int
    // leaves -2 and gives 1, so Ra. 2147483646 divides evenly by 3 and gives 0, so Ba.
    struct Case {
        int saved;
        int loaded;
        int modded;
        LevelIDs id;
        LevelIDs next;
    };
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    // INT_MAX has no level after it (and no number to show): the one before it is played.
    const Case cases[] = {{-1, -1, 2, LevelIDs::Da, LevelIDs::Ba},
                          {-4, -4, 2, LevelIDs::Da, LevelIDs::Ba},
                          {-3, -3, 0, LevelIDs::Ba, LevelIDs::Ra},
                          {min, min, 1, LevelIDs::Ra, LevelIDs::Da},
                          {max, max - 1, 0, LevelIDs::Ba, LevelIDs::Ra}};
    // One start serves all the cases: each reloads the same manager, so they also show that a load
    // leaves nothing behind from the one before.
    scene.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        scene.levelManager->LoadLevel(c.saved, false);
        auto* session = LevelManager::Session();
        EXPECT_EQ(session->CurrentLevelIndex(), c.loaded);
        EXPECT_EQ(session->ModdedLevelIndex(), c.modded);
        EXPECT_EQ(session->CurrentLevelID(), c.id);
        EXPECT_EQ(scene.levelManager->GetNextMiniGameType(), kindOf(c.next));
    }
    // Only the largest int is stepped back, so the other four cases must not warn.
    EXPECT_EQ(world.log().Count("has no level after it"), 1);
}

TEST_F(LevelManagerTest, NoRecordForAnyCodeReportsNoLevelsAndPlaysNothing) {
    // Declared ahead of the start, since the start is what logs the error.
    engine::testing::ExpectError expected("No Levels Found!");
    // The test keeps the built-in level order and relies on that order not naming Zz.
    GameCoreScene scene(GameCoreScene::RecordsFor({LevelIDs::Zz}));
    scene.Start();
    EXPECT_EQ(world.log().Count(LevelManager::kNoLevelsFound), 1);
    EXPECT_EQ(LevelManager::Session(), nullptr);
    EXPECT_FALSE(LevelManager::IsInitialized());
    EXPECT_TRUE(scene.host->starts.empty());
    // The ad request sits at the end of LoadLevel, which is not reached without a play list.
    EXPECT_EQ(Interstitials(scene), 0);
    // The managers after it still start.
    EXPECT_EQ(scene.trace.lines.back(), "SoundManager");
}

TEST_F(LevelManagerTest, RelaysNeverPileUpOverManyLoads) {
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    int completed = 0, started = 0, won = 0;
    LevelManager::LevelSessionCompleted.Add([&](const Managers::MiniGameResult& result) {
        ++completed;
        won += Managers::IsSuccess(result);
        EXPECT_FALSE(result[1]);
    });
    // Added after the scene started, so the first level's start is not counted. The ten NextLevel
    // calls in the loop supply the ten starts expected below.
    LevelManager::LevelSessionStarted.Add([&] { ++started; });
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        // The start and front-finished relays of this load have fired and let go.
        EXPECT_EQ(scene.levelManager->attachedRelayCount(), 4);
        // If a load left the previous relays connected, this count would grow by one with each
        // level.
        EXPECT_LE(MiniGameSystemManager::MiniGameFinished.Count(), 1);
        // Even levels are won, so levels 0, 2, 4, 6 and 8 make up the five wins expected below.
        scene.host->Finish(level % 2 == 0);
        // Finishing uses up the relays for the end micro-game's finish and the minigame's finish.
        // The two left are the starts of the front and end micro-games, which did not happen in
        // this run.
        EXPECT_EQ(scene.levelManager->attachedRelayCount(), 2);
        scene.NextLevel();
        EXPECT_LE(MiniGameSystemManager::MiniGameStarted.Count(), 1);
    }
    EXPECT_EQ(completed, 10);
    EXPECT_EQ(won, 5) << "the host's result reaches the level's listeners";
    EXPECT_EQ(started, 10);
    // A second finish after the level's own has no relay left to reach.
    scene.host->Finish(true);
    // The loop ended by loading an eleventh level. The first finish completes it and takes the
    // count to 11, and this one must change nothing.
    scene.host->Finish(true);
    EXPECT_EQ(completed, 11);
}

TEST_F(LevelManagerTest, FrontMicroGameRelaysInOrderAndRepeatsFindNoRelay) {
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    std::vector<std::string> events;
    // The listeners are added before the start, because the session start is raised while the
    // scene starts.
    LevelManager::LevelSessionStarted.Add([&] { events.push_back("Started"); });
    LevelManager::FrontMicroGameStarted.Add([&] { events.push_back("FrontStarted"); });
    LevelManager::FrontMicroGameFinished.Add([&] { events.push_back("FrontFinished"); });
    LevelManager::EndMicroGameStarted.Add([&] { events.push_back("EndStarted"); });
    LevelManager::EndMicroGameFinished.Add([&] { events.push_back("EndFinished"); });
    LevelManager::LevelSessionCompleted.Add(
        [&](const Managers::MiniGameResult&) { events.push_back("Completed"); });
    // Has to be set before the start, since the host begins the first minigame during it.
    scene.host->frontMicroGame = true;
    scene.Start();
    scene.host->FinishFrontMicroGame();
    // The minigame's play phase raises its start and front-finished again.
    MiniGameSystemManager::MiniGameStarted.Raise(MiniGameTypes::IDFather);
    // Both repeats find their relay already released, so neither "Started" nor "FrontFinished" may
    // appear twice in the list.
    scene.host->FinishFrontMicroGame();
    scene.host->StartEndMicroGame();
    scene.host->Finish(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Started", "FrontStarted", "FrontFinished",
                                                "EndStarted", "EndFinished", "Completed"}));
}

TEST_F(LevelManagerTest, InterstitialAtEveryLoadButNotForAMinigamesOwnRestart) {
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    int startedBeforeAd = -1;
    // Clears the recorded calls first, so the counts below begin at zero.
    scene.services.ads().ClearCalls();
    scene.Start();
    EXPECT_EQ(Interstitials(scene), 1);
    // The ad request comes after the minigame started.
    startedBeforeAd = static_cast<int>(scene.host->starts.size());
    EXPECT_EQ(startedBeforeAd, 1);
    scene.PressRestart();
    EXPECT_EQ(Interstitials(scene), 2);
    // The running count tells the restarts apart: the first load makes 1, the restart button 2,
    // and a restart the minigame cannot do itself 3. A minigame's own restart reloads nothing and
    // leaves it at 3.
    scene.host->RequestRestart();
    EXPECT_EQ(Interstitials(scene), 3);
    scene.host->RequestOwnRestart();
    EXPECT_EQ(Interstitials(scene), 3);
    scene.host->Finish(true);
    scene.NextLevel();
    EXPECT_EQ(Interstitials(scene), 4);
}

TEST_F(LevelManagerTest, RestartsReloadTheSameIndexAndCompleteOnlyOnce) {
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    std::vector<std::string> events;
    LevelManager::LevelRestarted.Add([&] { events.push_back("Restarted"); });
    // Added after the first load, so the list holds reloads only and no "Load" entry.
    LevelManager::LevelDataLoaded.Add(
        [&](bool restarted) { events.push_back(restarted ? "Reload" : "Load"); });
    int completed = 0;
    LevelManager::LevelSessionCompleted.Add(
        [&](const Managers::MiniGameResult&) { ++completed; });
    scene.PressRestart();
    scene.host->RequestRestart();
    scene.PressRestart();
    // Three restarts have each replaced the relays. One finish must therefore reach the listener
    // once, not once per load.
    scene.host->Finish(true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Restarted", "Reload", "Restarted", "Reload",
                                                "Restarted", "Reload"}));
    EXPECT_EQ(LevelManager::Session()->CurrentLevelIndex(), 0);
    // The first load and three restarts make four starts.
    ASSERT_EQ(scene.host->starts.size(), 4u);
    EXPECT_TRUE(scene.host->starts.back().restarted);

    events.clear();
    // A minigame's own restart is announced without a reload, so "Restarted" stands alone.
    scene.host->RequestOwnRestart();
    EXPECT_EQ(events, std::vector<std::string>{"Restarted"});
}

TEST_F(LevelManagerTest, SessionScoreFollowsMinigameAndOutsideMoney) {
    engine::PlayerPrefs::SetInt("__SCORESAVEKEY__", 100);
    engine::PlayerPrefs::SetInt("__SECONDARYSCOREKEY__", 7);
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    // The pointer is fetched once and stays valid while the totals change, because each read goes
    // to the current record.
    auto* session = LevelManager::Session();
    EXPECT_EQ(session->Score(), 100);
    EXPECT_EQ(session->SecondaryScore(), 7);
    std::vector<int> relayed;
    LevelManager::Scored.Add([&](int s, const FeedbackList&) { relayed.push_back(s); });
    LevelManager::NonMiniGameRelatedScoreUpdated.Add(
        [&](int s, const FeedbackList&) { relayed.push_back(s); });
    scene.host->Score(10, {FeedbackType::TextFeedback});
    GameDataManager::OnSpendMoney(30);
    EXPECT_EQ(session->Score(), 80);
    // Both events feed one list, which checks their order and that spent money arrives as a
    // negative change. The total follows as 100 + 10 - 30 = 80.
    EXPECT_EQ(relayed, (std::vector<int>{10, -30}));
    scene.host->SecondaryScore(3);
    EXPECT_EQ(session->SecondaryScore(), 10);
}

TEST_F(LevelManagerTest, GameLetterKeysTheSessionAndThePlayedFlag) {
    // ABc has a game letter of two characters, so cutting a code after its first character would
    // look up A and fail the checks below.
    GameConfig::LevelOrderParser("\"ABc\",\"Da\",\"Db\"");
    GameConfig::SetKeyUsingGames({"AB"});
    GameCoreScene scene(GameCoreScene::RecordsFor({LevelIDs::ABc, LevelIDs::Da, LevelIDs::Db}));
    scene.Start();
    auto* session = LevelManager::Session();
    EXPECT_EQ(session->GameType(), "AB");
    EXPECT_TRUE(session->IsKeyUsingLevel());
    EXPECT_EQ(session->GameDescription(), "Shoot The Dart!");
    EXPECT_FALSE(session->HasPlayedThisMiniGameBefore());
    // The level is lost on purpose: a finished game counts as played whatever its result.
    scene.host->Finish(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MiniGamePlayed_AB", 0), 1);
    EXPECT_FALSE(session->HasPlayedThisMiniGameBefore());  // the running session keeps its value

    scene.NextLevel();  // Da
    EXPECT_EQ(session->GameType(), "D");
    EXPECT_EQ(session->GameDescription(), "Follow The Mom");
    EXPECT_FALSE(session->HasPlayedThisMiniGameBefore());
    scene.host->Finish(true);
    scene.NextLevel();  // Db: same letter
    // Finishing Da stored the flag under D, and Db reads that same key when it loads.
    EXPECT_TRUE(session->HasPlayedThisMiniGameBefore());
}

TEST_F(LevelManagerTest, TheViewReadsTheDefaultsOnceTheManagerIsGone) {
    GameConfig::SetKeyUsingGames({"A"});
    engine::PlayerPrefs::SetInt("__FISHLEVELSAVEKEY__", 3);  // Ab
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    const LevelManager::SessionData* session = LevelManager::Session();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->CurrentLevelIndex(), 3);
    EXPECT_EQ(session->GameType(), "A");
    EXPECT_TRUE(session->IsKeyUsingLevel());
    engine::DestroyImmediate(scene.levelManager);
    // The view belongs to the class state and not to the manager, so destroying the manager leaves
    // the same object in place and only its reads fall back.
    EXPECT_EQ(LevelManager::Session(), session);
    EXPECT_EQ(session->CurrentLevelIndex(), 0);
    EXPECT_EQ(session->ModdedLevelIndex(), 0);
    EXPECT_EQ(session->CurrentLevelID(), LevelIDs::Aa);
    EXPECT_EQ(session->MiniGameType(), MiniGameTypes::NotTheFather);
    EXPECT_FALSE(session->IsKeyUsingLevel());
    EXPECT_EQ(session->GameType(), "");
}

TEST_F(LevelManagerTest, ALetterWithoutADescriptionStillLoadsAndIsReportedOnce) {
    // Two codes with the same letter load one after the other, so the missing description is
    // looked up twice but may be reported only once.
    GameConfig::LevelOrderParser("\"ACa\",\"ACb\"");
    GameCoreScene scene(GameCoreScene::RecordsFor({LevelIDs::ACa, LevelIDs::ACb}));
    scene.Start();
    EXPECT_EQ(LevelManager::Session()->GameDescription(), "");
    scene.host->Finish(true);
    scene.NextLevel();
    EXPECT_EQ(LevelManager::Session()->CurrentLevelID(), LevelIDs::ACb);
    EXPECT_EQ(scene.host->starts.size(), 2u);
    int reports = 0;
    // The quotes are part of the search text, so lines that merely name ACa or ACb do not match.
    // Each matching line adds 1.
    for (auto& line : world.log().Lines()) reports += line.text.find("\"AC\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(LevelManagerTest, TheServicesReadTheSessionByName) {
    EXPECT_TRUE(GameTypeRegistry::HasType("Managers.LevelManager"));
    EXPECT_TRUE(GameTypeRegistry::HasType("Managers.LevelManager+SessionData"));
    EXPECT_FALSE(GameTypeRegistry::HasProperty("Managers.LevelManager+SessionData", "IsMiniGame"));
    // Starts at a value that no load in this test produces, so finding 1 later shows that the call
    // wrote it.
    int index = -5;
    EXPECT_FALSE(InGameAnalyticsProvider::TryGetCurrentLevelIndex(index));

    std::vector<std::string> started;
    // Subscribed before the scene starts, so the first minigame start is caught.
    auto token = GameTypeRegistry::Subscribe(
        "Managers.MiniGameSystemManager", "MiniGameStarted",
        [&](const std::vector<GameTypeRegistry::Value>& args) {
            // Inside a lambda a failed assertion leaves only the lambda, which is still enough to
            // keep the next line from reading a missing argument.
            ASSERT_EQ(args.size(), 1u);
            started.push_back(std::get<GameTypeRegistry::EnumValue>(args[0]).name);
        });
    ASSERT_TRUE(token);
    engine::PlayerPrefs::SetInt("__FISHLEVELSAVEKEY__", 1);
    GameCoreScene scene(GameCoreScene::BuiltInRecords());
    scene.Start();
    EXPECT_TRUE(InGameAnalyticsProvider::TryGetCurrentLevelIndex(index));
    EXPECT_EQ(index, 1);
    std::string tag;
    EXPECT_TRUE(InGameAnalyticsProvider::TryGetCurrentLevelTag(tag));
    EXPECT_EQ(tag, "Ra");
    EXPECT_EQ(started, std::vector<std::string>{ToString(MiniGameTypes::SugarDaddy)});
    // The callback writes to a local of this test, so the subscription has to end before the test
    // returns.
    EXPECT_TRUE(
        GameTypeRegistry::Unsubscribe("Managers.MiniGameSystemManager", "MiniGameStarted", token));
}

}  // namespace
