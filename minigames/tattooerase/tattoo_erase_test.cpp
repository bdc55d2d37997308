// TattooErase's rules on its authored template: the camera's arrival, the tools sliding in and
// out, the two phases with their exact thresholds, the switch between them and the closing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/game/game_manager.h"
#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/haptics_recorder.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/paintable.h"
#include "engine/render/particle_system.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/tattooerase/painter.h"
#include "minigames/tattooerase/tattoo_erase_brush_controller.h"
#include "minigames/tattooerase/tattoo_erase_input_manager.h"
#include "minigames/tattooerase/tattoo_erase_minigame.h"
#include "minigames/tattooerase/tattoo_level.h"

namespace GameMechBehaviours::MiniGames::TattooErase {
namespace {

using engine::HapticKind;
using engine::Vector3;
constexpr const char* kTemplate = "templates/tattooerase/tattoo_erase.json";

// The authored minigame with `edit` applied to its document.
std::string EditedTemplate(const std::string& name,
                           const std::function<void(engine::Json&)>& edit) {
    // The file is only read. The edited copy is registered under a name of its own, so each test
    // can change the document without affecting those that use kTemplate.
    std::ifstream in(engine::Content::FilePath(kTemplate));
    engine::Json doc = engine::Json::parse(in);
    edit(doc);
    engine::Content::AddTemplate("test/" + name + ".json", doc);
    return "test/" + name + ".json";
}

// Returns a reference into the document, so that callers can change the fields in place.
engine::Json& ManagerFields(engine::Json& doc) {
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "TattooEraseMinigame") return c["fields"];
    // With no matching component the edit lands in this stand-by value and the document stays as
    // authored.
    static engine::Json none;
    return none;
}

// Builds the minigame from its template and drives it by stepping time and raising input events.
// The helpers build on each other: StartErasing calls Start, and StartDrawing calls StartErasing,
// so a test calls just the one for the phase it needs.
class TattooEraseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The virtual is asked here and not in the constructor, where a derived fixture's override
        // would not yet apply.
        if (WithGameManager()) scene.Start();
    }
    virtual bool WithGameManager() const { return true; }
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<TattooEraseMinigame>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // Subscribed before activation, so that no finish can be missed.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->ActivateMiniGame(levelIndex, false);
    }
    // Through the camera's move and the eraser's slide.
    void StartErasing() {
        Start();
        ASSERT_NE(game->Eraser(), nullptr);
        // The camera waits 1 second and moves for 0.5, so 2.1 seconds leave 0.6 for the eraser to
        // slide in.
        Step(2.1);
        ASSERT_TRUE(game->Eraser()->initialized()) << "the eraser did not slide in";
        // Drops what was recorded on the way in, so later counts start from zero.
        engine::Haptics::recorder().Clear();
    }
    static double Now() { return engine::Time::unscaledTime(); }
    void Step(double seconds) { tw.StepSeconds(seconds); }
    int C1() const { return game->Counter1()->count(); }
    int C2() const { return game->Counter2()->count(); }
    int Haptics(HapticKind kind) const {
        int n = 0;
        // Counts single haptics of one kind; calls with another operation are left out.
        for (const auto& c : engine::Haptics::recorder().calls())
            if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
        return n;
    }
    // Raises the input's event directly, so no screen position or hit test is involved.
    void Press() { game->Input()->OnSelected.Raise(); }
    void Release() { game->Input()->OnReleased.Raise(); }
    void Drag(float dx, float dy) {
        engine::PointerEventData e;
        e.delta = {dx, dy};
        game->Input()->OnDrag.Raise(e);
    }
    // Dabs one texel at a time over the skin until `counter` reads `target` (or no dab changes
    // it any more); the skin's own mask says where a dab may land.
    void DabUntil(engine::ChangeCounter* counter, int target, engine::PaintMode mode,
                  const engine::Color& color) {
        engine::Paintable* skin = game->Skin();
        const int w = skin->width(), h = skin->height();
        // The count is checked before each dab, so the sweep stops exactly on the target and the
        // thresholds can be tested to the unit. A count already past the target is not brought
        // back: the sweep runs on to the end and the assertion below fails.
        for (int y = 0; y < h && counter->count() != target; ++y)
            for (int x = 0; x < w && counter->count() != target; ++x) {
                engine::Dab dab;
                // The half puts the dab in the middle of its texel: on a skin 100 wide, x = 0
                // gives u = 0.005.
                dab.uv = {(x + 0.5f) / static_cast<float>(w), (y + 0.5f) / static_cast<float>(h)};
                dab.radius = 0.5f;
                dab.mode = mode;
                dab.color = color;
                skin->Stamp(dab);
            }
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with a wrong count after the failure is reported.
        ASSERT_EQ(counter->count(), target);
    }
    void EraseTo(int target) {
        DabUntil(game->Counter1(), target, engine::PaintMode::Erase, engine::Color::White());
    }
    void InkTo(int target) {
        // The second counter is enabled only by the phase switch, so this is meant for use after
        // StartDrawing.
        DabUntil(game->Counter2(), target, engine::PaintMode::Paint, {0.09f, 0.12f, 0.16f, 1.f});
    }
    // Past the switch into the draw phase, with the pen in.
    void StartDrawing() {
        StartErasing();
        EraseTo(TattooEraseMinigame::kErasedAt);
        // Just past the 1.5 second switch delay, so the eraser must be gone; the 0.6 seconds after
        // it give the pen time to slide in.
        Step(1.6);
        ASSERT_FALSE(game->Eraser()->gameObject()->activeSelf());
        Step(0.6);
        ASSERT_TRUE(game->Pen()->initialized()) << "the pen did not slide in";
    }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ga})};
    TattooEraseMinigame* game = nullptr;
    // Negative means not finished yet; tests compare it with 0 to show that no finish has come.
    double finishedAt = -1;
    bool finishedOk = false;
};

