// CheaterInspector in the shipped main scene, played with the stick by scripted holds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/input/joystick_ratio_input_manager.h"
#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "minigames/cheaterinspector/cheater_inspector_camera_behaviour.h"
#include "minigames/cheaterinspector/cheater_inspector_camera_movement.h"
#include "minigames/cheaterinspector/cheater_inspector_capturables.h"
#include "minigames/cheaterinspector/cheater_inspector_manager.h"
#include "minigames/cheaterinspector/cheater_inspector_player.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector2;
using engine::Vector3;

// Members are built in the order they are declared, and play takes the world, so tw has to stay
// above it.
class CheaterInspectorMainSceneTest : public ::testing::Test {
protected:
    // The cast gives null when the running game is a different one, so the test checks the result
    // before using it.
    CheaterInspector_Manager* Game() {
        return dynamic_cast<CheaterInspector_Manager*>(play.Game());
    }

    // The stick ratio that turns the view onto a world point.
    Vector2 RatioFor(const Vector3& world) {
        auto* player = Game()->Gameplay()->Player();
        auto* movement = player->CameraMovement();
        const Vector3 d = world - player->transform()->position();
        // Yaw is zero along +z and grows towards +x, so an offset of (1, 0, 1) gives 45 degrees.
        // The pitch is negated because looking up is a negative angle here.
        const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
        const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * engine::Mathf::Rad2Deg;
        // TargetEuler is linear in each ratio, so its results at 0 and 1 are enough to invert it.
        // With a middle yaw of 10 and 50 at full ratio, a wanted yaw of 30 gives 20 / 40 = 0.5.
        // The borders must differ, or the divisor is zero.
        const Vector3 mid = movement->TargetEuler(0.f, 0.f), one = movement->TargetEuler(1.f, 1.f);
        return {(yaw - mid.y) / (one.y - mid.y), (pitch - mid.x) / (one.x - mid.x)};
    }

    // Waits for the target to show, then holds the stick on it, again if it hid too soon.
    void Photograph(CheaterInspector_Capturables* target) {
        auto* gameplay = Game()->Gameplay();
        const int before = gameplay->CurrentPhotoTaken();
        auto* stick = Game()
                          ->transform()
                          ->Find("Canvas/TouchArea")
                          ->gameObject()
                          ->GetComponent<JoystickRatio_InputManager>();
        auto* box = target->Collider();
        // The box centre is in the target's local space and has to be moved to world space for
        // RatioFor.
        const Vector3 aim = target->transform()->TransformPoint(box->center());
        const Vector2 from{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
        // A target can hide before the photo is taken, so there are up to three tries, ending as
        // soon as the count changes.
        for (int attempt = 0; attempt < 3 && gameplay->CurrentPhotoTaken() == before; ++attempt) {
            // A failed ASSERT returns from this helper only; the test body carries on after it.
            ASSERT_TRUE(play.StepUntil([&] { return box->enabled(); }, 6))
                << target->gameObject()->name() << " never showed";
            // The drag length is the ratio times the pad's radius, so 0.5 on a radius of 100 moves
            // the finger 50 from the centre of the screen.
            play.Hold(from, from + RatioFor(aim) * stick->dpadRadius(), 2.0);
        }
        // Exactly one more is required, so a hold that took two photos fails as well.
        ASSERT_EQ(gameplay->CurrentPhotoTaken(), before + 1)
            << "no photo of " << target->gameObject()->name();
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(CheaterInspectorMainSceneTest, ThreePhotosWinTheFirstLevel) {
    ASSERT_TRUE(play.StartAt("Oa")) << "Oa did not start";
    // Kept from before play, as the saved level and the next level are both compared with it at
    // the end.
    const int index = play.LevelIndex();
    ASSERT_NE(Game(), nullptr);
    auto* environment = Game()->Gameplay()->CurrentEnvironment();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->name(), "LivingRoom");
    auto targets = environment->GetComponentsInChildren<CheaterInspector_Capturables>();
    // The loop below indexes the first three targets, so fewer must stop the test here.
    ASSERT_GE(targets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) Photograph(targets[i]);
    // Each slot shows its photo.
    auto* camera = Game()->Gameplay()->Player()->CaptureCamera();
    for (const auto& slot : camera->Photos()) {
        ASSERT_NE(slot->sprite(), nullptr);
        EXPECT_NE(slot->sprite()->texture(), nullptr);
    }
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // Progress is expected to be saved by the time the popup is open, before the next level
    // starts.
    EXPECT_GT(play.SavedLevel(), index);
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
