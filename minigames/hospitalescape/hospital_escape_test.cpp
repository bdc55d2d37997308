// HospitalEscape's rules on its authored template: the level flow, the pen and the walk, the
// guards and the collectables.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/haptics_recorder.h"
#include "engine/paint/paintable.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "minigames/hospitalescape/animator_event_trigger_controller.h"
#include "minigames/hospitalescape/hospital_escape_collectable_object.h"
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"
#include "minigames/hospitalescape/hospital_escape_input_manager.h"
#include "minigames/hospitalescape/hospital_escape_level_manager.h"
#include "minigames/hospitalescape/hospital_escape_minigame_manager.h"
#include "minigames/hospitalescape/hospital_escape_nurse_behaviour.h"
#include "minigames/hospitalescape/hospital_escape_path_drawer.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ReadContent;

using engine::Color;
using engine::Json;
using engine::Vector3;

constexpr const char* kTemplate = "templates/hospitalescape/hospital_escape.json";

// The authored minigame playing other level templates.
std::string MiniGameWith(const std::vector<std::string>& levels) {
    // Only the manager's level list is replaced. Camera, input and the rest of the minigame stay
    // as authored, so these tests still run through the real wiring.
    Json doc = ReadContent(kTemplate);
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "HospitalEscapeMinigameManager") c["fields"]["_levelTemplates"] = levels;
    engine::Content::AddTemplate("test/hospital_escape.json", doc);
    return "test/hospital_escape.json";
}

// A copy of an authored level with `edit` applied to the object at `path` below its root.
std::string EditedLevel(const std::string& level, const std::string& name,
                        const std::vector<std::string>& path,
                        const std::function<void(Json&)>& edit) {
    Json doc = ReadContent(level);
    Json* at = &doc["template"];
    for (const auto& step : path)
        for (auto& child : (*at)["children"])
            if (child["name"] == step) {
                at = &child;
                break;
            }
    edit(*at);
    const std::string out = "test/" + name + ".json";
    engine::Content::AddTemplate(out, doc);
    return out;
}

// Returns a reference into the document, so assigning through it changes the template. For a type
// the object lacks, the reference is to a shared dummy and a write leaves the document as it was.
Json& FieldsOf(Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    static Json none;
    return none;
}

// Plays one level of the minigame in a stepped test world. Tests drive it at two depths: Press,
// Drag and Release raise the input manager's events, while Touch and direct OnTriggerEnter calls
// stand for physics contacts.
class HospitalEscapeTest : public ::testing::Test {
protected:
    // A game manager lets haptics play.
    void SetUp() override { scene.Start(); }
    // Leaves the level at the very start of its intro. An ASSERT in a helper returns from the
    // helper alone, so a failure here does not by itself end the test. Calling it again overwrites
    // the pointers, which is why tests that loop destroy the game first.
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<HospitalEscapeMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(levelIndex, false);
        level = game->CurrentLevel();
        ASSERT_NE(level, nullptr);
        escaper = level->EscaperBehaviour.get();
        ASSERT_NE(escaper, nullptr);
    }
    void StartPlaying(int levelIndex = 0) {
        Start(levelIndex);
        Step(1.6);  // the camera intro
        ASSERT_TRUE(Pen()->_enable);
    }
    // Unscaled, so that a delay measured while the game runs at 0.2 still reads in real seconds.
    static double Now() { return engine::Time::unscaledTime(); }
    void Step(double seconds) { tw.StepSeconds(seconds); }
    engine::GameObject* Find(const std::string& path) {
        auto* t = level->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::Collider* ColliderOf(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<engine::Collider>() : nullptr;
    }
    const Stage& CurrentStage() { return *level->CurrentStage(); }
    HospitalEscapePathDrawer* Pen() { return CurrentStage().PathDrawer.get(); }
    // Guard and Thing use the result of Find without a check, so the path has to name an existing
    // object.
    HospitalEscapeNurseBehaviour* Guard(const std::string& path) {
        return Find(path)->GetComponent<HospitalEscapeNurseBehaviour>();
    }
    HospitalEscapeCollectableObject* Thing(const std::string& path) {
        return Find(path)->GetComponent<HospitalEscapeCollectableObject>();
    }
    Color MarkerColor() {
        // The first particle stands for all of the door's markers. The list must not be empty,
        // which the authored content test asserts for both levels.
        return CurrentStage()._doorCheckpointParticles[0]->main.startColor.color();
    }
    // A node of the level's own frame, where the escaper walks.
    engine::Transform* NodeAt(const Vector3& p) {
        auto* go = engine::GameObject::Create("TestNode", level->transform());
        go->transform()->set_localPosition(p);
        return go->transform();
    }
    HospitalEscapePath PathOf(const std::vector<Vector3>& points) {
        auto path = std::make_shared<HospitalEscapePath::element_type>();
        for (const auto& p : points) path->push_back(engine::Ref<engine::Transform>(NodeAt(p)));
        return path;
    }
    Vector3 EscaperAt() { return escaper->transform()->localPosition(); }
    // Raises the event directly, past the touch image and the camera, so these strokes need no
    // screen position. The intro test uses real pointer input instead.
    void Press() { game->InputManager()->OnSelect.Raise(pointer); }
    void Drag(float dx, float dy) {
        pointer.delta = {dx, dy};
        game->InputManager()->OnDrag.Raise(pointer);
    }
    void Release() { game->InputManager()->OnRelease.Raise(); }
    // A stroke over the named floor objects of the current stage, as the pen's trigger sees it.
    void Touch(const std::string& path) { Pen()->OnTriggerEnter(ColliderOf(path)); }
    // Records the triggers set on `animator`; Triggered(n, ...) reads the n-th one watched.
    void Triggers(engine::Animator* animator) {
        // Shared by the listener and `watched`, so the names live as long as either needs them,
        // even after the animator is destroyed.
        auto names = std::make_shared<std::vector<std::string>>();
        animator->callMade.Add([names](const engine::AnimatorCall& call) {
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) names->push_back(call.name);
        });
        watched.push_back(names);
    }
    bool Triggered(size_t watch, const std::string& name) {
        for (const auto& n : *watched[watch])
            if (n == name) return true;
        return false;
    }

    // Declared before the scene, so the world is constructed first and destroyed last, after
    // everything that lives in it.
    engine::testing::TestWorld tw;
    // Saved data and the haptics switch.
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ua})};
    HospitalEscapeMinigameManager* game = nullptr;
    HospitalEscapeLevelManager* level = nullptr;
    HospitalEscape_EscaperCharacterBehaviour* escaper = nullptr;
    engine::PointerEventData pointer;
    std::vector<std::shared_ptr<std::vector<std::string>>> watched;
    // A negative time means that the event has not happened, which is what the tests check with
    // EXPECT_LT(..., 0).
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