TEST_F(TattooEraseTest, TheAuthoredSkinAndMasksLeaveRoomForBothPhases) {
    Start();
    ASSERT_NE(game->CurrentLevel(), nullptr);
    EXPECT_FALSE(game->HideRestartButton());
    EXPECT_FALSE(game->HasFailScreen());
    ASSERT_NE(game->Eraser(), nullptr);
    ASSERT_NE(game->Pen(), nullptr);
    EXPECT_EQ(game->Eraser()->_cleanerType, PainterType::Eraser);
    EXPECT_EQ(game->Pen()->_cleanerType, PainterType::Pen);
    // No rewarded items for this kind: every tool is out.
    EXPECT_TRUE(game->Eraser()->gameObject()->activeSelf());
    EXPECT_TRUE(game->Pen()->gameObject()->activeSelf());
    // The count has to start above the threshold, or the first update would end the phase at once.
    EXPECT_GT(C1(), TattooEraseMinigame::kErasedAt);
    EXPECT_EQ(C2(), 0);
    int drawable = 0;
    engine::PaintMask drawMask;
    drawMask.texture = game->CurrentLevel()->SecondTex;
    // The mask is sampled at the skin's own size, so the number of drawable texels can be compared
    // with the counter's threshold.
    for (uint8_t v : drawMask.Sample(game->Skin()->width(), game->Skin()->height()))
        drawable += v >= 128;
    // Asks for at least 2304 + 300 = 2604 drawable texels, so the win does not need every last one
    // inked.
    EXPECT_GE(drawable, TattooEraseMinigame::kDrawnAt + 300);
    EXPECT_FALSE(game->Outline()->gameObject()->activeSelf());
}

TEST_F(TattooEraseTest, AnIndexPastTheVariantsWraps) {
    const std::string two = EditedTemplate("two_variants", [](engine::Json& doc) {
        for (auto& child : doc["template"]["children"]) {
            if (child["name"] != "Levels") continue;
            // The variant is copied before it is renamed, so the two differ in name alone and the
            // name tells which was picked.
            engine::Json second = child["children"][0];
            second["name"] = "Variant1";
            child["children"].push_back(second);
        }
        ManagerFields(doc)["Levels"] = {"./Levels/Variant0#TattooLevel",
                                        "./Levels/Variant1#TattooLevel"};
    });
    // Index 3 with two variants gives 3 % 2 = 1, the second one.
    Start(3, two);
    ASSERT_NE(game->CurrentLevel(), nullptr);
    EXPECT_EQ(game->CurrentLevel()->gameObject()->name(), "Variant1");
}

TEST_F(TattooEraseTest, TouchesBeforeTheCameraArrivesDoNothing) {
    Start();
    const int before = C1();
    const Vector3 tool = game->Controller()->movingObject()->position();
    // The press comes at 0.5 seconds and the release at 0.8, both inside the camera's 1 second
    // wait and well before the controller subscribes at 1.5.
    Step(0.5);
    Press();
    Drag(60, 40);
    Step(0.3);
    Release();
    EXPECT_EQ(C1(), before);
    EXPECT_EQ(game->Controller()->movingObject()->position(), tool);
    EXPECT_EQ(Haptics(HapticKind::HeavyImpact), 0);
}

