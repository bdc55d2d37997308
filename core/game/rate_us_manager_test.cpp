/*
 * Plays two levels with a restart between them and counts the rating requests for several
 * thresholds and saved levels.
 */
#include "core/game/rate_us_manager.h"

#include <gtest/gtest.h>

#include "core/game/game_config.h"
#include "core/testing/game_core_scene.h"
#include "engine/prefs/player_prefs.h"

namespace {

using core::testing::GameCoreScene;

TEST(RateUsManagerTest, AsksAfterEveryCompletedLevelFromTheThresholdOn) {
    struct Case {
        int threshold;
        int savedLevel;
        int expectedRequests;  // after finishing the saved level, a restart, and one more level
    };
    // Take 9999 with saved index 9997: the first finish gives 9998 and asks nothing, the next
    // gives 9999 and asks once. The restart adds no request because it completes no session.
    const Case cases[] = {{9999, 9996, 0}, {9999, 9997, 1}, {9999, 9998, 2}, {1, 0, 2}, {3, 0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threshold << " " << c.savedLevel);
        engine::testing::TestWorld world;
        GameConfig::SetShowRateUsAfterLevel(c.threshold);
        engine::PlayerPrefs::SetInt("__FISHLEVELSAVEKEY__", c.savedLevel);
        GameCoreScene scene(GameCoreScene::BuiltInRecords());
        scene.Start();
        scene.host->Finish(false);
        scene.NextLevel();
        scene.PressRestart();
        scene.host->Finish(true);
        EXPECT_EQ(scene.services.rating().rateCalls, c.expectedRequests);
    }
}

}  // namespace