// --- Authored content ---

TEST_F(HospitalEscapeTest, TheAuthoredLevelsHaveWhatTheCodeExpectsAndEveryKindOfThing) {
    // These sets gather over both levels and are checked after the loop, because the levels only
    // have to cover every kind between them, not each on its own.
    std::set<Collectable> kinds;
    std::set<StartStatus> statuses;
    std::set<bool> doorAnimators;
    int holders = 0;
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        Start(index);
        ASSERT_GE(level->Stages().size(), 2u);
        for (const Stage& stage : level->Stages()) {
            EXPECT_TRUE(stage.DrawableArea && stage.CameraViewTransform && stage.DoorHintCircle &&
                        stage.ExitWayStart && stage.ExitWayEnd && stage.DoorObject);
            ASSERT_TRUE(stage.PathDrawer);
            EXPECT_EQ(stage.PathDrawer->EscaperBehaviour.get(), escaper);
            ASSERT_TRUE(stage.PathDrawer->PainterObj);
            EXPECT_FALSE(stage.PathDrawer->PainterObj->activeSelf());
            EXPECT_FALSE(stage._doorCheckpointParticles.empty());
            // The flag and the reference are authored separately and have to agree: a flag without
            // a key, or a key without its flag, fails here. The door's animator is held to the
            // same rule on the next line.
            EXPECT_EQ(stage.HasKeyOnStage, static_cast<bool>(stage.Key));
            EXPECT_EQ(stage.DoorHaveAnimator, static_cast<bool>(stage.DoorAnimator));
            doorAnimators.insert(stage.DoorHaveAnimator);
            holders += static_cast<int>(stage.HolderPolices.size());
            if (stage.Key) kinds.insert(stage.Key->Collectable);
            for (auto& o : stage.Outfits) kinds.insert(o->Collectable);
            for (auto& o : stage.Stealables) kinds.insert(o->Collectable);
        }
        for (auto* thing : level->GetComponentsInChildren<HospitalEscapeCollectableObject>(true))
            kinds.insert(thing->Collectable);
        for (auto& guard : level->Polices()) statuses.insert(guard->StartStatus);
        EXPECT_TRUE(escaper->AnimatorEventTriggerController && escaper->ThiefAnimator &&
                    escaper->PoliceCostumeAnimator && escaper->Key && escaper->PuffParent);
        for (auto* animator : {escaper->ThiefAnimator.get(), escaper->PoliceCostumeAnimator.get()})
            EXPECT_NE(animator->GetComponent<AnimatorEventTriggerController>(), nullptr);
        // Removes this game before the next pass creates its own, so two levels are never alive
        // together.
        engine::DestroyImmediate(game->gameObject());
    }
    EXPECT_EQ(kinds.size(), 5u);
    // A set of bool reaches size 2 only when both values were seen: a door with an animator and
    // one without.
    EXPECT_EQ(doorAnimators.size(), 2u);
    EXPECT_GT(holders, 0);
    EXPECT_TRUE(statuses.count(StartStatus::Patrolling) &&
                statuses.count(StartStatus::LookAround) && statuses.count(StartStatus::Sleeping));
}

// --- Level flow ---

TEST_F(HospitalEscapeTest, ALevelIndexBeyondTheTemplatesWraps) {
    std::vector<std::string> levels;
    for (int i = 0; i < 3; ++i)
        levels.push_back(EditedLevel("templates/hospitalescape/level_ua.json",
                                     "level" + std::to_string(i), {},
                                     [i](Json& root) { root["name"] = "L" + std::to_string(i); }));
    // Index 5 over three levels wraps to 5 % 3 = 2, hence the name L2. The comparison is by
    // prefix, so a suffix on the instance's name does not matter.
    Start(5, MiniGameWith(levels));
    EXPECT_EQ(level->gameObject()->name().rfind("L2", 0), 0u) << level->gameObject()->name();
}

TEST_F(HospitalEscapeTest, TouchesStartWhenTheIntroEventArrives) {
    Start();
    auto* image = game->InputManager()->GetComponent<engine::Image>();
    auto* cameraAnimator = game->MiniGameCamera()->GetComponent<engine::Animator>();
    auto* relay = game->MiniGameCamera()->GetComponent<AnimatorEventTriggerController>();
    Step(1.3);
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(cameraAnimator->enabled());
    const Vector3 penBefore = Pen()->transform()->localPosition();
    // The same gesture runs before and after the intro, so the only difference between the two
    // results is whether touches are on. It goes through real pointer events because the disabled
    // image is part of what blocks it.
    auto stroke = [&] {
        engine::testing::Press(tw, {225, 300});
        engine::testing::DragTo(tw, {245, 330}, 0, 4);
        engine::testing::Release(tw);
    };
    stroke();
    EXPECT_EQ(Pen()->transform()->localPosition(), penBefore) << "a touch during the intro";
    Step(0.3);
    EXPECT_TRUE(image->enabled());
    EXPECT_FALSE(cameraAnimator->enabled());
    // The handler for the end of the intro has to unsubscribe itself, or a later event from the
    // camera's relay would run it again.
    EXPECT_FALSE(relay->DisableCamera.HasListeners());
    stroke();
    EXPECT_NE(Pen()->transform()->localPosition(), penBefore) << "a touch after it";
}