TEST_F(TattooEraseTest, WhileTheEraserSlidesInADragMovesTheToolButNothingIsPainted) {
    Start();
    Step(1.6);  // the camera has arrived; the eraser is on its way
    ASSERT_FALSE(game->Eraser()->initialized());
    const int before = C1();
    const Vector3 target = game->Controller()->target()->position();
    Press();
    // The impact shows that the controller already receives input, although the eraser is not
    // ready.
    EXPECT_EQ(Haptics(HapticKind::HeavyImpact), 1);
    Drag(-40, 0);
    // Only the target is compared, because it moves within the drag event itself, while the holder
    // needs later frames to follow.
    EXPECT_NE(game->Controller()->target()->position(), target);
    Step(0.1);
    EXPECT_EQ(C1(), before);
    EXPECT_FALSE(game->Eraser()->holded());
}

TEST_F(TattooEraseTest, ASlidInToolPaintsWhereItRestsUntilTheFirstRelease) {
    StartErasing();
    // No press has been raised so far, so whatever was erased comes from the tool's arrival alone.
    EXPECT_LT(C1(), 1961) << "the eraser did not erase where it came to rest";
    Press();
    Release();
    Step(0.2);
    const int rested = C1();
    // With the brush off, moving it over the tattoo erases nothing.
    Drag(-60, 0);
    // Gives the holder time to follow its target over skin not yet erased; a brush still on would
    // lower the count on the way.
    Step(0.5);
    EXPECT_EQ(C1(), rested);
}

// The lift's own dab, alone: the tool is moved with its brush off, then the finger lifts.
TEST_F(TattooEraseTest, LiftingTheEraserErasesOnceMoreUnderIt) {
    StartErasing();
    Press();
    Release();
    Step(0.2);
    // Moves the tool off the patch it cleared on arrival; there, one more dab could find nothing
    // to erase.
    Drag(-60, 0);
    Step(0.5);
    const int before = C1();
    // A second release with no press before it, so the only change in the count can come from the
    // release.
    Release();
    EXPECT_LT(C1(), before) << "the eraser's lift did not erase under it";
    const int lifted = C1();
    // Long enough for a loop that had kept running to show up in the count.
    Step(1.2);
    EXPECT_EQ(C1(), lifted) << "the emission loop went on after the lift";
}

TEST_F(TattooEraseTest, LiftingThePenDrawsNothing) {
    StartDrawing();
    Press();
    Release();
    Step(0.2);
    // Takes the pen away from the ink it left on arrival, so that a dab on release would raise the
    // count.
    Drag(80, 0);
    Step(0.5);
    const int before = C2();
    Release();
    Step(0.6);
    EXPECT_EQ(C2(), before);
    // Held, it draws where it goes.
    Press();
    Step(0.3);
    EXPECT_GT(C2(), before);
}

TEST_F(TattooEraseTest, TheErasePhaseEndsAtExactly1344AndTheSwitchTakesOneAndAHalfSeconds) {
    StartErasing();
    // One above the threshold must not end the phase, which pins the comparison to exactly 1344.
    EraseTo(TattooEraseMinigame::kErasedAt + 1);
    EXPECT_TRUE(game->erasing());
    EXPECT_EQ(Haptics(HapticKind::Success), 0);
    EraseTo(TattooEraseMinigame::kErasedAt);
    EXPECT_FALSE(game->erasing());
    EXPECT_EQ(Haptics(HapticKind::Success), 1);
    // The switch window: the eraser still erases, and cannot end the phase twice.
    Step(0.7);
    // Crosses further below the threshold, to 1324, halfway through the delay. If this update were
    // handled again, there would be a second success haptic and the delay would start over.
    EraseTo(TattooEraseMinigame::kErasedAt - 20);
    EXPECT_EQ(Haptics(HapticKind::Success), 1);
    EXPECT_TRUE(game->Eraser()->gameObject()->activeSelf());
    // Now 0.7 + 0.7 = 1.4 seconds after the threshold, just short of the 1.5 second switch; the
    // next step reaches 1.6. A delay restarted at 0.7 would end only at 2.2, with the eraser still
    // out at 1.6.
    Step(0.7);
    EXPECT_TRUE(game->Eraser()->gameObject()->activeSelf()) << "the switch was put off";
    Step(0.2);
    EXPECT_FALSE(game->Eraser()->gameObject()->activeSelf());
    EXPECT_TRUE(game->Pen()->gameObject()->activeSelf());
    EXPECT_TRUE(game->Outline()->gameObject()->activeSelf());
    EXPECT_FALSE(game->Counter1()->enabled());
    EXPECT_TRUE(game->Counter2()->enabled());
    EXPECT_FALSE(game->finished());
    EXPECT_LT(finishedAt, 0);
}

