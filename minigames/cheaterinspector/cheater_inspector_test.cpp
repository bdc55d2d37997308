/*
 * Plays the minigame from its JSON template in a test world and checks the photos, the ring, the
 * targets and the end of the round. Start builds and activates a game, and the tests then steer it
 * by raising the stick's own events through Hold, Aim and Let. The game advances as Step runs
 * frames, and time adds up the simulated seconds against which the delays are measured. Two
 * trigger logs show what the viewfinder and the finish animators were told. Cases the authored
 * content does not offer are made by editing the template before it is instantiated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/input/joystick_ratio_input_manager.h"
#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/cheaterinspector/cheater_inspector_camera_behaviour.h"
#include "minigames/cheaterinspector/cheater_inspector_camera_movement.h"
#include "minigames/cheaterinspector/cheater_inspector_capturables.h"
#include "minigames/cheaterinspector/cheater_inspector_gameplay.h"
#include "minigames/cheaterinspector/cheater_inspector_manager.h"
#include "minigames/cheaterinspector/cheater_inspector_player.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ChildAt;
using engine::testing::ComponentFields;
using engine::testing::EditedTemplate;

using engine::testing::TriggerLog;

using engine::Json;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kTemplate = "templates/cheaterinspector/cheater_inspector.json";
constexpr int kCapturable = CheaterInspector_Capturables::kCapturableLayer;

// Counts over all the calls recorded so far, so a test takes the number before an action and
// compares it with the number after.
int SoftImpacts() {
    int n = 0;
    for (const auto& c : engine::Haptics::recorder().calls())
        if (c.op == engine::HapticCall::Op::Haptic && c.kind == engine::HapticKind::SoftImpact) ++n;
    return n;
}

float Wrapped(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360; the two folds then bring it to
    // -180..180. An angle read as 358 becomes -2, which can be compared with a border of -2.
    degrees = std::fmod(degrees, 360.f);
    if (degrees > 180.f) degrees -= 360.f;
    if (degrees < -180.f) degrees += 360.f;
    return degrees;
}

class CheaterInspectorTest : public ::testing::Test {
protected:
    // A game manager lets haptics play.
    void SetUp() override { scene.Start(); }

    // May be called several times in one test. The pointers then refer to the newest game, while
    // time, finishedAt and the logs belong to the fixture and carry on. A failed ASSERT in here
    // leaves this helper, not the test that called it.
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<CheaterInspector_Manager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        // The logs are attached before the activation, so a trigger fired while the game starts up
        // is recorded too. Otherwise a count of zero right after Start would prove nothing.
        viewfinder.Watch(At("Canvas/Viewfinder")->GetComponent<engine::Animator>());
        finish.Watch(At("Canvas/Finish")->GetComponent<engine::Animator>());
        game->ActivateMiniGame(levelIndex, false);
        gameplay = game->Gameplay();
        ASSERT_NE(gameplay, nullptr);
        player = gameplay->Player();
        ASSERT_NE(player, nullptr);
        movement = player->CameraMovement();
        ASSERT_NE(movement, nullptr);
        photo = player->CaptureCamera();
        ASSERT_NE(photo, nullptr);
        stick = At("Canvas/TouchArea")->GetComponent<JoystickRatio_InputManager>();
        ASSERT_NE(stick, nullptr);
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // Whole frames are run until the span is covered. The small margin absorbs rounding in the
        // summed frame times, so that Step(tw.dt()) is one frame and not two.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = time + maxSeconds;
        // The condition is checked before the first frame and again after each one, ahead of the
        // time limit, so a condition met by the very last frame still counts. False means that
        // time ran out.
        while (!done()) {
            if (time >= end) return false;
            Step(tw.dt());
        }
        return true;
    }
    engine::GameObject* At(const std::string& path) {
        // The path starts below the root of the current game; a wrong one gives null.
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    CheaterInspector_Capturables* Target(const std::string& name,
                                         const std::string& environment = "LivingRoom") {
        auto* go = At("Environments/" + environment + "/" + name);
        return go ? go->GetComponent<CheaterInspector_Capturables>() : nullptr;
    }
    // The middle of the target's collider, where it stands while it can be photographed.
    static Vector3 AimPoint(engine::GameObject* go) {
        auto* box = go->GetComponent<engine::BoxCollider>();
        // The collider's centre is in local space and has to go through the transform. Without a
        // box the object's own origin is aimed at.
        return go->transform()->TransformPoint(box ? box->center() : Vector3{0.f});
    }
    // The stick ratio that turns the rig to look at a world point.
    Vector2 RatioFor(const Vector3& world) {
        const Vector3 d = world - player->transform()->position();
        // Yaw is measured from the forward z axis towards x. Pitch is negated because looking up
        // is a negative turn about x.
        const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
        const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * engine::Mathf::Rad2Deg;
        // Reads the angles at the stick's centre and at its corner and inverts the straight line
        // between them. With a centre of pitch 10, yaw 0 and a corner of pitch -2, yaw 30, a point
        // at pitch 16, yaw 15 gives 15/30 = 0.5 and 6/-12 = -0.5. The result is not clamped, so a
        // point outside the borders gives a ratio beyond 1.
        const Vector3 mid = movement->TargetEuler(0.f, 0.f), one = movement->TargetEuler(1.f, 1.f);
        return {(yaw - mid.y) / (one.y - mid.y), (pitch - mid.x) / (one.x - mid.x)};
    }
    // A press has to come before a drag, since dragging without one does not turn the view.
    void Hold() { stick->OnSelected.Raise({0.f, 0.f, 0.f}); }
    void Aim(const Vector2& ratio) { stick->OnDragging.Raise({ratio.x, ratio.y, 0.f}); }
    void AimAt(const Vector3& world) { Aim(RatioFor(world)); }
    void Let() { stick->OnRelease.Raise(); }
    float Fill() { return player->Fill(); }
    bool Up(CheaterInspector_Capturables* target) { return target->Collider()->enabled(); }
    // Holds the camera on the target until its photo is taken (through its hiding, if it hides
    // before the ring is full), and lets go.
    void Photograph(CheaterInspector_Capturables* target) {
        ASSERT_NE(target, nullptr);
        // The target's clip decides when it can be caught, so the wait comes before the press.
        ASSERT_TRUE(StepUntil([&] { return Up(target); }, 6)) << target->gameObject()->name();
        // Comparing with the count from before lets the helper serve for any photo of the round.
        const int before = gameplay->CurrentPhotoTaken();
        Hold();
        AimAt(AimPoint(target->gameObject()));
        // Six seconds leave room for a second attempt when the target hides before the ring is
        // full and the fill has to begin again.
        ASSERT_TRUE(StepUntil([&] { return gameplay->CurrentPhotoTaken() > before; }, 6))
            << "no photo of " << target->gameObject()->name();
        Let();
        // Longer than the 0.25 s the ring needs to run back, so the next photo starts from an
        // empty ring.
        Step(0.3);
    }

    // Declared ahead of the scene, so the world is built before it and destroyed after it.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Oa})};
    double time = 0;
    CheaterInspector_Manager* game = nullptr;
    CheaterInspector_Gameplay* gameplay = nullptr;
    CheaterInspector_Player* player = nullptr;
    CheaterInspector_CameraMovement* movement = nullptr;
    CheaterInspector_CameraBehaviour* photo = nullptr;
    JoystickRatio_InputManager* stick = nullptr;
    TriggerLog viewfinder, finish;
    // Negative means that no result has arrived; the tests compare it with zero.
    double finishedAt = -1;
    bool finishedOk = false;
};

TEST_F(CheaterInspectorTest, ThreePhotosWinTheLevelAndDisableTheControlForGood) {
    Start(0);
    EXPECT_EQ(player->Mode(), PlayerMode::FreeLook);
    EXPECT_EQ(viewfinder.Count("Deactivate"), 0) << "the first free look plays no Deactivate";
    Photograph(Target("Partner"));
    Photograph(Target("Friend"));
    // Two photos are not enough; the round must still be open here.
    EXPECT_LT(finishedAt, 0);
    EXPECT_EQ(viewfinder.Count("Activate"), 2);

    // The third photo is taken by hand because Photograph would let go of the stick, and the
    // checks below need it held at the moment of winning.
    auto* last = Target("Lover");
    ASSERT_TRUE(StepUntil([&] { return Up(last); }, 6));
    Hold();
    AimAt(AimPoint(last->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return gameplay->CurrentPhotoTaken() == 3; }, 2.5));
    const double wonAt = time;
    // The stick is still held: the last photo ends the camera mode on its own.
    EXPECT_EQ(player->Mode(), PlayerMode::FreeLook);
    EXPECT_TRUE(movement->controlDisabled);
    EXPECT_FALSE(movement->cameraModeOn);
    EXPECT_EQ(viewfinder.Count("Deactivate"), 3);
    // Update notices the return to free look on its next run, so the impact is due exactly one
    // frame after the count is taken.
    const int soft = SoftImpacts();
    Step(tw.dt());
    EXPECT_EQ(SoftImpacts(), soft + 1) << "the ring runs back with a soft impact";
    // The result of the wait needs no check: running out at 1 s would miss the 0.75 s expected
    // below.
    StepUntil([&] { return finish.Count("Finished") > 0; }, 1);
    EXPECT_NEAR(time - wonAt, CheaterInspector_Manager::kFinishedTriggerDelay, 0.03);
    EXPECT_LT(finishedAt, 0);
    // No more looking around or photos.
    const engine::Quaternion view = player->transform()->localRotation();
    // A fresh press and a full drag, as a player would try after winning. Neither may open the
    // camera again or move the view.
    Let();
    Hold();
    Aim({1.f, -1.f});
    Step(1);
    EXPECT_EQ(viewfinder.Count("Activate"), 3);
    EXPECT_EQ(player->Mode(), PlayerMode::FreeLook);
    EXPECT_EQ(player->transform()->localRotation(), view);
    StepUntil([&] { return finishedAt >= 0; }, 3);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - wonAt, CheaterInspector_Manager::kFinishDelay, 0.03);
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 3);
    // Checked after the result has come in, so a second trigger at any point of the ending would
    // show.
    EXPECT_EQ(finish.Count("Finished"), 1);
}

TEST_F(CheaterInspectorTest, TheRingFillsInThreeQuartersOfASecondAndTurnsGreenNearTheEnd) {
    Start(0);
    auto* target = Target("Partner");
    ASSERT_TRUE(StepUntil([&] { return Up(target); }, 6));
    // Taken before the camera is raised, while the ring still has its authored colour.
    const engine::Color orange = player->FilledTarget()->color();
    Hold();
    AimAt(AimPoint(target->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return viewfinder.Count("Capturing") == 1; }, 2));
    EXPECT_EQ(player->CurrentCapturable(), target);
    const double from = time;
    // Half of the 0.75 s fill, so the ring should stand at about 0.5 and keep its own colour.
    Step(0.375);
    EXPECT_NEAR(Fill(), 0.5f, 0.05f);
    EXPECT_EQ(player->FilledTarget()->color(), orange);
    // Brings the total to 0.705 s, about 0.94 of the ring: past the green threshold but short of
    // the photo.
    Step(0.33);
    ASSERT_GT(Fill(), 0.9f);
    EXPECT_EQ(player->FilledTarget()->color(), engine::Color::Green());
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 0);
    ASSERT_TRUE(StepUntil([&] { return gameplay->CurrentPhotoTaken() == 1; }, 0.5));
    EXPECT_NEAR(time - from, 0.75, 0.04) << "the photo is taken at the end of the capture clip";
    EXPECT_FALSE(Up(target)) << "a photographed target is caught until its clip shows it again";
}

TEST_F(CheaterInspectorTest, LettingGoMidFillCancelsWithASoftImpactAndTakesNoPhoto) {
    Start(0);
    auto* target = Target("Partner");
    ASSERT_TRUE(StepUntil([&] { return Up(target); }, 6));
    Hold();
    AimAt(AimPoint(target->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return Fill() > 0.4f; }, 2));
    // Taken just before letting go, because the impact comes one frame later and not with the
    // release itself.
    const int soft = SoftImpacts();
    Let();
    EXPECT_EQ(viewfinder.Count("Deactivate"), 1);
    Step(tw.dt());
    EXPECT_EQ(SoftImpacts(), soft + 1);
    EXPECT_FALSE(player->ItemInVision());
    EXPECT_EQ(player->CurrentCapturable(), nullptr);
    EXPECT_EQ(viewfinder.Count("Cancel"), 0) << "leaving the camera mode already said Deactivate";
    Step(0.3);
    EXPECT_EQ(Fill(), 0.f);
    // Together with the 0.3 s above, this outlasts what was left of the capture, so a photo that
    // was merely late would be seen.
    Step(1);
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 0);
    EXPECT_EQ(photo->CurrentPhotoIndex(), 0);
    EXPECT_LT(finishedAt, 0) << "a release loses nothing";
    // And the game goes on.
    Photograph(Target("Friend"));
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 1);
}

TEST_F(CheaterInspectorTest, LookingOffTheTargetCancelsTheCapture) {
    Start(0);
    auto* target = Target("Partner");
    ASSERT_TRUE(StepUntil([&] { return Up(target); }, 6));
    Hold();
    AimAt(AimPoint(target->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return Fill() > 0.3f; }, 2));
    const int soft = SoftImpacts();
    AimAt({-1.f, 3.2f, 6.7f});  // the wall above the sofa
    // The view may take some frames to swing over to the wall, hence a wait and not a single step.
    ASSERT_TRUE(StepUntil([&] { return viewfinder.Count("Cancel") == 1; }, 1));
    EXPECT_EQ(SoftImpacts(), soft + 1);
    // The stick is still held, so only the capture ends; the camera stays up. This is what sets
    // the case apart from letting go.
    EXPECT_EQ(player->Mode(), PlayerMode::CameraMode);
    Step(0.3);
    EXPECT_EQ(Fill(), 0.f);
    Step(1);
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 0);
}

TEST_F(CheaterInspectorTest, ARayThatHitsNothingKeepsTheFillRunning) {
    // A short ray: the targets are in reach, the walls behind them are not.
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              ComponentFields(*ChildAt(root, "Rig"), "CheaterInspector_Player")["_rayLength"] = 6;
          }));
    auto* target = Target("Partner");
    ASSERT_TRUE(StepUntil([&] { return Up(target); }, 6));
    Hold();
    AimAt(AimPoint(target->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return Fill() > 0.3f; }, 2));
    // Past the target the shortened ray hits nothing at all, and a miss is not the same as looking
    // at something else: the capture runs on to its photo.
    AimAt({-1.f, 3.2f, 6.7f});
    ASSERT_TRUE(StepUntil([&] { return gameplay->CurrentPhotoTaken() == 1; }, 1));
    EXPECT_EQ(viewfinder.Count("Cancel"), 0);
    EXPECT_EQ(player->CurrentCapturable(), target);
}

TEST_F(CheaterInspectorTest, ATargetRightBehindThePhotographedOneWaitsForAnotherLayer) {
    // A copy of the first target just behind it, with no clip: the test says when it shows.
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              Json* room = ChildAt(root, "Environments/LivingRoom");
              // A copy by value, so the edits below leave the first target as it was.
              Json behind = *ChildAt(root, "Environments/LivingRoom/Partner");
              behind["name"] = "Behind";
              // Index 2 is z, so the copy stands 0.6 further back along the same line of sight.
              behind["transform"]["position"][2] =
                  behind["transform"]["position"][2].get<float>() + 0.6f;
              Json kept = Json::array();
              for (auto& c : behind["components"]) {
                  // Without its clip and the event detector nothing but the test switches the
                  // copy's collider.
                  if (c["type"] == "Animator" || c["type"] == "AnimEventTriggerDetector") continue;
                  // The field goes too, as the component it would refer to has been dropped.
                  if (c["type"] == "CheaterInspector_Capturables") c["fields"].erase("_animEvent");
                  kept.push_back(c);
              }
              behind["components"] = kept;
              (*room)["children"].push_back(behind);
          }));
    auto* first = Target("Partner");
    auto* behind = Target("Behind");
    ASSERT_NE(behind, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Up(first); }, 6));
    Hold();
    AimAt(AimPoint(first->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return gameplay->CurrentPhotoTaken() == 1; }, 2.5));
    ASSERT_EQ(player->CurrentCapturable(), first);
    // Opened only once the first target is caught, so the ray passes from one to the other without
    // touching another layer in between.
    behind->ColliderEnabled(1.f);
    // Longer than a whole 0.75 s fill, so a wrongly started second capture would have had time to
    // take its photo.
    Step(1.2);
    // The ray falls through the caught one onto the one behind it: still the same item in view.
    ASSERT_EQ(player->vision.collider.get(), behind->Collider())
        << player->vision.collider->gameObject()->name();
    EXPECT_EQ(viewfinder.Count("Capturing"), 1) << "a new capture started on the target behind";
    EXPECT_EQ(player->CurrentCapturable(), first);
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 1);
    // Off onto the wall, and back: now it is a new target.
    AimAt({-1.f, 3.2f, 6.7f});
    // The hit on the wall is what frees the latch; after it the target behind can start a capture
    // of its own.
    ASSERT_TRUE(StepUntil([&] { return viewfinder.Count("Cancel") == 1; }, 1.5));
    AimAt(AimPoint(behind->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return viewfinder.Count("Capturing") == 2; }, 1.5));
    EXPECT_EQ(player->CurrentCapturable(), behind);
}

TEST_F(CheaterInspectorTest, TheLevelIndexPicksTheEnvironmentRound) {
    const std::vector<std::string> names = {"LivingRoom", "Cafe", "Park"};
    // The index wraps around the three environments: 4 leaves 1 and shows the Cafe, 6 leaves 0 and
    // shows the LivingRoom again.
    for (const auto& [index, shown] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {4, 1}, {6, 0}}) {
        SCOPED_TRACE(index);
        Start(index);
        ASSERT_NE(gameplay->CurrentEnvironment(), nullptr);
        EXPECT_EQ(gameplay->CurrentEnvironment()->name(), names[static_cast<size_t>(shown)]);
        // Checks the others as well, since a room left active would put its own targets in the
        // way.
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(At("Environments/" + names[i])->activeSelf(), static_cast<int>(i) == shown);
        // The next Start builds another game in the same world, so this one is switched off first.
        game->gameObject()->SetActive(false);
    }
}

// Every environment has at least three targets, and each one's own clip shows it and hides it.
TEST_F(CheaterInspectorTest, EveryAuthoredTargetCanBeCaughtOnlyWhileItsClipShowsIt) {
    const std::vector<std::string> names = {"LivingRoom", "Cafe", "Park"};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(names[static_cast<size_t>(index)]);
        Start(index);
        std::vector<CheaterInspector_Capturables*> targets;
        for (auto* t : gameplay->CurrentEnvironment()
                           ->GetComponentsInChildren<CheaterInspector_Capturables>()) {
            EXPECT_EQ(t->gameObject()->layer(), kCapturable);
            ASSERT_NE(t->Collider(), nullptr);
            // A target has to start hidden, or the first change counted below would not be its
            // clip showing it.
            EXPECT_FALSE(Up(t)) << t->gameObject()->name() << " starts catchable";
            targets.push_back(t);
        }
        EXPECT_GE(targets.size(), 3u);
        std::vector<int> shown(targets.size(), 0), hidden(targets.size(), 0);
        for (int f = 0; f < 6 * 60; ++f) {
            // The state before the frame, built by a lambda called on the spot. Compared with the
            // state after it, off to on counts as shown and on to off as hidden.
            const std::vector<bool> before = [&] {
                std::vector<bool> b;
                for (auto* t : targets) b.push_back(Up(t));
                return b;
            }();
            Step(tw.dt());
            for (size_t i = 0; i < targets.size(); ++i) {
                if (!before[i] && Up(targets[i])) ++shown[i];
                if (before[i] && !Up(targets[i])) ++hidden[i];
            }
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            // At least one, not exactly one, since a clip may show its target more than once in
            // these 360 frames.
            EXPECT_GE(shown[i], 1) << targets[i]->gameObject()->name();
            EXPECT_GE(hidden[i], 1) << targets[i]->gameObject()->name();
        }
        game->gameObject()->SetActive(false);
    }
}

TEST_F(CheaterInspectorTest, TheOtherEnvironmentsAreWonByPhotographingTheirTargets) {
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        // The fixture is shared by both rounds. Left alone, the time of the first win would end
        // the second round's wait at once.
        finishedAt = -1;
        Start(index);
        auto targets =
            gameplay->CurrentEnvironment()->GetComponentsInChildren<CheaterInspector_Capturables>();
        ASSERT_GE(targets.size(), 3u);
        for (size_t i = 0; i < 3; ++i) Photograph(targets[i]);
        // The result comes 3 s after the last photo, and Photograph has already used part of that.
        ASSERT_TRUE(StepUntil([&] { return finishedAt >= 0; }, 3.5));
        EXPECT_TRUE(finishedOk);
        game->gameObject()->SetActive(false);
    }
}

TEST_F(CheaterInspectorTest, TheFloatEventSwitchesTheColliderAtOneHalf) {
    Start(0);
    auto* target = Target("Partner");
    // The values alternate between the two sides, so each call has to change the collider's state,
    // and 0.5 itself counts as on. No frame runs in between, so the target's clip cannot
    // interfere.
    for (const auto& [value, on] : std::vector<std::pair<float, bool>>{
             {1.f, true}, {0.49f, false}, {0.5f, true}, {0.f, false}, {0.75f, true}}) {
        target->ColliderEnabled(value);
        EXPECT_EQ(Up(target), on) << value;
    }
    // The last value left the collider on, so there is something for the photo to switch off.
    target->Captured();
    EXPECT_FALSE(Up(target));
}

TEST_F(CheaterInspectorTest, PhotosGoRoundTheSlotsEachAFreshRgbTextureWithItsPivotAtTheCorner) {
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              // Five photos to win, so that four can be taken and the slots go round without
              // ending the level.
              ComponentFields(*ChildAt(root, "Gameplay"),
                              "CheaterInspector_Gameplay")["_photoCount"] = 5;
          }));
    const auto& slots = photo->Photos();
    ASSERT_EQ(slots.size(), 3u);
    std::vector<engine::Texture*> shown;
    for (int i = 0; i < 4; ++i) {
        // Called directly: no aiming and no ring, so what is tested is the storing of the photo
        // alone.
        photo->Capture();
        // Three slots are used in turn: photos 0, 1 and 2 fill them, and photo 3 goes back to slot
        // 0.
        auto* slot = slots[static_cast<size_t>(i % 3)].get();
        auto* sprite = slot->sprite();
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_EQ(sprite->texture(), photo->CurrentCapturedImage());
        EXPECT_EQ(sprite->pivot(), Vector2(0.f, 0.f));
        EXPECT_EQ(sprite->rect().width, 96.f);
        EXPECT_EQ(sprite->rect().height, 128.f);
        EXPECT_EQ(photo->CurrentCapturedImage()->format(), engine::TextureFormat::RGB24);
        EXPECT_EQ(slot->color(), engine::Color::White());
        shown.push_back(sprite->texture());
    }
    // The photo index goes on counting and does not wrap with the slots.
    EXPECT_EQ(photo->CurrentPhotoIndex(), 4);
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 4);
    EXPECT_NE(shown[3], shown[0]) << "the reused slot shows the new photo";
    EXPECT_EQ(slots[1]->sprite()->texture(), shown[1]) << "the other slots keep theirs";
    EXPECT_LT(finishedAt, 0);
    // Longer than the 3 s finish delay, so a win wrongly scheduled by the fourth photo would have
    // arrived by now.
    Step(4);
    EXPECT_LT(finishedAt, 0);
    photo->Capture();
    StepUntil([&] { return finishedAt >= 0; }, 3.5);
    EXPECT_TRUE(finishedOk);
}

// The photo is what the capture camera renders with the photo's layers, read back from its
// target; the camera's own mask comes back afterwards.
TEST_F(CheaterInspectorTest, APhotoIsRenderedWithItsOwnLayersAndReadBackFromTheTarget) {
    Start(0);
    engine::Camera* camera = photo->CaptureCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->targetTexture(), nullptr);
    // Remembered to check that the photo's mask is lent to the camera for one render only.
    const int mask = camera->cullingMask;
    std::vector<int> masks;
    // Stands in for the real drawing: it notes the mask in force at that moment and paints known
    // pixels into the target.
    engine::Camera::SetRenderer([&](engine::Camera& c, engine::RenderTexture& target) {
        masks.push_back(c.cullingMask);
        std::vector<engine::Color32> px(static_cast<size_t>(target.width() * target.height()),
                                        {10, 20, 30, 40});
        // One corner differs from the rest, so an image read back flipped or shifted would fail at
        // (0, 0).
        px[0] = {200, 100, 50, 0};
        target.WritePixels(std::move(px), target.width(), target.height());
    });
    photo->Capture();
    // Reset before the first ASSERT, which could leave the test early. The lambda refers to a
    // local vector and must not be called after the test has ended.
    engine::Camera::SetRenderer(nullptr);
    ASSERT_EQ(masks.size(), 1u);
    // All bits except bit 5.
    EXPECT_EQ(masks[0], ~(1 << 5)) << "a photo leaves the interface out";
    EXPECT_EQ(camera->cullingMask, mask);
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);
    auto* image = photo->CurrentCapturedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 96);
    EXPECT_EQ(image->height(), 128);
    // The alpha of 0 painted there comes back as 255, because an RGB24 texture stores no alpha.
    EXPECT_EQ(image->GetPixel32(0, 0), (engine::Color32{200, 100, 50, 255}));
    EXPECT_EQ(image->GetPixel32(50, 70), (engine::Color32{10, 20, 30, 255}));
}

TEST_F(CheaterInspectorTest, TheStickTurnsTheRigInsideItsBordersAndTheViewStaysOnRelease) {
    Start(0);
    const engine::Quaternion rest = player->transform()->localRotation();
    Aim({1.f, 1.f});  // a drag before the press does not turn the view
    Step(0.5);
    EXPECT_EQ(player->transform()->localRotation(), rest);
    struct Case {
        Vector2 ratio;
        float pitch, yaw;
    };
    // The expected angles lie around a rest pitch of 10: a full stick adds or takes away 12 of
    // pitch and 30 of yaw, and stick up lowers the pitch. Half right and half down therefore gives
    // 10 + 6 = 16 and 15.
    for (const Case& c : std::vector<Case>{{{1.f, 0.f}, 10.f, 30.f},
                                           {{-1.f, 0.f}, 10.f, -30.f},
                                           {{0.f, 1.f}, -2.f, 0.f},
                                           {{0.f, -1.f}, 22.f, 0.f},
                                           {{0.5f, -0.5f}, 16.f, 15.f}}) {
        SCOPED_TRACE(testing::Message() << c.ratio.x << ", " << c.ratio.y);
        Hold();
        Aim(c.ratio);
        // Long enough for the view to settle within the 0.1 degrees allowed.
        Step(3);
        const Vector3 e = player->transform()->localEulerAngles();
        EXPECT_NEAR(Wrapped(e.x), c.pitch, 0.1f);
        EXPECT_NEAR(Wrapped(e.y), c.yaw, 0.1f);
        EXPECT_NEAR(Wrapped(e.z), 0.f, 0.1f);
        const engine::Quaternion held = player->transform()->localRotation();
        Let();
        Step(1);
        // An exact comparison: after the release the view may neither drift nor return to the
        // centre.
        EXPECT_EQ(player->transform()->localRotation(), held);
    }
}

TEST_F(CheaterInspectorTest, ALayer21HitWithoutItsComponentStillCountsThePhoto) {
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              Json* partner = ChildAt(root, "Environments/LivingRoom/Partner");
              Json kept = Json::array();
              for (auto& c : (*partner)["components"]) {
                  if (c["type"] == "CheaterInspector_Capturables") continue;
                  // Without the component no clip event reaches the collider, so it has to be on
                  // from the start.
                  if (c["type"] == "BoxCollider") c["enabled"] = true;
                  kept.push_back(c);
              }
              (*partner)["components"] = kept;
          }));
    auto* partner = At("Environments/LivingRoom/Partner");
    Hold();
    AimAt(AimPoint(partner));
    ASSERT_TRUE(StepUntil([&] { return gameplay->CurrentPhotoTaken() == 1; }, 2.5));
    // The photo counts although there is no target to name, and the collider stays on because
    // nothing is there to switch it off.
    EXPECT_EQ(player->CurrentCapturable(), nullptr);
    EXPECT_TRUE(partner->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(CheaterInspectorTest, NoEnvironmentsOrNoSlotsAreLoggedAndSkipped) {
    {
        // Declared ahead of Start, since the error is logged while the game is being activated.
        // The block ends this expectation before the second case sets up its own.
        engine::testing::ExpectError expected("no environments to play level 0");
        Start(0, EditedTemplate(kTemplate, [](Json& root) {
                  ComponentFields(*ChildAt(root, "Gameplay"),
                                  "CheaterInspector_Gameplay")["_levelEnvironments"] =
                      Json::array();
              }));
        // The player is set up even without an environment, and the frames that follow must run
        // without one.
        EXPECT_EQ(player->Mode(), PlayerMode::FreeLook);
        Step(0.5);
        game->gameObject()->SetActive(false);
    }
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              ComponentFields(*ChildAt(root, "Rig/PhotoCamera"),
                              "CheaterInspector_CameraBehaviour")["_photos"] = Json::array();
          }));
    engine::testing::ExpectError expected("no photo slot");
    photo->Capture();
    // With no slot to hold it, the photo is dropped entirely: neither the index nor the gameplay's
    // count moves.
    EXPECT_EQ(photo->CurrentPhotoIndex(), 0);
    EXPECT_EQ(gameplay->CurrentPhotoTaken(), 0);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