TEST_F(HospitalEscapeTest, DoorMarkersShowWhetherTheDoorOpens) {
    StartPlaying(0);
    EXPECT_EQ(MarkerColor(), (Color{1, 0, 0, 0.35f}));
    // Only the event is raised, and HasKey is still false, so the marker turns green on the event
    // itself. The flag is set by hand further down for the stage change.
    escaper->OnKeyCollect.Raise();
    EXPECT_EQ(MarkerColor(), (Color{0, 1, 0, 0.2f}));
    escaper->HasKey = true;
    level->OnStageFinish();
    // One finish from the first stage already gives 2, so this value runs one ahead of the numbers
    // in the object names Stage0 and Stage1.
    EXPECT_EQ(level->CurrentIndexOfStage(), 2);
    EXPECT_EQ(MarkerColor(), (Color{1, 0, 0, 0.2f})) << "a later stage with a key";
    EXPECT_FALSE(escaper->HasKey) << "a stage with a key takes the old one";
}

TEST_F(HospitalEscapeTest, AStageWithoutAKeyKeepsTheKeyOfTheStageBefore) {
    StartPlaying(1);  // Ub: a key on stage 0, none on stage 1
    escaper->HasKey = true;
    level->OnStageFinish();
    EXPECT_TRUE(escaper->HasKey);
    // Green as soon as the stage begins, because the key he kept opens this door as well.
    EXPECT_EQ(MarkerColor(), (Color{0, 1, 0, 0.2f}));
    // Half a second covers the camera's trip to the next stage, and only then is the next pen
    // switched on.
    Step(0.5);
    ASSERT_TRUE(Pen()->_enable) << "the next pen starts when the camera has arrived";
    EXPECT_FALSE(escaper->Traversing);
}

TEST_F(HospitalEscapeTest, AResetShakesTheCameraAndHintsOnlyWhenTheCameraRests) {
    StartPlaying(0);
    auto* camera = game->MiniGameCamera()->gameObject();
    const float x = camera->transform()->localPosition().x;
    level->ResetDrawableArea();
    EXPECT_TRUE(engine::Tween::IsTweening(camera));
    tw.StepFrames(3);
    // Three frames in, the shake has pushed the camera to larger x; 0.2 s later it must be back
    // where it rested.
    EXPECT_GT(camera->transform()->localPosition().x, x);
    EXPECT_TRUE(CurrentStage().KeyParticle->activeSelf());
    Step(0.2);
    EXPECT_NEAR(camera->transform()->localPosition().x, x, 1e-4f);

    level->OnStageFinish();  // the camera moves on to stage 1
    // Called while the camera is still travelling. A shake now would work on the same position as
    // the move, so both the shake and the hints have to be left out.
    level->ResetDrawableArea();
    tw.StepFrames(3);
    EXPECT_FALSE(CurrentStage().KeyParticle->activeSelf()) << "no hints while the camera moves";
    Step(0.5);
    EXPECT_NEAR(camera->transform()->localPosition().x,
                CurrentStage().CameraViewTransform->localPosition().x, 1e-4f)
        << "no shake either";
}

TEST_F(HospitalEscapeTest, AnOutfitChangeWithNothingToReactOnlyStopsDrawingTillTheAnimationEnds) {
    StartPlaying(0);  // Ua: no stealables and no door holders
    auto* guard = Guard("Stage0/Guard");
    const int index = guard->CurrentPatrolIndex();
    level->OnOutfitSwitch();
    EXPECT_FALSE(Pen()->_enable);
    EXPECT_EQ(guard->CurrentPatrolIndex(), index);
    // Plays the part of the animation event. Nothing else in this test turns drawing back on, so
    // the check after it shows that the event is what does.
    escaper->AnimatorEventTriggerController->EnableInputInvoker();
    EXPECT_TRUE(Pen()->_enable);
}

TEST_F(HospitalEscapeTest, ADoorHolderStartsPatrollingOnceAndFollowsTheOutfitWithItsRadar) {
    StartPlaying(1);  // Ub: a holder at the first door
    auto* holder = Guard("Stage0/Holder");
    EXPECT_FALSE(holder->IsPatrolling);
    escaper->Outfit = Outfit::Nurse;
    level->OnOutfitSwitch();
    EXPECT_TRUE(holder->IsPatrolling);
    // The collider is the radar's trigger: off in the nurse outfit, so he can pass, and on again
    // below when he changes to the thief's.
    EXPECT_FALSE(holder->collider()->enabled());
    EXPECT_EQ(holder->CurrentPatrolIndex(), 1);
    // Leaves time for the radar light to finish changing colour before its exact value is
    // compared.
    Step(0.55);
    EXPECT_EQ(holder->RadarLight->color(), Color::Green());
    escaper->Outfit = Outfit::Thief;
    level->OnOutfitSwitch();
    EXPECT_TRUE(holder->collider()->enabled());
    EXPECT_EQ(holder->CurrentPatrolIndex(), 1) << "the running patrol goes on, not again";
}

TEST_F(HospitalEscapeTest, WinningPlaysSuccessAtOnceAndFinishes1_7sLaterWhateverTheTimeScale) {
    StartPlaying(0);
    engine::Haptics::recorder().Clear();
    // A delay in scaled time would last 1.7 / 0.2 = 8.5 s here, so finishing after 1.7 s shows
    // that it runs on unscaled time.
    engine::Time::set_timeScale(0.2f);
    const double at = Now();
    level->OnMinigameFinish.Raise();
    ASSERT_FALSE(engine::Haptics::recorder().calls().empty());
    EXPECT_EQ(engine::Haptics::recorder().calls().back().ToString(), "Haptic(Success)");
    // 1.6 s and then 1.8 s bracket the 1.7 s delay. The tolerance of 0.02 is a little more than
    // one frame at 60 Hz.
    Step(1.6);
    EXPECT_LT(finishedAt, 0);
    Step(0.2);
    EXPECT_NEAR(finishedAt - at, 1.7, 0.02);
    EXPECT_TRUE(finishedOk);
}

