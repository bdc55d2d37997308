// HouseRobbery in the shipped main scene, stolen by taps on the screen where the camera shows
// each object.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/testing/test_world.h"
#include "minigames/houserobbery/house_robbery_collectible.h"
#include "minigames/houserobbery/house_robbery_collectible_collider.h"
#include "minigames/houserobbery/house_robbery_level_data.h"
#include "minigames/houserobbery/house_robbery_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {
namespace {

// Starts the level "Ja" for each test and offers helpers that reach its objects through the
// running manager, so taps take the same path as a real finger.
class HouseRobberyMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the app does: the objects are hit through the physics.
        engine::InstallPhysicsPointerRaycaster();
        ASSERT_TRUE(play.StartAt("Ja")) << "Ja did not start";
        ASSERT_NE(Game(), nullptr);
        // Kept from before the play, to compare with the saved level after the win.
        index = play.LevelIndex();
    }
    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }
    HouseRobberyMinigameManager* Game() {
        // Gives null when another kind of minigame is running; SetUp asserts on that before a test
        // body uses it.
        return dynamic_cast<HouseRobberyMinigameManager*>(play.Game());
    }
    HouseRobberyCollectible* Item(int i) {
        return Game()->CurrentLevel()->Collectibles[static_cast<size_t>(i)].get();
    }
    // A finger down and up where the minigame's camera shows the object's collider.
    void TapOn(HouseRobberyCollectible* c) {
        // The transform's position serves only when there is no collider shape. Otherwise the
        // shape's local centre is converted to world space, since it may lie away from the pivot.
        engine::Vector3 at = c->collider()->transform()->position();
        if (auto* shape = c->collider()->GetComponent<engine::Collider>())
            at = c->collider()->transform()->TransformPoint(shape->localCenter());
        const engine::Vector3 s = Game()->MiniGameCamera()->WorldToScreenPoint(at);
        // The finger goes down and comes up at the same point 0.05 s later, so there is no drag;
        // the collider reacts to the down.
        std::ostringstream script;
        script << "at 0 down " << s.x << " " << s.y << "\nat 0.05 up " << s.x << " " << s.y << "\n";
        play.Play(script.str());
    }

    // Declared before play, which holds on to it by reference, so it is built first and destroyed
    // last.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(HouseRobberyMainSceneTest, StealingBothRoomsWins) {
    const int n = static_cast<int>(Game()->CurrentLevel()->Collectibles.size());
    // Taps are not heard until the intro event has started the first room.
    ASSERT_TRUE(play.StepUntil([&] { return Item(0)->started(); }, 4)) << "the intro did not end";
    // With n = 5 this loop takes objects 0 and 1, and the second takes 2 to 4.
    for (int i = 0; i < n / 2; ++i) {
        TapOn(Item(i));
        EXPECT_TRUE(Item(i)->collected()) << "the tap missed item " << i;
        tw.StepSeconds(0.3);
    }
    // Needs the first room's theft animations to end and the camera to report the new room, so it
    // fails if either step is missing.
    ASSERT_TRUE(play.StepUntil([&] { return Item(n / 2)->started(); }, 4))
        << "the camera did not move on";
    tw.StepSeconds(0.2);
    for (int i = n / 2; i < n; ++i) {
        TapOn(Item(i));
        EXPECT_TRUE(Item(i)->collected()) << "the tap missed item " << i;
        tw.StepSeconds(0.3);
    }
    // The manager finishes after a delay once the last animation ends, so the popup is awaited
    // rather than expected at once.
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_FALSE(play.PopupOpen(PopupTypes::SecondChanceRetryPopup));
    // The win must also have moved the saved progress past the level played.
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