TEST_F(TattooEraseTest, WhileThePenSlidesInTheFingerDoesNotMoveTheTarget) {
    StartErasing();
    EraseTo(TattooEraseMinigame::kErasedAt);
    // Lands 0.05 seconds after the switch, when Reset has blocked the controller and the pen is
    // still on its way.
    Step(1.55);
    ASSERT_FALSE(game->Pen()->initialized());
    EXPECT_TRUE(game->Controller()->dontMove());
    const Vector3 target = game->Controller()->target()->position();
    Drag(80, 40);
    EXPECT_EQ(game->Controller()->target()->position(), target);
    // The pen has now had about 0.65 seconds, enough to arrive and let the controller continue, so
    // the same drag must move the target.
    Step(0.6);
    ASSERT_TRUE(game->Pen()->initialized());
    Drag(80, 40);
    EXPECT_NE(game->Controller()->target()->position(), target);
}

TEST_F(TattooEraseTest, TheDrawPhaseEndsAtExactly2304AndTheLevelIsWonAfterTheClosing) {
    StartDrawing();
    engine::Animator* man = nullptr;
    bool admired = false;
    for (auto* a : game->GetComponentsInChildren<engine::Animator>(true))
        if (a->gameObject()->name() == "Man") man = a;
    ASSERT_NE(man, nullptr);
    // Listens for the trigger call itself, so the test does not depend on which animation state
    // follows.
    man->callMade.Add([&admired](const engine::AnimatorCall& call) {
        if (call.kind == engine::AnimatorCall::Kind::SetTrigger && call.name == "Finish")
            admired = true;
    });
    engine::Haptics::recorder().Clear();
    // At 2303 the game must go on; the single texel added next decides the win.
    InkTo(TattooEraseMinigame::kDrawnAt - 1);
    EXPECT_FALSE(game->finished());
    InkTo(TattooEraseMinigame::kDrawnAt);
    const double won = Now();
    EXPECT_TRUE(game->finished());
    EXPECT_EQ(Haptics(HapticKind::Success), 1);
    // Checked 1.45 and then 1.55 seconds after the win, on either side of the 1.5 second delay
    // before the closing.
    Step(1.45);
    EXPECT_TRUE(game->Outline()->gameObject()->activeSelf());
    Step(0.1);
    EXPECT_FALSE(game->Outline()->gameObject()->activeSelf());
    EXPECT_FALSE(game->Pen()->initialized());
    // The pen slides out (0.5 s), waits 1 s, then the camera goes back in 0.5 s.
    Step(2.05);
    EXPECT_TRUE(admired);
    auto* start = game->transform()->Find("CameraStart");
    EXPECT_LT(glm::distance(game->MiniGameCamera()->transform()->position(), start->position()),
              1e-3f);
    EXPECT_LT(finishedAt, 0);
    // Reaches 5.15 seconds after the win, just past the finish delay of about 5.12.
    Step(1.55);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - won, TattooEraseMinigame::kWinFinishDelay, 0.05);
}

TEST_F(TattooEraseTest, AnEmptyLevelListOrTooFewToolsIsReportedAndNothingStarts) {
    {
        engine::testing::ExpectError noLevels("TattooEraseMinigame: no levels");
        // Two errors are expected: one from choosing the level and one from the start check that
        // then fails.
        engine::testing::ExpectError notStarted("TattooEraseMinigame: not started");
        Start(0, EditedTemplate("no_levels", [](engine::Json& doc) {
                  ManagerFields(doc)["Levels"] = engine::Json::array();
              }));
        Step(2.5);
        // The tools are still taken without a level, so the eraser may exist; it just must not be
        // initialized.
        EXPECT_FALSE(game->Eraser() && game->Eraser()->initialized());
        // Switches the first minigame off before the second case creates its own in the same
        // world.
        game->gameObject()->SetActive(false);
    }
    {
        engine::testing::ExpectError fewTools("TattooEraseMinigame: 1 tools");
        engine::testing::ExpectError notStarted("TattooEraseMinigame: not started");
        Start(0, EditedTemplate("one_tool", [](engine::Json& doc) {
                  ManagerFields(doc)["_rwObjects"] = {"./ToolHolder/Angle/Tools/Eraser"};
              }));
        // More than the 2.1 seconds a normal start needs, so a start that wrongly went ahead would
        // show.
        Step(2.5);
        // The template does have an eraser, but with a single tool both references are cleared.
        EXPECT_EQ(game->Eraser(), nullptr);
    }
}

// Repeats the setup without starting the core scene, as in a stand-alone run.
class TattooEraseAloneTest : public TattooEraseTest {
protected:
    bool WithGameManager() const override { return false; }
};

TEST_F(TattooEraseAloneTest, WithoutAGameManagerTheToolsAreItemZeros) {
    // Confirms the premise first: with a game manager present the tools would be picked by another
    // path.
    ASSERT_FALSE(GameManager::Initialized());
    Start();
    ASSERT_NE(game->Eraser(), nullptr);
    ASSERT_NE(game->Pen(), nullptr);
    Step(2.1);
    EXPECT_TRUE(game->Eraser()->initialized());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames::TattooErase
