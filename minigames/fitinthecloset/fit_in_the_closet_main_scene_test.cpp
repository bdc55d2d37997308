// The shipped main scene from the level order's first FitInTheCloset level, played through
// scripted drags, the way `app --input` replays them.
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
#include "minigames/fitinthecloset/fit_in_the_closet_body_part_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_level_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_minigame_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_playboy_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_timer.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

// Plays the main scene end to end, once to a win and once to a loss. The fixture installs the
// physics raycaster and opens the level, WaitForPlay holds until the handles can be dragged, and
// DragLimb turns a zone position into pointer drags. Both tests then follow the popups until the
// saved level number advances. These names are in the order the win test expects from Limbs(), as
// it pairs the two by index.
const char* const kLimbNames[] = {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

class FitInTheClosetMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the app does: the handles are hit through the physics.
        engine::InstallPhysicsPointerRaycaster();
        ASSERT_TRUE(play.StartAt("Na"));
    }
    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }

    void Tap(const std::string& target) { play.Tap(target); }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        return play.StepUntil(done, maxSeconds);
    }
    FitInTheClosetMinigameManager* Game() {
        // The cast gives null when no game is current or when it is of another type, and Level()
        // passes that null on; WaitForPlay relies on this while the scene is still loading.
        return dynamic_cast<FitInTheClosetMinigameManager*>(
            Managers::MiniGameSystemManager::CurrentMiniGameManager());
    }
    FitInTheClosetLevelManager* Level() { return Game() ? Game()->CurrentLevel() : nullptr; }
    bool PopupOpen(PopupTypes type) { return play.PopupOpen(type); }
    // The lover out, his handles grown, the clock running.
    void WaitForPlay() {
        ASSERT_TRUE(StepUntil(
            [this] {
                auto* l = Level();
                // Until the level exists and has its five limbs, the answer is simply "not yet",
                // so polling can begin before anything is spawned.
                if (!l || !l->PlayboyBehaviour || l->PlayboyBehaviour->Limbs().size() != 5)
                    return false;
                for (auto& limb : l->PlayboyBehaviour->Limbs())
                    if (!limb->Enabled) return false;
                // Enabled handles alone are not enough, since the clock starts on its own delay
                // and a drag before it would not be ordinary play.
                return Game()->Timer()->IsTimeTicking;
            },
            10));
    }
    // Drags a limb's handle, finger on the handle, until its target lies on `world`: the drag
    // moves the target 0.01 a pixel (right is the lover's -x), not under the finger.
    void DragLimb(FitInTheClosetBodyPartBehaviour* limb, engine::Vector3 world) {
        engine::Transform* target = limb->_target.get();
        // The zone's depth is replaced by the target's own, as the drag only steers x and y.
        world.z = target->position().z;
        // Each pass measures what is left and drags again, because the limb's soft limits can
        // leave the target away from where the raw pixels would put it. Three passes bound the
        // loop.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Both points must be in the parent's space, since OnDrag changes localPosition.
            const engine::Vector3 local =
                target->parent()->InverseTransformPoint(world) - target->localPosition();
            // The inverse of the drag scale: an offset of (-0.5, 0.3) needs a drag of (50, 30)
            // pixels.
            const engine::Vector2 px{local.x / -0.01f, local.y / 0.01f};
            // Less than 2 pixels is under 0.02 units, which counts as arrived.
            if (glm::length(px) < 2.f) return;
            // Recomputed on each pass, so the press starts at the handle's present place on
            // screen.
            const engine::Vector3 s =
                Level()->Camera->WorldToScreenPoint(limb->transform()->position());
            play.DragBy({s.x, s.y}, px);
        }
    }
    engine::Vector3 ZoneOf(const std::string& part) {
        // The zone is found by path, so Head needs an object at Room/Closet/HeadZone; renaming it
        // in the level breaks the tests.
        return Level()->transform()->Find("Room/Closet/" + part + "Zone")->position();
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(FitInTheClosetMainSceneTest, EveryLimbDraggedIntoItsZoneWins) {
    WaitForPlay();
    const int before = Managers::GameDataManager::CurrentLevel();
    EXPECT_EQ(before, minigames::testing::PlayListPosition("Na"));
    auto& limbs = Level()->PlayboyBehaviour->Limbs();
    for (size_t i = 0; i < 5; ++i) {
        DragLimb(limbs[i].get(), ZoneOf(kLimbNames[i]));
        // Frames are stepped between limbs so the world can react to one move before the next
        // drag.
        tw.StepFrames(10);
    }
    // IsFinished is also true after a time-out, so the missing retry popup below is what tells the
    // win from a loss.
    ASSERT_TRUE(Level()->IsFinished) << "not every limb fitted";
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 10));
    EXPECT_FALSE(PopupOpen(PopupTypes::SecondChanceRetryPopup));
    ASSERT_TRUE(StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > before; }, 10));
}

TEST_F(FitInTheClosetMainSceneTest, WaitingOutTheClockLosesAndTheAdDeclinedMovesOn) {
    WaitForPlay();
    const int before = Managers::GameDataManager::CurrentLevel();
    // No drag is made, so the timer is the only thing that can end the level; the 15 s allowance
    // must exceed the clock plus the fail animation and popup delays.
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 15));
    tw.StepSeconds(0.6);
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3));
    ASSERT_TRUE(StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > before; }, 10));
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