TEST_F(HospitalEscapeTest, ACatchPlaysFailureAtOnceAndOpensThePopup0_3sLater) {
    // The bare game core has no second-chance screen to show.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    StartPlaying(0);
    engine::Haptics::recorder().Clear();
    const double at = Now();
    escaper->OnTriggerEnter(Guard("Stage0/Guard")->collider());
    EXPECT_TRUE(escaper->IsCaught);
    ASSERT_FALSE(engine::Haptics::recorder().calls().empty());
    EXPECT_EQ(engine::Haptics::recorder().Lines().back(), "Haptic(Failure)");
    // 0.25 s and then 0.35 s bracket the delay of 0.3 s.
    Step(0.25);
    EXPECT_LT(popupAt, 0);
    Step(0.1);
    EXPECT_NEAR(popupAt - at, 0.3, 0.02);
    // A finish after the catch wins nothing.
    level->OnStageFinish();
    level->OnMinigameFinish.Raise();
    // Longer than the 1.7 s a win takes to finish, so a win that was wrongly accepted would have
    // shown by now.
    Step(2);
    EXPECT_LT(finishedAt, 0);
}

// --- The pen and the walk ---

struct SegmentCase {
    const char* name;
    Vector3 previous;  // (0, 0, 0): the first segment of the level
    Vector3 next;
    double seconds;
};

// At 0.25 s a unit, 9.3 units take 2.325 s. 9.4 units would take 2.35 s, but lie above the limit
// and take twice that, 4.7 s. The first segment is 5 units long and still takes 0.25 s instead of
// 1.25 s.
TEST_F(HospitalEscapeTest, WalkSegmentsTakeAQuarterSecondAUnitAndTwiceThatAbove9_3) {
    const SegmentCase cases[] = {
        {"the first, whatever its length", {0, 0, 0}, {0, 0, 5}, 0.25},
        {"9.3 units", {0.5f, 0, -4}, {0.5f, 0, 5.3f}, 2.325},
        {"9.4 units", {0.5f, 0, -4}, {0.5f, 0, 5.4f}, 4.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0);
        // Far from the guards, out of the way of the floor's things.
        level->transform()->Find("Stage0")->gameObject()->SetActive(false);
        escaper->transform()->set_localPosition(c.previous);
        // Has to be set with the position, because a previous target of (0, 0, 0) is what marks
        // the first segment. Without it, the longer cases would be timed as first ones.
        escaper->previousTargetPos = c.previous;
        // FollowPath is called directly here, so the test sets the flag that the pen sets before
        // it starts a walk.
        escaper->Traversing = true;
        const double at = Now();
        escaper->FollowPath(PathOf({c.next}), nullptr);
        ASSERT_TRUE(Pen() != nullptr);
        // Stops 0.05 s early to see him still walking, then goes frame by frame to time the
        // arrival. The limit of one extra second turns a walk that never ends into a failure
        // instead of a hang.
        tw.StepSeconds(c.seconds - 0.05);
        EXPECT_TRUE(escaper->Traversing);
        EXPECT_GT(engine::Vec3::Distance(EscaperAt(), c.next), 0.001f);
        while (escaper->Traversing && Now() - at < c.seconds + 1) tw.StepFrame();
        EXPECT_NEAR(Now() - at, c.seconds, 0.03);
        EXPECT_LT(engine::Vec3::Distance(EscaperAt(), c.next), 1e-4f);
        engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(HospitalEscapeTest, ReleasingWithoutANodeRespawnsInPlaceAndRunsTheReset) {
    StartPlaying(0);
    auto* floor = CurrentStage().DrawableArea.get();
    const Vector3 at = EscaperAt();
    int resets = 0;
    Pen()->OnResetDrawings.Add([&] { ++resets; });
    Press();
    floor->Stamp({{0.5f, 0.5f}, 20.f, Color::Red()});
    Step(0.25);  // past the press's haptic window
    // Proves that the stamp changed this pixel; otherwise the comparison after the release would
    // pass even if no reset had run. The index is row times width plus column, 160 * 192 + 96 =
    // 30816.
    ASSERT_NE(floor->texture()->GetPixel32(96, 160), floor->original()[160 * 192 + 96]);
    engine::Haptics::recorder().Clear();
    Release();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(EscaperAt(), at);
    EXPECT_EQ(floor->texture()->GetPixel32(96, 160), floor->original()[160 * 192 + 96]);
    EXPECT_TRUE(Pen()->_enable);
    EXPECT_EQ(engine::Haptics::recorder().Lines(),
              (std::vector<std::string>{"Haptic(MediumImpact)"}))
        << "the warning right after the release falls in its window";
}

TEST_F(HospitalEscapeTest, AStrokeOverNodesOnlyWalksThemAndPuffsBackToItsStart) {
    StartPlaying(0);
    const Vector3 start = EscaperAt();
    int respawns = 0;
    escaper->OnRespawn.Add([&] { ++respawns; });
    Press();
    EXPECT_TRUE(Pen()->PainterObj->activeSelf());
    // The drag is what slows time. Press alone would leave the scale at 1 and the check after the
    // release would show nothing.
    Drag(0, 10);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    Touch("Stage0/Node0");
    Touch("Stage0/Node1");
    Release();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(escaper->WillRespawn);
    EXPECT_TRUE(escaper->Traversing);
    EXPECT_FALSE(Pen()->_enable);
    EXPECT_FALSE(Pen()->PainterObj->activeSelf());
    EXPECT_EQ(escaper->StartingPos, start);
    // Steps until the respawn arrives, for 300 frames at most, which is 5 s at 60 Hz. Walk and
    // puff have no single fixed length to wait for.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 300 && respawns == 0; ++i) tw.StepFrame();
        return respawns == 1;
    }());
    EXPECT_LT(engine::Vec3::Distance(EscaperAt(), start), 1e-4f);
    // The puff must leave no trace in his size: the scale has to end at exactly the value he is
    // shown with, 1.1.
    EXPECT_NEAR(escaper->transform()->localScale().x, 1.1f, 1e-4f);
    EXPECT_TRUE(Pen()->_enable);
    EXPECT_FALSE(escaper->WillRespawn);
}

