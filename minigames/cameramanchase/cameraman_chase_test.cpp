// CameramanChase on its authored template: the boost, the stumbles, the steering, the finish.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/cameramanchase/cameraman_chase_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Json;

// The minigame with a second level template, a copy of the first under another name.
std::string TwoLevelTemplate() {
    // Reads the shipped level as JSON, registers a renamed copy in memory, and then registers a
    // copy of the minigame whose controller lists both levels. The files on disk stay untouched.
    std::ifstream level(engine::Content::FilePath("templates/cameramanchase/level_da.json"));
    Json copy = Json::parse(level);
    copy["template"]["name"] = "LevelDb";
    std::function<void(Json&)> rename = [&](Json& j) {
        if (j.is_string()) {
            // Paths inside the copy must point at its new root. The prefix "/LevelDa" is 8
            // characters long, so "/LevelDa/Obstacle0" keeps "/Obstacle0" and becomes
            // "/LevelDb/Obstacle0".
            std::string s = j.get<std::string>();
            if (s.rfind("/LevelDa", 0) == 0) j = "/LevelDb" + s.substr(8);
        } else if (j.is_array() || j.is_object()) {
            for (auto& v : j) rename(v);
        }
    };
    rename(copy);
    engine::Content::AddTemplate("test/level_db.json", copy);
    std::ifstream in(engine::Content::FilePath("templates/cameramanchase/cameraman_chase.json"));
    Json doc = Json::parse(in);
    // Relies on the controller being the first component of the child named "Controller".
    for (auto& child : doc["template"]["children"])
        if (child["name"] == "Controller")
            child["components"][0]["fields"]["_levels"] =
                Json::array({"templates/cameramanchase/level_da.json", "test/level_db.json"});
    engine::Content::AddTemplate("test/cameraman_chase.json", doc);
    return "test/cameraman_chase.json";
}

// Runs the minigame from its template in a stepped test world. Start must come first in each test,
// since the speed helpers read the level it fetches; RunIntro then brings the run to the moment
// the boost begins.
class CameramanChaseTest : public ::testing::Test {
protected:
    void Start(int levelIndex = 0,
               const std::string& path = "templates/cameramanchase/cameraman_chase.json") {
        manager = engine::Instantiate<CameramanChaseMiniGameManager>(engine::TemplateRef{path});
        ASSERT_NE(manager, nullptr);
        // Counts the finishes as well as storing the result, so a test can tell one finish from a
        // repeated one.
        manager->Finished.Add([this](bool success, const FinishParameters&) {
            finishes += 1;
            won = success;
        });
        manager->ActivateMiniGame(levelIndex, false);
        tw.StepFrame();
        controller = manager->controller();
        level = controller->currentLevel();
        ASSERT_TRUE(controller && level);
    }
    // Up to the end of the mom's intro, when the chase begins.
    void RunIntro() {
        ASSERT_TRUE(StepUntil([this] { return PlayerSpeed() > 0; }, 5)) << "the chase never began";
    }
    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last step.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    float PlayerSpeed() const { return level->Player()->follower()->followSpeed(); }
    float CameraSpeed() const { return level->CameraSplineFollower()->followSpeed(); }

    engine::testing::TestWorld tw;
    CameramanChaseMiniGameManager* manager = nullptr;
    CameramanChaseController* controller = nullptr;
    CameramanChaseLevel* level = nullptr;
    int finishes = 0;
    bool won = false;
};

TEST_F(CameramanChaseTest, ALevelIndexPastTheTemplatesWrapsAround) {
    // With two templates, index 5 wraps to 5 % 2 = 1, the second one.
    Start(5, TwoLevelTemplate());
    EXPECT_EQ(level->gameObject()->name().rfind("LevelDb", 0), 0u) << level->gameObject()->name();
}

TEST_F(CameramanChaseTest, TheIntroEndsInABoostThenNormalSpeedAndTheCameraJoinsItsRig) {
    Start();
    // 1.4 s is just short of the 1.5 s start delay, so the runner must still be standing.
    tw.StepSeconds(1.4);
    EXPECT_EQ(PlayerSpeed(), 0.f);
    RunIntro();
    EXPECT_EQ(PlayerSpeed(), CameramanChaseController::kBoostSpeed);
    EXPECT_EQ(level->MomSplineFollower()->followSpeed(), CameramanChaseController::kMomSpeed);
    EXPECT_TRUE(level->MomRunningObject()->activeSelf());
    EXPECT_FALSE(level->MomStartObject()->activeSelf());
    // 0.65 s outlasts the 0.6 s boost by a small margin.
    tw.StepSeconds(0.65);
    EXPECT_EQ(PlayerSpeed(), 40.f);
    // The camera's follower sets off later than the runner, so this waits for it instead of
    // assuming a fixed time.
    ASSERT_TRUE(StepUntil([this] { return CameraSpeed() > 0; }, 3));
    EXPECT_EQ(CameraSpeed(), 40.f);
    EXPECT_EQ(controller->miniGameCamera()->transform()->parent(), level->CameraParent());
}

