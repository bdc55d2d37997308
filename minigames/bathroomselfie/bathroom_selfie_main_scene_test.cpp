// The shipped main scene with BathroomSelfie first in the level order, played by a script that
// reads the screen: the arrow inside the ring and the way it points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/bathroomselfie/bathroom_girl_behaviour.h"
#include "minigames/bathroomselfie/bathroom_selfie_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector2;

// Starts the shipped scene at this level and plays it through the screen alone: the helpers read
// positions, colours and rotations, not the game's own record of the expected direction.
class BathroomSelfieMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Wa")) << "Wa did not start";
        ASSERT_NE(Selfie(), nullptr);
        // Kept from the start, because the end of the test compares the saved and the running
        // level with it.
        index = play.LevelIndex();
    }
    BathroomSelfieMinigameManager* Selfie() {
        // Null when the running game is of another type, which Find passes on as null and
        // ArrowInRing as no arrow.
        return dynamic_cast<BathroomSelfieMinigameManager*>(play.Game());
    }
    engine::Transform* Find(const std::string& path) {
        return Selfie() ? Selfie()->transform()->Find(path) : nullptr;
    }

    // What a player sees: an arrow still showing inside the ring, and where it points.
    std::optional<Vector2> ArrowInRing() {
        engine::Transform* ring = Find("Canvas/Gameplay/Strip/PointArea");
        engine::Transform* arrows = Find("Canvas/Gameplay/Strip/Arrows");
        if (!ring || !arrows) return std::nullopt;
        for (int i = 0; i < arrows->childCount(); ++i) {
            engine::Transform* arrow = arrows->GetChild(i);
            auto* image = arrow->gameObject()->GetComponent<engine::Image>();
            // An arrow faded below half counts as gone, so one that is on its way out is not
            // swiped again.
            if (!image || image->color().a < 0.5f) continue;
            if (std::fabs(arrow->position().x - ring->position().x) > 24.f) continue;
            // The arrow's picture points up; its turn about z says where it points now.
            const engine::Vector3 up = arrow->rotation() * engine::Vector3(0, 1, 0);
            // Rounding removes the float noise of the rotation: a turn of -90 degrees about z
            // takes (0, 1) to about (1, 0), which is a swipe to the right.
            return Vector2(std::round(up.x), std::round(up.y));
        }
        return std::nullopt;
    }
    // The input image takes part in raycasts only while the player may swipe, so this flag tells
    // whether a touch would land.
    bool InputOn() {
        engine::Transform* input = Find("Canvas/Gameplay/Input");
        return input && input->gameObject()->GetComponent<engine::Image>()->raycastTarget;
    }
    void Swipe(Vector2 direction) {
        const Vector2 from{225.f, 300.f};
        play.Swipe(from, from + direction * 45.f, 2);
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(BathroomSelfieMainSceneTest, SwipingEveryArrowTakesAllThePhotosAndWinsTheLevel) {
    auto* gallery = Selfie()->GetComponentInChildren<PhotoGalleryCollection>(true);
    ASSERT_NE(gallery, nullptr);

    int swipes = 0;
    bool handShown = false;
    // A limit in game time, so a strip that never ends fails the check below instead of looping
    // forever.
    const double deadline = engine::Time::time() + 60;
    while (!Selfie()->GameFinished() && engine::Time::time() < deadline) {
        // Latched, because the hand is shown only for a while and may be gone by the end of the
        // loop.
        handShown = handShown || Managers::TutorialManager::LastHand().has_value();
        // An arrow in the ring is not enough: after the first tutorial arrow the input stays off
        // for a time, and a swipe then would be counted but not judged.
        if (auto direction = ArrowInRing(); direction && InputOn()) {
            Swipe(*direction);
            ++swipes;
        } else {
            tw.StepFrame();
        }
    }
    ASSERT_TRUE(Selfie()->GameFinished()) << "the strip never ended";
    EXPECT_TRUE(handShown) << "the first arrows stop with the tutorial hand";
    // A wrong swipe leaves its arrow in place to be swiped again, which would push the count above
    // 15.
    EXPECT_EQ(swipes, 15) << "one swipe per arrow";
    // A photo is added 0.4 s after its pose, so this leaves time for the last one.
    tw.StepSeconds(0.8);
    EXPECT_EQ(gallery->count(), 15);

    // The win itself is held back for two seconds before the level ends, hence the generous limit.
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