TEST_F(HospitalEscapeTest, AStrokeOverTheKeyStaysWhereTheWalkEnds) {
    StartPlaying(0);
    Press();
    Touch("Stage0/Node0");
    Touch("Stage0/Node1");
    // The key's touch sets the collectable flag but adds no node. He picks it up because the walk
    // passes over it, as the check after the loop shows.
    Touch("Stage0/Key");
    EXPECT_TRUE(Pen()->PathContainsCollectable());
    EXPECT_TRUE(Pen()->_enable) << "a key does not end the stroke";
    Touch("Stage0/Node2");
    Release();
    EXPECT_FALSE(escaper->WillRespawn);
    ASSERT_TRUE([&] {
        // Runs on until he has both stopped and got the key, so a pause before the pickup does not
        // end the loop early.
        for (int i = 0; i < 400 && (escaper->Traversing || !escaper->HasKey); ++i) tw.StepFrame();
        return !escaper->Traversing;
    }());
    EXPECT_TRUE(escaper->HasKey) << "picked up on the way";
    Step(0.5);
    // Multiplying by (1, 0, 1) drops the node's height, since he walks at y = 0 in the level's
    // frame.
    EXPECT_LT(
        engine::Vec3::Distance(
            EscaperAt(), Find("Stage0/Node2")->transform()->localPosition() * Vector3(1, 0, 1)),
        1e-3f);
}