TEST_F(CameramanChaseTest, ObstacleHitsSlowOnlyFromNormalSpeed) {
    Start();
    RunIntro();
    // In the boost: a stumble, no slow-down; the boost still ends at normal speed.
    controller->OnObstacleHit();
    EXPECT_EQ(PlayerSpeed(), CameramanChaseController::kBoostSpeed);
    tw.StepSeconds(0.65);
    ASSERT_EQ(PlayerSpeed(), 40.f);
    ASSERT_TRUE(StepUntil([this] { return CameraSpeed() > 0; }, 3));

    // Two hits 0.1 s apart: the second only stumbles; both are back at 40 0.3 s after the first.
    controller->OnObstacleHit();
    EXPECT_EQ(PlayerSpeed(), 35.f);
    EXPECT_EQ(CameraSpeed(), 35.f);
    tw.StepSeconds(0.1);
    controller->OnObstacleHit();
    // Now 0.27 s after the first hit, just inside the 0.3 s slow-down. The next step reaches 0.32
    // s, where the speed must be back; had the second hit restarted the wait, the return would
    // come at 0.4 s and the check for 40 would fail.
    tw.StepSeconds(0.17);
    EXPECT_EQ(PlayerSpeed(), 35.f);
    tw.StepSeconds(0.05);
    EXPECT_EQ(PlayerSpeed(), 40.f);
    EXPECT_EQ(CameraSpeed(), 40.f);
    // Runs on to 0.62 s, past the time at which a slow-down from the second hit would have ended,
    // to show that nothing changes the speed late.
    tw.StepSeconds(0.3);
    EXPECT_EQ(PlayerSpeed(), 40.f);
}

TEST_F(CameramanChaseTest, AnObstacleCountsOnceAndFliesOff) {
    Start();
    RunIntro();
    // Outlasts the boost, because a hit slows the runner from normal speed and not during the
    // boost.
    tw.StepSeconds(0.7);
    auto* obstacle = level->transform()->Find("Obstacle0")->gameObject();
    auto* trigger = level->transform()->Find("Cameraman/Side/Trigger")->gameObject();
    auto* player = trigger->GetComponent<PlayerTrigger>();
    auto* collider = obstacle->GetComponent<engine::Collider>();
    // Calling the handler directly makes the contact happen at a known moment, without steering
    // the runner into the obstacle.
    player->OnTriggerEnter(collider);
    EXPECT_TRUE(obstacle->GetComponent<TriggerObject>()->Triggered());
    EXPECT_EQ(PlayerSpeed(), 35.f);
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_FALSE(obstacle->GetComponent<engine::Rigidbody>()->isKinematic());
    // A second contact with the same obstacle after the slow-down is over does nothing.
    tw.StepSeconds(0.35);
    // If this contact counted, the speed would drop to 35 again.
    player->OnTriggerEnter(collider);
    EXPECT_EQ(PlayerSpeed(), 40.f);
}

TEST_F(CameramanChaseTest, ADragOf30PixelsInA60thOfASecondMovesTheTargetOneUnit) {
    Start();
    RunIntro();
    engine::Transform* target = level->Player()->sideTarget();
    engine::PointerEventData drag;
    drag.delta = {30.f, 0.f};
    // Move_Sides scales by the last frame's time, so the expected unit comes from 1/60 s x speed 2
    // x 30 pixels.
    level->Player()->Move_Sides(drag);
    EXPECT_NEAR(target->localPosition().x, 1.f, 1e-4f);
    // The clamp holds the road's edge.
    for (int i = 0; i < 10; ++i) level->Player()->Move_Sides(drag);
    EXPECT_NEAR(target->localPosition().x, 4.5f, 1e-4f);
    // The model follows the target over the next frames.
    tw.StepSeconds(1);
    // The tolerance is wider here because easing closes a share of the remaining gap each frame
    // and so approaches the target gradually.
    EXPECT_NEAR(level->Player()->sideParent()->localPosition().x, 4.5f, 0.05f);
}

TEST_F(CameramanChaseTest, TheFinishStopsEveryoneEvenWithASlowDownPending) {
    Start();
    RunIntro();
    tw.StepSeconds(0.7);
    // Leaves a return to normal speed due in 0.3 s. The 0.5 s step below passes that moment, so a
    // return that survived the finish would show up as 40 instead of 0.
    controller->OnObstacleHit();
    controller->OnPlayerReachedFinish();
    tw.StepSeconds(0.5);
    EXPECT_EQ(PlayerSpeed(), 0.f);
    EXPECT_EQ(CameraSpeed(), 0.f);
    // A hit after the finish must not set the runner moving at the slow speed.
    controller->OnObstacleHit();
    EXPECT_EQ(PlayerSpeed(), 0.f);
    // Together with the 0.5 s above this makes 1.6 s, past the 1.5 s finish delay.
    tw.StepSeconds(1.1);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(won);
}

TEST_F(CameramanChaseTest, TheSelectedItemShowsItsPropsInBothLists) {
    Start();
    level->ShowCameraProps(1);
    EXPECT_FALSE(level->CameraObjects_Main[0]->activeSelf());
    EXPECT_TRUE(level->CameraObjects_Main[1]->activeSelf());
    EXPECT_FALSE(level->CameraObjects_Tmp[0]->activeSelf());
    EXPECT_TRUE(level->CameraObjects_Tmp[1]->activeSelf());
    // Both expectations are set up before the call that reports the errors. Each list holds props
    // for items 0 and 1, so item 2 is one past the end.
    engine::testing::ExpectError main("CameraObjects_Main has 2 props, none for item 2");
    engine::testing::ExpectError tmp("CameraObjects_Tmp has 2 props, none for item 2");
    level->ShowCameraProps(2);
    // The prop shown for item 1 is hidden even though item 2 has none to replace it.
    EXPECT_FALSE(level->CameraObjects_Main[1]->activeSelf());
}

TEST_F(CameramanChaseTest, RunningThePathWinsWithoutATouch) {
    Start();
    // No drag is sent, so any obstacle on the straight line is hit; hits cost time but cannot stop
    // the run.
    ASSERT_TRUE(StepUntil([this] { return controller->finished(); }, 30));
    EXPECT_EQ(PlayerSpeed(), 0.f);
    tw.StepSeconds(1.6);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(won);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
