// The shipped main scene from the level order's DodgeThief level, played through scripted
// taps and drags, the way `app --input` replays them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game/game_data_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"
#include "minigames/dodgethief/dodge_thief_camera_behaviour.h"
#include "minigames/dodgethief/dodge_thief_level_manager.h"
#include "minigames/dodgethief/dodge_thief_minigame_manager.h"
#include "minigames/dodgethief/dodge_thief_tap_input_listener.h"
#include "minigames/dodgethief/thief_body_controller.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

// Each test gets its own world, recording services and scene driver, built in that order. The
// driver holds a reference to the world, so tw must stay declared before play.
class DodgeThiefMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the app does: the handles are hit through the physics.
        engine::InstallPhysicsPointerRaycaster();
        // A fatal failure here makes gtest skip the test body, so the tests can assume that the
        // scene has started.
        ASSERT_TRUE(play.StartAt("AAa"));
    }

    // The raycaster is installed outside the fixture's own objects, so it has to be taken out
    // again or it would outlast this test.
    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }

    void Tap(const std::string& target) { play.Tap(target); }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        return play.StepUntil(done, maxSeconds);
    }
    // Looked up afresh on every call, because the current minigame changes as play moves on. The
    // result is null when the current manager is of another kind.
    DodgeThiefMinigameManager* Game() {
        return dynamic_cast<DodgeThiefMinigameManager*>(
            Managers::MiniGameSystemManager::CurrentMiniGameManager());
    }
    // Null until a level has been built. TapToGo and the drag helpers use the result unchecked, so
    // they rely on a level being in play.
    ThiefBodyController* Thief() {
        auto* g = Game();
        auto* l = g ? g->CurrentLevel() : nullptr;
        return l ? l->_thiefBodyController.get() : nullptr;
    }
    engine::Camera* RigCamera() {
        return Thief()->CameraBehaviour->GetComponentInChildren<engine::Camera>();
    }
    bool PopupOpen(PopupTypes type) { return play.PopupOpen(type); }
    // Waits for the tap prompt and taps the screen.
    void TapToGo() {
        // A listener on OnTouch is the sign that the level accepts a tap; tapping before that
        // would be lost. The null checks cover the time before the minigame is in place.
        ASSERT_TRUE(StepUntil(
            [this] {
                auto* g = Game();
                return g && g->InputListener() && g->InputListener()->OnTouch.HasListeners();
            },
            10));
        Tap("TapCatcher");
        ASSERT_GT(Thief()->_moveSpeed, 0.f) << "the tap did not reach the listener";
    }
    // Wants every limb enabled and still unsafe. Limbs that have just been posed are safe, so a
    // wait on this cannot be satisfied by them and holds until the next obstacle.
    bool LimbsReady() {
        for (auto& l : Thief()->_bodyPartBehaviours)
            if (!l->Enabled || l->IsSafe) return false;
        return true;
    }
    // Drags a limb's handle, finger on the handle, until its target lies on `world` (in the
    // plane the limb moves in): the drag moves the target 0.01 a pixel, not under the finger.
    void DragLimb(DodgeThiefBodyPartBehaviour* limb, engine::Vector3 world) {
        engine::Transform* target = limb->_target.get();
        // The axis the drag cannot change is copied from the target itself, so it adds nothing to
        // the distance left. That is z for a horizontal limb and y otherwise.
        if (limb->IsHorizontal)
            world.z = target->position().z;
        else
            world.y = target->position().y;
        // Measures the remaining offset again before each of at most three drags, so a later drag
        // corrects what an earlier one left over.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const engine::Vector3 local =
                target->parent()->InverseTransformPoint(world) - target->localPosition();
            // The offset is taken in the parent's space and divided by 0.01 units a pixel: 0.5
            // across and -0.2 up become a drag of 50 and -20 pixels. A limb that is not horizontal
            // feeds its z offset into the vertical drag.
            const engine::Vector2 px = (limb->IsHorizontal ? engine::Vector2{local.x, local.y}
                                                           : engine::Vector2{local.x, local.z}) /
                                       0.01f;
            // Under 2 pixels means the target is within 0.02 units of its place, which is close
            // enough to stop.
            if (glm::length(px) < 2.f) return;
            // The press has to land on the handle, so its screen position is worked out anew for
            // every drag, after the camera and limb may have moved.
            const engine::Vector3 s = RigCamera()->WorldToScreenPoint(
                limb->ConrolPoint->transform()->GetChild(0)->position());
            play.DragBy({s.x, s.y}, px);
        }
    }
    // Poses each limb into its gap at the obstacle ahead.
    void PoseThrough(const std::string& obstacle) {
        ASSERT_TRUE(StepUntil([this] { return LimbsReady(); }, 15)) << obstacle;
        auto* o = Game()->CurrentLevel()->transform()->Find("Obstacles/" + obstacle);
        ASSERT_NE(o, nullptr);
        // Indexed by limb, giving the number of the gap marker: limb 0 goes to GapMark2, limb 1 to
        // GapMark3, limb 2 to GapMark0 and limb 3 to GapMark1.
        const int gapOf[] = {2, 3, 0, 1};
        for (size_t i = 0; i < 4; ++i)
            DragLimb(Thief()->_bodyPartBehaviours[i].get(),
                     o->Find("GapMark" + std::to_string(gapOf[i]))->position());
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(DodgeThiefMainSceneTest, PosedThroughEveryObstacleTheLevelIsWon) {
    TapToGo();
    const int before = Managers::GameDataManager::CurrentLevel();
    EXPECT_EQ(before, minigames::testing::PlayListPosition("AAa"));
    for (const char* obstacle : {"ObstacleA", "ObstacleB"}) {
        PoseThrough(obstacle);
        // Time runs slowly while the limbs are being posed, so a scale of exactly 1 shows that the
        // obstacle is settled. IsCaught then tells a pass from a catch, since being caught
        // restores the scale too.
        ASSERT_TRUE(StepUntil([] { return engine::Time::timeScale() == 1.f; }, 2)) << obstacle;
        EXPECT_FALSE(Thief()->IsCaught) << obstacle;
    }
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 20));
    EXPECT_FALSE(PopupOpen(PopupTypes::SecondChanceRetryPopup));
    // The level number moves on only some time after the popup opens, so it is waited for rather
    // than read at once.
    ASSERT_TRUE(StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > before; }, 10));
}

// No limb is dragged after the tap, so the first obstacle catches the thief. Declining the ad must
// still lead to the level end popup and a higher level number.
TEST_F(DodgeThiefMainSceneTest, ALimbLeftInABeamLosesAndTheAdDeclinedMovesOn) {
    TapToGo();
    const int before = Managers::GameDataManager::CurrentLevel();
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 20));
    EXPECT_TRUE(Thief()->IsCaught);
    tw.StepSeconds(0.6);
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3));
    ASSERT_TRUE(StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > before; }, 10));
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
