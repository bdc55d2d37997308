// CameramanChase in the shipped main scene: a script that watches the road ahead and drags the
// cameraman round each obstacle in his way, to the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game/rewarded_object_manager.h"
#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "minigames/cameramanchase/cameraman_chase_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

class CameramanChaseMainSceneTest : public ::testing::Test {
protected:
    CameramanChaseMiniGameManager* Chase() {
        return dynamic_cast<CameramanChaseMiniGameManager*>(play.Game());
    }
    // The nearest obstacle ahead still standing in the cameraman's way, or null.
    engine::Transform* InTheWay(engine::Transform* runner) {
        engine::Transform* level = Chase()->currentLevel()->transform();
        engine::Transform* nearest = nullptr;
        for (int i = 0; i < level->childCount(); ++i) {
            engine::Transform* t = level->GetChild(i);
            auto* obstacle = t->gameObject()->GetComponent<TriggerObject>();
            if (!obstacle || obstacle->Triggered()) continue;
            const float ahead = t->position().z - runner->position().z;
            if (ahead < 0 || ahead > 40) continue;
            if (std::fabs(t->position().x - runner->position().x) > 1.7f) continue;
            if (!nearest || t->position().z < nearest->position().z) nearest = t;
        }
        return nearest;
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(CameramanChaseMainSceneTest, SteeringRoundTheObstaclesReachesTheFinish) {
    // The pro camera (item 1) is the one selected, on a game past its first run.
    ASSERT_TRUE(play.StartAt("Da", [] {
        engine::PlayerPrefs::SetString(
            Managers::RewardedObjectManager::REWARDED_OBJECT_DATA_FIRST_RUN_INIT, "True");
        engine::PlayerPrefs::SetInt("CameramanChase_0", 1);
        engine::PlayerPrefs::SetInt("CameramanChase_1", 0);
    })) << "Da did not start";
    ASSERT_NE(Chase(), nullptr);
    const int index = play.LevelIndex();
    CameramanChaseLevel* level = Chase()->currentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->CameraObjects_Main[1]->activeSelf());
    EXPECT_FALSE(level->CameraObjects_Main[0]->activeSelf());

    engine::Transform* runner = level->Player()->sideParent();
    int dodges = 0;
    const double deadline = engine::Time::time() + 40;
    while (!Chase()->controller()->finished() && engine::Time::time() < deadline) {
        if (engine::Transform* obstacle = InTheWay(runner)) {
            // Drag away to the other half of the road, a finger's sweep across the screen.
            const float to = obstacle->position().x <= 0 ? 380.f : 70.f;
            play.Swipe({225.f, 300.f}, {to, 300.f}, 6);
            ++dodges;
        } else {
            tw.StepFrame();
        }
    }
    ASSERT_TRUE(Chase()->controller()->finished()) << "the cameraman never reached the finish";
    EXPECT_GT(dodges, 0);
    int hit = 0;
    for (int i = 0; i < level->transform()->childCount(); ++i)
        if (auto* o = level->transform()->GetChild(i)->gameObject()->GetComponent<TriggerObject>())
            hit += o->Triggered();
    EXPECT_LE(hit, 1) << "the script steered into obstacles";

    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
