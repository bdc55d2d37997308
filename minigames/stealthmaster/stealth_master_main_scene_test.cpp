// StealthMaster in the shipped main scene, steered with the floating stick by a real finger.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/input/joystick_ratio_input_manager.h"
#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/testing/pointer.h"
#include "minigames/stealthmaster/stealth_level_manager.h"
#include "minigames/stealthmaster/stealth_master_mini_game_manager.h"
#include "minigames/stealthmaster/stealth_player_behaviour.h"
#include "minigames/stealthmaster/stealth_player_thief_behaviour.h"
#include "minigames/stealthmaster/stealth_police_behaviour.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

class StealthMasterMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Ha")) << "Ha did not start";
        ASSERT_NE(Game(), nullptr);
        // Read before anything is played, so that a SavedLevel above it later proves the game
        // moved on.
        index = play.LevelIndex();
        tw.StepSeconds(0.5);
    }
    // Null when the running game is of another type; SetUp asserts on that, and Level passes the
    // null on, but Thief relies on a level being there.
    StealthMasterMiniGameManager* Game() {
        return dynamic_cast<StealthMasterMiniGameManager*>(play.Game());
    }
    StealthLevelManager* Level() { return Game() ? Game()->currentLevel() : nullptr; }
    StealthPlayerBehaviour* Thief() { return Level()->thiefMovementController(); }
    float StickRadius() {
        auto* stick = Game()
                          ->transform()
                          ->Find("Canvas/TouchArea")
                          ->gameObject()
                          ->GetComponent<JoystickRatio_InputManager>();
        return stick->dpadRadius();
    }
    // Keeps the finger down and steers toward each floor point (x, z) in turn, until `stop`.
    bool Walk(const std::vector<engine::Vector2>& route, const std::function<bool()>& stop = {},
              double maxSeconds = 20) {
        // The press sets the stick's origin, and the drags below are measured from it. The route
        // must hold at least one point, because route[0] is read at once.
        const engine::Vector2 centre{225, 300};
        engine::testing::Press(tw, centre);
        tw.StepFrame();
        size_t leg = 0;
        bool arrived = false;
        // Reaching a point uses up one dt of the time limit without stepping the world, since
        // `continue` still runs the increment.
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (stop && stop()) break;
            const engine::Vector3 at = Thief()->transform()->position();
            // Floor x and z map straight to screen x and y, so a point at larger z means dragging
            // up.
            engine::Vector2 d = route[leg] - engine::Vector2(at.x, at.z);
            if (glm::length(d) < 0.2f) {
                if (++leg == route.size()) {
                    arrived = true;
                    break;
                }
                continue;
            }
            // Normalising is well defined here because a distance below 0.2 was handled above. At
            // 0.8 of the radius the finger stays inside the pad.
            engine::testing::DragTo(tw, centre + glm::normalize(d) * StickRadius() * 0.8f);
            tw.StepFrame();
        }
        engine::testing::Release(tw);
        tw.StepFrame();
        // The condition is asked again because the loop also ends on the time limit, and the
        // release frame may have fulfilled it.
        return arrived || (stop && stop());
    }

    // Declared first because play is built from it, and so it is also destroyed after play and the
    // services.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(StealthMasterMainSceneTest, UpTheLeftWallPastTheKeyAndOutOfTheDoorWins) {
    auto* triggers = Level()->thiefBehaviour();
    ASSERT_TRUE(Walk({{-3.f, -4.5f}, {-3.f, 4.3f}, {-0.3f, 5.6f}, {0.f, 6.8f}}, [&] {
        return triggers->completed;
    })) << "he did not get out";
    EXPECT_TRUE(triggers->_haveKey) << "the key on the way was not picked up";
    EXPECT_FALSE(triggers->busted);
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
}

TEST_F(StealthMasterMainSceneTest, WalkingIntoTheOfficerLosesAndDecliningTheSecondChanceMovesOn) {
    auto* triggers = Level()->thiefBehaviour();
    auto* police = Level()->polices().front().get();
    // Chase the officer until his cone finds the thief.
    const double until = engine::Time::time() + 15;
    // Walk steers to a fixed point while the officer keeps moving, so the target is read anew at
    // least every half second. Each call steps frames for the press and the release even if the
    // thief is already there, so the clock advances and the 15 s limit holds.
    while (!triggers->busted && engine::Time::time() < until) {
        const engine::Vector3 p = police->transform()->position();
        Walk(
            {{p.x, p.z}}, [&] { return triggers->busted; }, 0.5);
    }
    ASSERT_TRUE(triggers->busted) << "never seen";
    // The popup is due 2.5 s after he is seen, which leaves a second of slack.
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 3.5));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // Declining after a loss advances the saved level just as a win does.
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
