// SugarDaddyExperience in the shipped main scene, aimed and sprayed by scripted holds.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "minigames/sugardaddyexperience/money_gun_controller.h"
#include "minigames/sugardaddyexperience/money_gun_minigame_manager.h"
#include "minigames/sugardaddyexperience/upgradable_object.h"
#include "minigames/sugardaddyexperience/upgradable_object_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector2;

class SugarDaddyExperienceMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Ra")) << "Ra did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
        ASSERT_TRUE(play.StepUntil([&] { return Game()->controller()->initialized(); }, 3))
            << "the intro did not start play";
    }
    MoneyGunMinigameManager* Game() { return dynamic_cast<MoneyGunMinigameManager*>(play.Game()); }
    // Moves the aim by `units` (world x and y) with the finger down, then keeps spraying.
    void AimAndSpray(Vector2 units, double seconds) {
        const Vector2 from{225, 400};
        // Small moves, so the one lost under the drag threshold hardly counts.
        play.Hold(from, from + units / 0.01f, seconds, 24);
    }
    UpgradableObject* Item(int i) {
        return Game()->upgradableObjectManager()->upgradableObjects()[i].get();
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(SugarDaddyExperienceMainSceneTest, SprayingEveryObjectOnSaleWinsTheLevel) {
    // The car on the left, low: the shooter leans to it and the notes land on the box.
    AimAndSpray({-0.92f, 0.36f}, 3);
    EXPECT_TRUE(Item(0)->upgraded()) << "car at " << Item(0)->CurrentProgress() << ", aim "
                                     << Game()->controller()->target()->position().x;
    AimAndSpray({0.92f, 0.f}, 3);
    EXPECT_TRUE(Item(1)->upgraded()) << "ring at " << Item(1)->CurrentProgress();
    AimAndSpray({0.92f, 0.f}, 3);
    EXPECT_TRUE(Item(2)->upgraded()) << "bag at " << Item(2)->CurrentProgress();
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 8));
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
