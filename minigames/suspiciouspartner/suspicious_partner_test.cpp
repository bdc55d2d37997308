/*
 * Plays the whole minigame from its content template in a simulated world and checks what a player
 * would notice: lens movement, fill, animator triggers, haptics, boxes and the finish. The
 * fixture's Start builds the game and looks up its parts, Step moves world and clock together, and
 * Hold, Aim and Let raise the joystick's events in place of a finger. Tests that reveal pieces
 * first step 2.1 seconds, because the lens ignores the stick for the first two. The last test runs
 * a UV light alone, without the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/game/rewarded_object_manager.h"
#include "core/input/joystick_ratio_input_manager.h"
#include "core/testing/game_core_scene.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/suspiciouspartner/mercek_detector.h"
#include "minigames/suspiciouspartner/mercek_movement.h"
#include "minigames/suspiciouspartner/suspicious_partner_camera_controller.h"
#include "minigames/suspiciouspartner/suspicious_partner_gameplay.h"
#include "minigames/suspiciouspartner/suspicious_partner_level.h"
#include "minigames/suspiciouspartner/suspicious_partner_mini_game.h"
#include "minigames/suspiciouspartner/suspicious_partner_object.h"
#include "minigames/suspiciouspartner/ui_box_behaviour.h"
#include "minigames/suspiciouspartner/ui_objects_handler.h"
#include "minigames/suspiciouspartner/uv_light_behaviour.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ChildAt;
using engine::testing::ComponentFields;
using engine::testing::EditedTemplate;

using engine::testing::TriggerLog;

using engine::Json;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kTemplate = "templates/suspiciouspartner/suspicious_partner.json";

// Counts plain haptic calls of the given kind over the whole recording, so a test that needs a
// change must take the number before and after.
int Haptics(engine::HapticKind kind) {
    int n = 0;
    for (const auto& c : engine::Haptics::recorder().calls())
        if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
    return n;
}

// Start must be called before At, Piece, Hold or the other helpers, since they use the pointers it
// fills in. Each test gets a fresh fixture, so clock and results begin anew.
class SuspiciousPartnerTest : public ::testing::Test {
protected:
    // A game manager lets haptics play and answers which rewarded item is selected.
    void SetUp() override { scene.Start(); }

    // Returns void because gtest's ASSERT macros need it; a failed one leaves only this helper,
    // and the test body goes on.
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<SuspiciousPartner_MiniGame>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // The handler reads the test's clock during a frame, before Step adds that frame's dt, so
        // finishedAt can lie one frame behind a time read after Step.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->ActivateMiniGame(levelIndex, false);
        gameplay = game->Gameplay();
        ASSERT_NE(gameplay, nullptr);
        level = gameplay->CurrentLevel();
        ASSERT_NE(level, nullptr);
        lens = gameplay->Mercek();
        ASSERT_NE(lens, nullptr);
        stick = At("Canvas/TouchArea")->GetComponent<JoystickRatio_InputManager>();
        ASSERT_NE(stick, nullptr);
        // Watchers are added in evidence order, so pieces[i] belongs to Piece(i).
        for (auto& piece : level->EvidenceList())
            pieces.emplace_back().Watch(piece->GetComponent<engine::Animator>());
    }
    // Runs whole frames, so it may overshoot: with a dt of 0.02, Step(0.05) takes three frames and
    // adds 0.06.
    void Step(double seconds) {
        const double end = time + seconds;
        // The small margin absorbs rounding in the summed time; without it a sum a hair below the
        // end would cost an extra frame.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    engine::GameObject* At(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    SuspiciousPartner_Object* Piece(int i) {
        return level->EvidenceList()[static_cast<size_t>(i)].get();
    }
    // The stick ratio that puts the lens in front of a world point.
    Vector2 RatioFor(const Vector3& world) {
        auto* movement = lens->Movement();
        const Vector3 local = lens->transform()->parent()->InverseTransformPoint(world);
        // Reads the mapping at two ratios and inverts it per axis, which needs PositionFor to be
        // linear. With the middle at x 2 and full deflection at 6, a point at 4 gives 0.5.
        const Vector3 mid = movement->PositionFor({0.f, 0.f});
        const Vector3 one = movement->PositionFor({1.f, 1.f});
        return {(local.x - mid.x) / (one.x - mid.x), (local.y - mid.y) / (one.y - mid.y)};
    }
    void Hold() { stick->OnSelected.Raise({0.f, 0.f, 0.f}); }
    void Aim(const Vector2& ratio) { stick->OnDragging.Raise({ratio.x, ratio.y, 0.f}); }
    void AimAt(SuspiciousPartner_Object* piece) { Aim(RatioFor(piece->transform()->position())); }
    void Let() { stick->OnRelease.Raise(); }
    float Fill() { return lens->FilledTarget()->fillAmount(); }
    // Holds the lens on the piece until its loading animation has revealed it.
    void Reveal(int i) {
        Hold();
        AimAt(Piece(i));
        // Goes frame by frame and stops at the reveal, after 300 frames at most, so a piece that
        // never loads fails the assertion below instead of hanging the test.
        for (int f = 0; f < 300 && !Piece(i)->Revealed(); ++f) Step(tw.dt());
        ASSERT_TRUE(Piece(i)->Revealed()) << "piece " << i;
        Let();
        Step(0.6);
    }

    // Declared first, so it is built before the scene and destroyed after it.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ca})};
    double time = 0;
    SuspiciousPartner_MiniGame* game = nullptr;
    SuspiciousPartner_Gameplay* gameplay = nullptr;
    SuspiciousPartner_Level* level = nullptr;
    Mercek_Detector* lens = nullptr;
    JoystickRatio_InputManager* stick = nullptr;
    // Stable addresses: each watcher's callback holds its own.
    std::deque<TriggerLog> pieces;
    // Stays negative until the game finishes, so a test can check that it hasn't ended yet.
    double finishedAt = -1;
    bool finishedOk = false;
};

TEST_F(SuspiciousPartnerTest, RevealingEveryPieceOpensItsBoxAndPlaysTheCheaterVerdict) {
    Start(0);  // the partner is a cheater; the pieces say cheater, innocent, cheater
    ASSERT_EQ(level->SuspectIs(), StateOfSuspicion::Cheater);
    TriggerLog partner, lady, outro;
    partner.Watch(At("Room/Partner")->GetComponent<engine::Animator>());
    lady.Watch(At("Room/Lady")->GetComponent<engine::Animator>());
    outro.Watch(At("Canvas/Verdict")->GetComponent<engine::Animator>());
    auto* boxes = gameplay->UIObjects();
    Step(2.1);
    for (int i = 0; i < 3; ++i) {
        // The last piece is played by hand, since Reveal lets go and waits 0.6 seconds, which
        // would hide the moment of the reveal.
        if (i == 2) {
            const Vector3 before = lens->transform()->position();
            Hold();
            AimAt(Piece(i));
            for (int f = 0; f < 300 && !Piece(i)->Revealed(); ++f) Step(tw.dt());
            const double revealedAt = time;
            EXPECT_FALSE(lens->EnableDevice());
            Step(0.3);
            EXPECT_GT(lens->transform()->position().x, before.x + 3.f) << "the lens stayed";
            // 2.4 seconds after the reveal the game must still run; 0.2 more makes 2.6, past the
            // 2.5-second delay.
            Step(2.1);
            EXPECT_LT(finishedAt, 0) << "finished before its delay";
            Step(0.2);
            ASSERT_GE(finishedAt, 0);
            EXPECT_TRUE(finishedOk);
            EXPECT_NEAR(finishedAt - revealedAt, 2.5, 0.05);
            break;
        }
        Reveal(i);
        EXPECT_EQ(level->CurrentEvidenceSeen(), i + 1);
        EXPECT_LT(finishedAt, 0);
    }
    const std::vector<StateOfSuspicion> said = {
        StateOfSuspicion::Cheater, StateOfSuspicion::Innocent, StateOfSuspicion::Cheater};
    // Boxes fill in the order of reveal, which here equals the piece order because the loop went
    // from 0 to 2.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Piece(i)->ObjectIs(), said[static_cast<size_t>(i)]);
        auto* box = boxes->Boxes()[static_cast<size_t>(i)].get();
        const bool angry = said[static_cast<size_t>(i)] == StateOfSuspicion::Cheater;
        EXPECT_EQ(box->Angry()->activeSelf(), angry);
        EXPECT_EQ(box->Angel()->activeSelf(), !angry);
        // The shown emoji must have finished its 0.4-second tween to 1.55; the last box has had
        // 2.6 seconds.
        EXPECT_NEAR((angry ? box->Angry() : box->Angel())->transform()->localScale().x, 1.55f,
                    1e-3f);
        EXPECT_EQ(pieces[static_cast<size_t>(i)].Count("Collect"), 1);
    }
    EXPECT_EQ(partner.Count("Cheater"), 1);
    EXPECT_EQ(lady.Count("Cheater"), 1);
    EXPECT_EQ(outro.Count("OutroCheater"), 1);
    EXPECT_EQ(outro.Count("OutroInnocent"), 0);
}

TEST_F(SuspiciousPartnerTest, TheLensNeitherMovesNorLooksForTwoSeconds) {
    Start(0);
    const Vector3 rest = lens->transform()->position();
    Hold();
    AimAt(Piece(0));
    Step(1.9);
    // An exact comparison, since even a slight drift would mean the stick was already heard.
    EXPECT_EQ(lens->transform()->position(), rest) << "the lens moved, or jumped at the start";
    EXPECT_EQ(pieces[0].Count("Loading"), 0);
    EXPECT_EQ(Fill(), 0.f);
    // Now 2.5 seconds in: the same aim, not raised again, must take effect once the wait is over.
    Step(0.6);
    EXPECT_EQ(pieces[0].Count("Loading"), 1);
    EXPECT_GT(Fill(), 0.f);
    EXPECT_TRUE(lens->ItemInVision());
}

TEST_F(SuspiciousPartnerTest, TheLensStartsFromWhereItRests) {
    Start(0);
    const Vector3 rest = lens->transform()->position();
    Step(3);
    EXPECT_TRUE(lens->Movement()->isRunning);
    EXPECT_LT(glm::length(lens->transform()->position() - rest), 1e-4f)
        << "the lens jumped when it started";
}

TEST_F(SuspiciousPartnerTest, LettingGoWhileFillingDropsTheFillAtOnceWithoutASoftImpact) {
    Start(0);
    Step(2.1);
    Hold();
    AimAt(Piece(0));
    Step(0.6);
    ASSERT_EQ(lens->CurrentObject(), Piece(0));
    ASSERT_GT(Fill(), 0.3f);
    // Taken before letting go, so the check a second later compares against it and catches a
    // delayed impact too.
    const int soft = Haptics(engine::HapticKind::SoftImpact);
    Let();
    // One frame is enough: a release clears the fill at once, unlike the gradual loss when the
    // lens looks elsewhere.
    Step(tw.dt());
    EXPECT_EQ(Fill(), 0.f);
    EXPECT_FALSE(lens->ItemInVision());
    EXPECT_EQ(lens->CurrentObject(), nullptr);
    EXPECT_EQ(pieces[0].Count("Cancel"), 1);
    Step(1);
    EXPECT_EQ(Haptics(engine::HapticKind::SoftImpact), soft);
    EXPECT_FALSE(Piece(0)->Revealed());
}

TEST_F(SuspiciousPartnerTest, LookingOffOntoTheWallUnfillsOverAQuarterSecond) {
    Start(0);
    Step(2.1);
    Hold();
    AimAt(Piece(0));
    Step(0.6);
    ASSERT_GT(Fill(), 0.3f);
    EXPECT_EQ(Haptics(engine::HapticKind::RigidImpact), 1);
    Aim({0.f, 0.f});  // the middle of the range: the wall behind the sofa
    // The lens needs some frames to travel, so the fill is read in the very frame the piece is
    // lost.
    for (int f = 0; f < 60 && lens->ItemInVision(); ++f) Step(tw.dt());
    ASSERT_FALSE(lens->ItemInVision());
    const float left = Fill();
    EXPECT_GT(left, 0.2f);
    EXPECT_EQ(pieces[0].Count("Cancel"), 1);
    EXPECT_EQ(Haptics(engine::HapticKind::SoftImpact), 1);
    // After 0.12 seconds the fill is on its way down; 0.15 more makes 0.27, just past the quarter
    // second.
    Step(0.12);
    EXPECT_GT(Fill(), 0.f);
    EXPECT_LT(Fill(), left);
    Step(0.15);
    EXPECT_EQ(Fill(), 0.f);
}

TEST_F(SuspiciousPartnerTest, ARayThatHitsNothingKeepsTheFillRunning) {
    // Switching off the three walls in an edited copy leaves the ray nothing to hit, so losing the
    // piece needs a hit on something else.
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              for (const char* wall : {"Room/Wall", "Room/WallL", "Room/WallR"})
                  (*ChildAt(root, wall))["active"] = false;
          }));
    Step(2.1);
    Hold();
    AimAt(Piece(0));
    Step(0.5);
    ASSERT_TRUE(lens->ItemInVision());
    Aim({0.f, 0.f});  // nothing but air behind
    Step(0.4);
    EXPECT_TRUE(lens->ItemInVision());
    EXPECT_GT(Fill(), 0.7f);
    EXPECT_EQ(pieces[0].Count("Cancel"), 0);
}

TEST_F(SuspiciousPartnerTest, TheLevelIndexWrapsOverTheLevels) {
    // Index 5 over two levels gives 5 % 2 = 1, so the second level is the active one.
    Start(5);  // two levels
    EXPECT_EQ(level, gameplay->Levels()[1].get());
    EXPECT_TRUE(level->gameObject()->activeSelf());
    EXPECT_FALSE(gameplay->Levels()[0]->gameObject()->activeSelf());
    EXPECT_EQ(level->SuspectIs(), StateOfSuspicion::Innocent);
}

TEST_F(SuspiciousPartnerTest, AnInnocentPartnerPlaysTheInnocentVerdict) {
    Start(1);
    TriggerLog partner, outro;
    partner.Watch(At("Room/Partner")->GetComponent<engine::Animator>());
    outro.Watch(At("Canvas/Verdict")->GetComponent<engine::Animator>());
    Step(2.1);
    for (int i = 0; i < 3; ++i) Reveal(i);
    EXPECT_EQ(partner.Count("Innocent"), 1);
    EXPECT_EQ(outro.Count("OutroInnocent"), 1);
    // Reveal has already waited 0.6 seconds, so this ends 3.1 seconds after the last piece, past
    // the 2.5-second delay.
    Step(2.5);
    EXPECT_TRUE(finishedOk);
}

TEST_F(SuspiciousPartnerTest, ARevealedPieceSeenAgainIsNeitherLoadedNorCountedAgain) {
    Start(0);
    Step(2.1);
    Reveal(0);
    ASSERT_EQ(level->CurrentEvidenceSeen(), 1);
    Hold();
    AimAt(Piece(0));
    Step(2);
    EXPECT_EQ(pieces[0].Count("Loading"), 1);
    EXPECT_FALSE(lens->ItemInVision());
    EXPECT_EQ(Fill(), 0.f);
    // Its animation event once more, as a replayed clip would raise it.
    Piece(0)->GetComponent<Utilities::AnimEventTriggerDetector>()->OnAnimEventNonParam();
    // Collect returned early, so neither the count nor the second box changed.
    EXPECT_EQ(level->CurrentEvidenceSeen(), 1);
    EXPECT_FALSE(gameplay->UIObjects()->Boxes()[1]->Angel()->activeSelf());
    EXPECT_FALSE(gameplay->UIObjects()->Boxes()[1]->Angry()->activeSelf());
    Let();
    Step(0.5);
    Reveal(1);
    EXPECT_EQ(level->CurrentEvidenceSeen(), 2);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(SuspiciousPartnerTest, TooFewBoxesAreLoggedAndTheVerdictStillComes) {
    // Keeps two of the three boxes: the third reveal asks for index 2, which is out of range.
    Start(0, EditedTemplate(kTemplate, [](Json& root) {
              ComponentFields(*ChildAt(root, "Canvas/Boxes"), "UIObjectsHandler")["_uiBoxes"] =
                  Json::array({"./Box0", "./Box1"});
          }));
    Step(2.1);
    Reveal(0);
    Reveal(1);
    engine::testing::ExpectError expected("no box for revealed piece 2 (2 boxes)");
    Reveal(2);
    Step(2.6);
    EXPECT_TRUE(finishedOk);
}

TEST_F(SuspiciousPartnerTest, TheCameraTurnsWithTheStickAndComesBack) {
    Start(0);
    auto* camera = At("Camera")->GetComponent<SuspiciousPartner_CameraController>();
    ASSERT_NE(camera, nullptr);
    Step(2.1);
    Hold();
    Aim({1.f, 0.f});
    Step(2);
    // The yaw turns away from the side the lens goes to.
    const Vector3 turned = camera->transform()->localEulerAngles();
    // Angles may come as 0 to 360, so 350 is read as -10 before comparing with the border.
    EXPECT_NEAR(turned.y > 180 ? turned.y - 360 : turned.y, camera->LeftBorderCamX, 0.3f);
    Let();
    Step(3);
    const Vector3 back = camera->transform()->localEulerAngles();
    EXPECT_NEAR(back.y > 180 ? back.y - 360 : back.y, 0.f, 0.3f);
    // At rest the pitch lies halfway between its borders, for instance 15 for borders of 10 and
    // 20.
    EXPECT_NEAR(back.x, (camera->LeftBorderCamY + camera->RightBorderCamY) / 2, 0.3f);
}

class SuspiciousPartnerItemTest : public SuspiciousPartnerTest {
protected:
    // Call it before Start: the tests look at the lens right after activation, with no frame in
    // between.
    void Select(int item) {
        scene.rewardedObjects->SetItemData(MiniGameTypes::SuspiciousPartner, item,
                                           Managers::ItemStatus::Selected);
        ASSERT_EQ(scene.rewardedObjects->GetSelectedItem(MiniGameTypes::SuspiciousPartner), item);
    }
};

TEST_F(SuspiciousPartnerItemTest, TheSelectedItemShowsItsLens) {
    Select(1);
    Start(0);
    EXPECT_FALSE(At("LensRoot/Lens/ClassicLens")->activeSelf());
    EXPECT_TRUE(At("LensRoot/Lens/GoldenLens")->activeSelf());
}

TEST_F(SuspiciousPartnerItemTest, TooFewRewardedObjectsAreLoggedAndNoneShows) {
    Select(1);
    const std::string path = EditedTemplate(kTemplate, [](Json& root) {
        // One object in the list leaves item 1 without a match, and the lens of item 0 must not
        // stand in for it.
        ComponentFields(root,
                        "SuspiciousPartner_MiniGame")["RewardedGameObjectsHideable"]["Object"] =
            Json::array({"./LensRoot/Lens/ClassicLens"});
    });
    engine::testing::ExpectError expected("no rewarded object for item 1 (1 objects)");
    Start(0, path);
    EXPECT_FALSE(At("LensRoot/Lens/ClassicLens")->activeSelf());
    EXPECT_FALSE(At("LensRoot/Lens/GoldenLens")->activeSelf());
}

TEST(UVLightBehaviourTest, HeldItTurnsAndLightsLetGoItTurnsBack) {
    engine::testing::TestWorld tw;
    engine::Content::AddTemplate(
        "test/uv_light.json",
        Json::parse(R"({"template": {"name": "UVLight", "transform": {"position": [1, 2, 3]},
            "components": [{"type": "UVLightBehaviour", "fields": {
                "_meshContainer": "./Mesh", "_purplePlane": "./Plane", "_smoothDampTime": 0.1}}],
            "children": [{"name": "Mesh"}, {"name": "Plane"}]}})"));
    auto* uv = engine::Instantiate<UVLightBehaviour>(engine::TemplateRef{"test/uv_light.json"});
    ASSERT_NE(uv, nullptr);
    engine::GameObject* light = uv->gameObject();
    engine::GameObject* mesh = light->transform()->Find("Mesh")->gameObject();
    engine::GameObject* plane = light->transform()->Find("Plane")->gameObject();
    int clicks = 0;
    UVLightBehaviour::Clicked.Add([&] { ++clicks; });
    // The first frame runs the light's Start, which hides the plane and takes the current position
    // as target.
    tw.StepFrame();
    EXPECT_FALSE(plane->activeSelf());
    EXPECT_EQ(uv->TargetPosition(), Vector3(1.f, 2.f, 3.f));

    engine::PointerEventData press;
    uv->OnObjectSelected(press);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(plane->activeSelf());
    // Longer than the 0.5-second turn, so the mesh has arrived.
    tw.StepSeconds(0.6);
    const Vector3 held = mesh->transform()->eulerAngles();
    EXPECT_NEAR(held.x, 60.f, 0.5f);
    EXPECT_NEAR(held.y, 80.f, 0.5f);
    EXPECT_NEAR(held.z, 60.f, 0.5f);
    uv->OnObjectReleased(press);
    EXPECT_FALSE(plane->activeSelf());
    tw.StepSeconds(0.3);
    const Vector3 back = mesh->transform()->eulerAngles();
    // A turn back to zero may read as 359.9, so the shorter way round to 0 is measured.
    EXPECT_NEAR(std::min(back.x, 360.f - back.x), 0.f, 0.5f);
    EXPECT_EQ(light->transform()->position(), Vector3(1.f, 2.f, 3.f));
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