TEST_F(HospitalEscapeTest, AnOutfitOrADoorEndsTheStrokeAndHeStepsOntoIt) {
    for (const char* target : {"Stage0/NurseOutfit", "Stage0/Door"}) {
        SCOPED_TRACE(target);
        StartPlaying(1);
        Press();
        // One node has to come first: with an empty queue the pen would not start a walk on
        // touching the outfit or the door.
        Touch("Stage0/Node0");
        Touch(target);
        // The pen marks the thing as collected when it sends him off, before he has reached it.
        EXPECT_TRUE(Thing(target)->IsCollected);
        EXPECT_TRUE(escaper->Traversing);
        EXPECT_FALSE(Pen()->_enable);
        EXPECT_FALSE(Pen()->IsDrawing());
        const Vector3 to = Find(target)->transform()->localPosition();
        for (int i = 0; i < 300 && escaper->Traversing; ++i) tw.StepFrame();
        // The walk covers the nodes; this extra 0.27 s covers the last step from there onto the
        // thing itself.
        tw.StepSeconds(0.27);
        EXPECT_NEAR(EscaperAt().x, to.x, 1e-3f);
        EXPECT_NEAR(EscaperAt().z, to.z, 1e-3f);
        engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(HospitalEscapeTest, ARadarSendsHimInUnlessHeWearsTheNurseOutfit) {
    for (Outfit outfit : {Outfit::Prisoner, Outfit::Nurse}) {
        SCOPED_TRACE(static_cast<int>(outfit));
        StartPlaying(0);
        escaper->Outfit = outfit;
        Press();
        // Slows time first, so that the scale tells the two cases apart: the radar puts it back to
        // 1 for the prisoner, while the nurse's stroke simply goes on at 0.2.
        Drag(0, 5);
        Touch("Stage0/Node0");
        Pen()->OnTriggerEnter(Guard("Stage0/Guard")->collider());
        const bool sent = outfit != Outfit::Nurse;
        EXPECT_EQ(escaper->Traversing, sent);
        EXPECT_EQ(Pen()->_enable, !sent);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), sent ? 1.f : 0.2f);
        // Ends the nurse's stroke, which would otherwise still hold the game at 0.2. For the
        // prisoner it is the ignored release of a stroke that is already over.
        Release();
        engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(HospitalEscapeTest, ARespawnAreaWalksTheNodesSoFarThenRespawns) {
    StartPlaying(0);
    Press();
    Touch("Stage0/Respawn0");
    EXPECT_FALSE(escaper->WillRespawn) << "with no node yet there is no walk to end";
    EXPECT_FALSE(escaper->Traversing);
    Touch("Stage0/Node0");
    // The same area as before now ends the stroke, because one node is queued.
    Touch("Stage0/Respawn0");
    EXPECT_TRUE(escaper->WillRespawn);
    EXPECT_TRUE(escaper->Traversing);
}

TEST_F(HospitalEscapeTest, AnEmptyRespawnTouchLeavesALaterKeyWalkInPlace) {
    StartPlaying(0);
    Press();
    Touch("Stage0/Respawn0");
    // With the key touched, the release takes the branch that does not set WillRespawn. Had the
    // first touch left it pending, he would go back to his start at the end of this walk.
    Touch("Stage0/Key");  // the stroke goes on with a collectable
    Touch("Stage0/Node0");
    Release();
    for (int i = 0; i < 200 && escaper->Traversing; ++i) tw.StepFrame();
    Step(0.3);
    EXPECT_LT(
        engine::Vec3::Distance(
            EscaperAt(), Find("Stage0/Node0")->transform()->localPosition() * Vector3(1, 0, 1)),
        1e-3f)
        << "the walk ends where it ends";
}

TEST_F(HospitalEscapeTest, ThePenStaysInItsBoundsAndFollowsAtFullPaceWhileSlowed) {
    StartPlaying(0);
    const Vector3 at = Pen()->transform()->localPosition();
    Press();
    Drag(10, 0);  // 0.137 units at 60 Hz, though the game now runs at 0.2
    EXPECT_NEAR(Pen()->transform()->localPosition().x, at.x + 0.137f, 1e-4f);
    // Each drag covers a share of the way to the clamped target, so several are needed to close in
    // on the bound. The stage's own limits are x = 2.8 and z = -4.8.
    for (int i = 0; i < 10; ++i) Drag(1000, -1000);
    EXPECT_FLOAT_EQ(Pen()->transform()->localPosition().x, 2.8f);
    EXPECT_FLOAT_EQ(Pen()->transform()->localPosition().z, -4.8f);
    EXPECT_FLOAT_EQ(Pen()->transform()->localPosition().y, at.y);
}

TEST_F(HospitalEscapeTest, ADragWhileHeWalksLeavesTheTimeScale) {
    StartPlaying(0);
    // Set by hand, without a walk. The drag handler has to return before it slows time, or the
    // game would run at 0.2 with no stroke to end it.
    escaper->Traversing = true;
    const Vector3 at = Pen()->transform()->localPosition();
    Drag(30, 30);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Pen()->transform()->localPosition(), at);
}

// --- Guards ---

TEST_F(HospitalEscapeTest, ALookingGuardLooksAwayOnlyAtItsFirstDirection) {
    StartPlaying(0);
    auto* watcher = Guard("Stage1/Watcher");
    // Initialised at the level start: the first turn is to direction 0. The intro took 1.6 s.
    EXPECT_FALSE(watcher->collider()->enabled()) << "after turning to direction 0";
    // One turn and one wait make 1.8 s. The checks therefore fall 1.6, 3.4, 5.2 and 7.0 s after
    // the start, each at the same point of the next round, with the guard resting at its new
    // direction.
    Step(0.8 + 1.0);
    EXPECT_TRUE(watcher->collider()->enabled()) << "after turning to direction 1";
    Step(1.8);
    EXPECT_TRUE(watcher->collider()->enabled()) << "after turning to direction 2";
    Step(1.8);
    EXPECT_FALSE(watcher->collider()->enabled()) << "back at direction 0";
}

TEST_F(HospitalEscapeTest, ALookingGuardWithOneDirectionWatchesAfterEveryTurn) {
    auto one = EditedLevel("templates/hospitalescape/level_ua.json", "one_direction",
                           {"Stage1", "Watcher"}, [](Json& guard) {
                               auto& f = FieldsOf(guard, "HospitalEscapeNurseBehaviour");
                               // Keeps only direction 0, the one at which a guard with several
                               // directions looks away. Applied here as well, that rule would
                               // leave the radar off for good.
                               f["_patrolPoints"] = Json::array({f["_patrolPoints"][0]});
                           });
    Start(0, MiniGameWith({one}));
    auto* watcher = Guard("Stage1/Watcher");
    // Switched off by hand, so only a turn can have switched it on by the first check. The later
    // passes show that it stays on.
    watcher->collider()->set_enabled(false);
    for (int turn = 0; turn < 3; ++turn) {
        Step(1.0 + 0.8);
        EXPECT_TRUE(watcher->collider()->enabled()) << "turn " << turn;
    }
}

TEST_F(HospitalEscapeTest, NearAndFarPatrolLegsBothTakeThreeSeconds) {
    auto edited =
        EditedLevel("templates/hospitalescape/level_ua.json", "legs", {"Stage0"}, [](Json& stage) {
            for (auto& child : stage["children"]) {
                if (child["name"] == "GuardPoint0") child["transform"]["position"] = {2.2, 0, 2.3};
                if (child["name"] == "GuardPoint1")
                    child["transform"]["position"] = {-2.5, 0, -4.5};
            }
        });
    Start(0, MiniGameWith({edited}));
    auto* guard = Guard("Stage0/Guard");
    // These repeat the positions written into the template above. The first leg ends at the near
    // point; the second, from there to the far one, is about 8.3 units long.
    const Vector3 near{2.2f, 0, 2.3f}, far{-2.5f, 0, -4.5f};
    auto flat = [&] { return guard->transform()->position() * Vector3(1, 0, 1); };
    // Each leg takes 3 s with a wait of 0.6 s between them, so arrivals are due at 3.0 and 6.6 s.
    // The checks fall at 2.9 and 3.05 s, then at 6.45 and 6.65 s, on either side of each.
    Step(2.9);
    EXPECT_GT(engine::Vec3::Distance(flat(), near), 1e-3f);
    Step(0.15);
    EXPECT_LT(engine::Vec3::Distance(flat(), near), 1e-4f);
    Step(0.6 + 2.8);  // the wait, then most of the far leg
    EXPECT_GT(engine::Vec3::Distance(flat(), far), 1e-3f);
    Step(0.2);
    EXPECT_LT(engine::Vec3::Distance(flat(), far), 1e-4f);
}

TEST_F(HospitalEscapeTest, AGuardWithoutPointsIsLoggedAndStandsStill) {
    auto edited = EditedLevel("templates/hospitalescape/level_ua.json", "no_points",
                              {"Stage0", "Guard"}, [](Json& guard) {
                                  FieldsOf(guard, "HospitalEscapeNurseBehaviour")["_patrolPoints"] =
                                      Json::array();
                              });
    engine::testing::ExpectError expected("has no points to patrol");
    Start(0, MiniGameWith({edited}));
    auto* guard = Guard("Stage0/Guard");
    const Vector3 at = guard->transform()->position();
    // Longer than the 3 s of a whole patrol leg, so a guard that did set off would have moved by
    // now.
    Step(4);
    EXPECT_EQ(guard->transform()->position(), at);
}

TEST_F(HospitalEscapeTest, ASleepingGuardWithItsRadarOnCatches) {
    StartPlaying(0);
    auto* sleeper = Guard("Stage1/Sleeper");
    // Checked first because the contact below is called by hand, and in play a disabled collider
    // would not produce one.
    ASSERT_TRUE(sleeper->collider()->enabled());
    escaper->OnTriggerEnter(sleeper->collider());
    EXPECT_TRUE(escaper->IsCaught);
    EXPECT_FALSE(sleeper->IsPatrolling);
}

TEST_F(HospitalEscapeTest, ACatchStopsTheWalkWhereItIsAndNothingFollows) {
    // The bare game core has no second-chance screen to show.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    StartPlaying(0);
    escaper->Traversing = true;
    escaper->FollowPath(PathOf({{0, 0, -3}, {0, 0, 0}}), nullptr);
    // Long enough to be under way but short of the first node, so the catch falls in the middle of
    // a segment and has a running tween to stop.
    Step(0.1);
    auto* guard = Guard("Stage0/Guard");
    escaper->OnTriggerEnter(guard->collider());
    const Vector3 at = EscaperAt();
    EXPECT_FALSE(guard->IsPatrolling);
    EXPECT_FALSE(engine::Tween::IsTweening(escaper->gameObject()));
    Step(1);
    EXPECT_EQ(EscaperAt(), at);
    // From here on, each thing that could still happen is tried after the catch: picking up a key,
    // finishing the stage, and being caught a second time.
    escaper->OnTriggerEnter(ColliderOf("Stage0/Key"));
    EXPECT_FALSE(escaper->HasKey);
    EXPECT_FALSE(Thing("Stage0/Key")->IsCollected);
    const int stage = level->CurrentIndexOfStage();
    level->OnStageFinish();
    EXPECT_EQ(level->CurrentIndexOfStage(), stage);
    int caughtAgain = 0;
    // Added only after the first catch, so the count holds nothing but further failures.
    escaper->OnFail.Add([&] { ++caughtAgain; });
    escaper->OnTriggerEnter(Guard("Stage1/Sleeper")->collider());
    EXPECT_EQ(caughtAgain, 0);
}

// --- Collectables ---

TEST_F(HospitalEscapeTest, TheKeyFliesToHimAndHisCarriedKeyShows) {
    StartPlaying(0);
    // A pending respawn must be cancelled by the pickup, or he would be sent back after getting
    // the key.
    escaper->WillRespawn = true;
    escaper->OnTriggerEnter(ColliderOf("Stage0/Key"));
    EXPECT_TRUE(escaper->HasKey);
    EXPECT_FALSE(escaper->WillRespawn);
    EXPECT_EQ(MarkerColor(), (Color{0, 1, 0, 0.2f}));
    EXPECT_FALSE(ColliderOf("Stage0/Key")->enabled());
    // 0.15 s and then 0.25 s bracket the end of the flight. The key on the floor has to vanish and
    // the one he carries to appear together, not one before the other.
    Step(0.15);
    EXPECT_TRUE(Find("Stage0/Key")->activeSelf());
    EXPECT_FALSE(escaper->Key->activeSelf());
    Step(0.1);
    EXPECT_FALSE(Find("Stage0/Key")->activeSelf());
    EXPECT_TRUE(escaper->Key->activeSelf());
}

TEST_F(HospitalEscapeTest, TheDoorWithTheKeyUnlocksAtNormalSpeed0_6sLater) {
    StartPlaying(0);
    auto* door = Thing("Stage0/Door");
    escaper->HasKey = true;
    Triggers(escaper->Animator.get());
    int unlocks = 0;
    escaper->OnUnlock.Add([&] { ++unlocks; });
    // Stands for a stroke that is still slowing the game. The door has to put the scale back
    // itself, since no release is raised here.
    engine::Time::set_timeScale(0.2f);
    door->OnCollected(escaper);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(escaper->Unlocking);
    EXPECT_TRUE(Triggered(0, "Unlock"));
    EXPECT_FALSE(door->Collider->enabled());
    // The pen sets this flag when a stroke ends on the door. OnCollected is called directly here,
    // and unlocking does not set it.
    EXPECT_FALSE(door->IsCollected);
    // 0.55 s and then 0.65 s bracket the delay of 0.6 s, and the count of 1 also rules out a
    // second unlock.
    Step(0.55);
    EXPECT_EQ(unlocks, 0);
    Step(0.1);
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(escaper->HasKey);
}

TEST_F(HospitalEscapeTest, TheDoorWithoutTheKeyConfusesHimAndHintsAtTheKey) {
    StartPlaying(0);
    Triggers(escaper->Animator.get());
    escaper->Traversing = true;
    // Together with Traversing this is the state at the end of a walk to the door, so the checks
    // can show that both are undone.
    Pen()->_enable = false;
    Thing("Stage0/Door")->OnCollected(escaper);
    EXPECT_FALSE(escaper->Traversing);
    EXPECT_TRUE(Triggered(0, "Confuse"));
    // The confusion starts at once, but the hint and the return of drawing come between 0.15 and
    // 0.25 s. By 0.5 s the key itself is pulsing.
    Step(0.15);
    EXPECT_FALSE(CurrentStage().KeyParticle->activeSelf());
    Step(0.1);
    EXPECT_TRUE(CurrentStage().KeyParticle->activeSelf());
    EXPECT_TRUE(Pen()->_enable);
    Step(0.25);
    EXPECT_TRUE(engine::Tween::IsTweening(Find("Stage0/Key"))) << "the key pulses";
}

TEST_F(HospitalEscapeTest, TheNurseOutfitSwapsHisCostumeHidesStealablesAndGreensTheHolders) {
    StartPlaying(1);
    Triggers(escaper->Animator.get());
    // Kept now, because the outfit change points escaper->Animator at another costume and the old
    // one must then be found hidden.
    auto* prisoner = escaper->Animator.get();
    escaper->OnTriggerEnter(ColliderOf("Stage0/NurseOutfit"));
    EXPECT_TRUE(Triggered(0, "Spin"));
    // The costume changes between 0.65 and 0.75 s after the touch. Checking both sides shows that
    // the spin starts first and the outfit follows.
    Step(0.65);
    EXPECT_EQ(escaper->Outfit, Outfit::Prisoner);
    Step(0.1);
    EXPECT_EQ(escaper->Outfit, Outfit::Nurse);
    EXPECT_EQ(escaper->Animator.get(), escaper->PoliceCostumeAnimator.get());
    EXPECT_FALSE(prisoner->gameObject()->activeSelf());
    EXPECT_TRUE(escaper->Animator->gameObject()->activeSelf());
    EXPECT_FALSE(Pen()->_enable) << "till the new costume's animation turns drawing on";
    Step(0.3);
    EXPECT_EQ(Find("Stage0/Pills")->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(Guard("Stage0/Holder")->collider()->enabled());
    // Drawing returns through the relay of the new costume, so this also shows that the pen moved
    // its subscriptions to it during the change.
    Step(0.4);
    EXPECT_TRUE(Pen()->_enable) << "the spin's end event, through the new relay";

    // A second nurse outfit only vanishes.
    auto* second = Thing("Stage0/NurseOutfit");
    // Cleared by hand, so that the same object can serve as a second outfit. The full second that
    // follows is longer than the 0.75 s in which the first change happened.
    second->IsCollected = false;
    int changes = 0;
    escaper->OnOutfitChange.Add([&] { ++changes; });
    second->OnCollected(escaper);
    Step(1);
    EXPECT_EQ(changes, 0);
}

TEST_F(HospitalEscapeTest, TheThiefOutfitGrowsTheStealables) {
    StartPlaying(1);
    level->OnStageFinish();
    // Lets the camera reach stage 1 before its outfit is touched.
    Step(0.5);
    escaper->OnTriggerEnter(ColliderOf("Stage1/ThiefOutfit"));
    // 0.75 s for the change of outfit, then 0.25 s for the stealables to grow to their full size,
    // 0.7 for the bag.
    Step(0.75 + 0.25);
    EXPECT_EQ(escaper->Outfit, Outfit::Thief);
    EXPECT_EQ(escaper->Animator.get(), escaper->ThiefAnimator.get());
    EXPECT_NEAR(Find("Stage1/Bag")->transform()->localScale().x, 0.7f, 1e-4f);
}

TEST_F(HospitalEscapeTest, AnAnimatedCollectableShrinksInPlaceForFiveSeconds) {
    StartPlaying(1);
    auto* plant = Find("Stage0/Plant");
    const Vector3 at = plant->transform()->position();
    escaper->OnTriggerEnter(ColliderOf("Stage0/Plant"));
    // 4.9 s and then 5.05 s bracket the five seconds. The position is compared as well because the
    // plant, unlike the key, must not fly to him.
    Step(4.9);
    EXPECT_TRUE(plant->activeSelf());
    EXPECT_EQ(plant->transform()->position(), at);
    Step(0.15);
    EXPECT_FALSE(plant->activeSelf());
}

TEST_F(HospitalEscapeTest, ARelayEntryPointWithoutSubscriberDoesNothing) {
    auto* go = engine::GameObject::Create("Relay");
    auto* relay = go->AddComponent<AnimatorEventTriggerController>();
    // With no listener added yet, each of these four calls has to return without effect. The count
    // of 1 at the end shows that the early DisableCollider call was not kept for a later listener.
    relay->EnableInputInvoker();
    relay->DisableInputInvoker();
    relay->DisableCollider();
    relay->InvokeDisableCamera();
    int calls = 0;
    relay->DisableRadar.Add([&] { ++calls; });
    relay->DisableCollider();
    EXPECT_EQ(calls, 1);
}

// --- What must not outlive its moment ---

TEST_F(HospitalEscapeTest, ACatchWhileTheFingerIsDownPutsTimeBackAndTheIgnoredReleaseKeepsIt) {
    // The bare game core has no second-chance screen to show.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    StartPlaying(0);
    Press();
    Drag(5, 5);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    escaper->OnTriggerEnter(Guard("Stage0/Guard")->collider());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    // The finger comes up after the catch has already ended the stroke. This release must neither
    // slow the game nor stop the popup that is due 0.3 s after the catch.
    Release();
    Step(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_GE(popupAt, 0);
}

TEST_F(HospitalEscapeTest, AReleaseInAnyStateEndsTheSlowedStroke) {
    StartPlaying(0);
    Press();
    Drag(5, 5);
    Pen()->_enable = false;  // an animation event switched drawing off mid-stroke
    // With drawing off, the release handler returns early and starts neither a walk nor a respawn,
    // but it still has to restore the scale first.
    Release();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(HospitalEscapeTest, TheLevelGoingMidStrokePutsTimeBack) {
    // The two ways out use different code: destroying the level reaches the pen's OnDestroy, while
    // deactivating leaves the objects alive and has to restore the scale without it.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        StartPlaying(0);
        Press();
        Drag(5, 5);
        ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
        if (destroy)
            engine::DestroyImmediate(game->gameObject());
        else
            game->DeActivateMiniGame();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        // In the deactivated case the game still exists, so it is removed here. In the other it is
        // already gone.
        if (!destroy) engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(HospitalEscapeTest, DelaysOfTheDoorAndTheOutfitAreSkippedOnceHeIsGone) {
    StartPlaying(1);
    escaper->HasKey = true;
    // Starts the door's 0.6 s delay, and the outfit's follows on the next line. The game is
    // destroyed before either has run out, and the second stepped afterwards is longer than both.
    Thing("Stage0/Door")->OnCollected(escaper);
    escaper->OnTriggerEnter(ColliderOf("Stage0/NurseOutfit"));
    engine::DestroyImmediate(game->gameObject());
    Step(1);  // nothing runs on the escaper that is gone (the sanitizer build watches)
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
