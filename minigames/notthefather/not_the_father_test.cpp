/*
 * Tests the minigame by instantiating its authored template in a test world and stepping frames.
 * The fixture activates the manager, keeps its own clock and records when and how the game
 * finished; animator logs and the haptics recorder show what the player would see and feel.
 * Covered are level choice and layout, the timing of the opening, the paint check and its
 * thresholds, the four answers with their reactions, double presses, an empty level list and
 * whether the authored prints agree with each level's answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/paint/channel_counter.h"
#include "engine/paint/paintable.h"
#include "engine/paint/pointer_brush.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "minigames/notthefather/not_the_father_controller.h"
#include "minigames/notthefather/not_the_father_mini_game_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ReadContent;

using engine::testing::TriggerLog;

using engine::Json;

constexpr const char* kTemplate = "templates/notthefather/not_the_father.json";

// The authored minigame playing other levels.
std::string MiniGameWithLevels(const Json& levels) {
    Json doc = ReadContent(kTemplate);
    // A std::function rather than auto, because the lambda calls itself to go down through the
    // children; the controller may sit at any depth of the template.
    std::function<void(Json&)> visit = [&](Json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c["type"] == "NotTheFatherController") c["fields"]["_levels"] = levels;
        if (o.contains("children"))
            for (auto& child : o["children"]) visit(child);
    };
    visit(doc["template"]);
    // Registered under a path of its own, so tests using the authored template are not affected by
    // the edited copy.
    engine::Content::AddTemplate("test/notthefather.json", doc);
    return "test/notthefather.json";
}

// Counts calls since the recorder was last cleared, which SetUp does after the scene has started.
int Haptics(engine::HapticKind kind) {
    int n = 0;
    for (const auto& c : engine::Haptics::recorder().calls())
        if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
    return n;
}

// The clock moves only in Step, so frames stepped directly on the world are not counted. A
// negative finishedAt means that Finished has not been raised yet.
class NotTheFatherTest : public ::testing::Test {
protected:
    // A game manager lets haptics play.
    void SetUp() override {
        scene.Start();
        engine::Haptics::recorder().Clear();
    }

    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<NotTheFatherMiniGameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // Added before activation so that no finish can be missed. The handler runs inside a
        // frame, before Step adds that frame to the clock, so the recorded time can be one frame
        // early.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->ActivateMiniGame(levelIndex, false);
        controller = game->Controller();
        ASSERT_NE(controller, nullptr);
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // The small tolerance stops rounding in the summed frame times from adding an extra frame.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::Paintable* Cover() {
        return Find("Camera/Clipboard/Cover")->GetComponent<engine::Paintable>();
    }
    float Ratio() {
        return Find("Camera/Clipboard/Cover")->GetComponent<engine::ChannelCounter>()->ratio();
    }
    // Clears the cover's rows from the bottom until its alpha share is at most `ratio`.
    void RubTo(float ratio) {
        engine::Paintable* cover = Cover();
        const int h = cover->height();
        engine::Dab dab;
        dab.mode = engine::PaintMode::Paint;
        // Zero alpha, so painting with this colour removes cover.
        dab.color = {0, 0, 0, 0};
        dab.radius = 3;
        // The ratio is read again before each dab, so the result passes the target by one dab at
        // most.
        for (int y = 0; y < h && Ratio() > ratio; y += 2)
            for (int x = 0; x < cover->width() && Ratio() > ratio; x += 2) {
                // The half puts the dab at the centre of a pixel: with a width of 100, x = 0 gives
                // 0.005 and x = 98 gives 0.985.
                dab.uv = {(x + 0.5f) / cover->width(), (y + 0.5f) / h};
                cover->Stamp(dab);
            }
    }
    bool ButtonsShown() { return Find("Canvas/Buttons")->activeInHierarchy(); }
    // Reads the guide's own flag, so a hidden clipboard above it does not count as a hidden guide;
    // the buttons are tested through their parents instead.
    bool GuideShown() { return Find("Camera/Clipboard/Guide")->activeSelf(); }
    engine::Button* Button(bool father) {
        return Find(father ? "Canvas/Buttons/FatherButton" : "Canvas/Buttons/NotFatherButton")
            ->GetComponent<engine::Button>();
    }
    // Up to the first paint check, 2.7 s after activation.
    void ToPainting() { Step(2.7 + tw.dt()); }

    // Declared before the scene, so the world is built first and destroyed last.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Aa})};
    double time = 0;
    NotTheFatherMiniGameManager* game = nullptr;
    NotTheFatherController* controller = nullptr;
    double finishedAt = -1;
    bool finishedOk = false;
};

TEST_F(NotTheFatherTest, TheLevelIndexWrapsAroundTheAuthoredLevels) {
    struct Case {
        int index;
        const char* level;
    };
    // With three authored levels, 4 wraps to 1 (LevelAb), 5 to 2 (LevelAc) and -1 to 2 as well.
    for (const Case& c : {Case{0, "LevelAa"}, Case{2, "LevelAc"}, Case{4, "LevelAb"},
                          Case{5, "LevelAc"}, Case{-1, "LevelAc"}}) {
        SCOPED_TRACE(c.index);
        Start(c.index);
        ASSERT_NE(controller->CurrentLevel(), nullptr);
        // A match at position 0 tests the prefix only, so a suffix on the object's name does not
        // matter.
        EXPECT_EQ(controller->CurrentLevel()->gameObject()->name().rfind(c.level, 0), 0u);
        EXPECT_EQ(NotTheFatherController::Instance(), controller);
        // Removes this minigame and steps a frame before the next index starts a new one.
        engine::Destroy(game->gameObject());
        tw.StepFrame();
    }
}

TEST_F(NotTheFatherTest, TheLayoutPutsThePhotosAndPrintsOnTheClipboardAndTheBabyInHisArms) {
    Start(1);
    NotTheFatherLevel* level = controller->CurrentLevel();
    const engine::Vector3 dnaScale = level->DadDna()->localScale();
    struct Placed {
        engine::Transform* item;
        const char* anchor;
    };
    for (const Placed& p : {Placed{level->Dad()->DadPhotoParent(), "Camera/Clipboard/DadPhoto"},
                            Placed{level->Baby()->BabyPhotoParent(), "Camera/Clipboard/BabyPhoto"},
                            Placed{level->DadDna(), "Camera/Clipboard/DadDNA"},
                            Placed{level->BabyDna(), "Camera/Clipboard/BabyDNA"}}) {
        SCOPED_TRACE(p.anchor);
        EXPECT_EQ(p.item->parent(), Find(p.anchor)->transform());
        EXPECT_EQ(p.item->localPosition(), engine::Vector3(0.f));
        EXPECT_EQ(p.item->localRotation(), engine::Quat::identity);
    }
    EXPECT_EQ(level->DadDna()->localScale(), dnaScale);
    EXPECT_EQ(level->Baby()->BabyModelParent()->parent(), level->Dad()->BabyInHandParent());
}

TEST_F(NotTheFatherTest, TheOpeningBringsTheCameraThenTheClipboardThenTheBrush) {
    Start();
    TriggerLog dad, mom;
    dad.Watch(controller->LevelDad()->ModelAnimator());
    mom.Watch(controller->LevelMom()->ModelAnimator());
    engine::GameObject* clipboard = Find("Camera/Clipboard");
    engine::GameObject* brush = Find("Brush");
    // The steps bracket each stage: 0.95 and 1.05 s around the idles at 1 s, 2.05 and 2.15 s
    // around the clipboard at 2.1 s, and 2.75 s just after painting opens at 2.7 s. At 2.05 s the
    // camera, which moves from 1 to 2 s, has arrived.
    Step(0.95);
    EXPECT_TRUE(dad.names.empty());
    Step(0.1);
    EXPECT_TRUE(dad.Has("Idle"));
    EXPECT_TRUE(mom.Has("Idle"));
    Step(1.0);
    EXPECT_NEAR(glm::distance(Find("Camera")->transform()->position(),
                              Find("Anchors/CameraIn")->transform()->position()),
                0.f, 1e-3f);
    EXPECT_FALSE(clipboard->activeSelf());
    Step(0.1);
    EXPECT_TRUE(clipboard->activeSelf());
    EXPECT_FALSE(brush->activeSelf());
    Step(0.6);
    EXPECT_NEAR(glm::distance(clipboard->transform()->localPosition(),
                              Find("Camera/ClipboardIn")->transform()->localPosition()),
                0.f, 1e-3f);
    EXPECT_TRUE(brush->activeSelf());
    EXPECT_TRUE(controller->PaintChecking());
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(GuideShown());
}

TEST_F(NotTheFatherTest, ACoverAlreadyRubbedShowsTheButtonsAtTheFirstCheck) {
    Start();
    // Still 0.1 s before painting opens, so the cover falls below the threshold with no check
    // running.
    Step(2.6);
    RubTo(0.5f);
    EXPECT_FALSE(ButtonsShown());
    ToPainting();
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(GuideShown()) << "the guide is hidden in the same check";
    EXPECT_FALSE(controller->PaintChecking());
}

TEST_F(NotTheFatherTest, APartlyRubbedCoverHidesOnlyTheGuideAndTheCheckGoesOn) {
    Start();
    ToPainting();
    // Between the thresholds: below 0.95, so the guide goes, but not below 0.6, so the buttons
    // stay hidden.
    RubTo(0.8f);
    Step(0.6);
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(controller->PaintChecking());
    RubTo(0.59f);
    // Half a period after the last check. The cover is already under 0.6, but nothing reads it
    // until the next tick, which the second half reaches.
    Step(0.3);
    EXPECT_FALSE(ButtonsShown()) << "checked between the 0.6 s ticks";
    Step(0.3);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(controller->PaintChecking());
}

// Sends a real touch at the screen position of the cover's centre, so input, camera and brush all
// take part, whereas RubTo stamps on the cover directly.
TEST_F(NotTheFatherTest, TheBrushErasesTheCoverUnderTheFinger) {
    Start();
    ToPainting();
    auto* camera = controller->MiniGameCamera();
    const engine::Vector3 at =
        camera->WorldToScreenPoint(Find("Camera/Clipboard/Cover")->transform()->position());
    const float before = Ratio();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, {at.x, at.y});
    tw.StepFrame();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {at.x, at.y});
    tw.StepFrame();
    EXPECT_LT(Ratio(), before);
}

TEST_F(NotTheFatherTest, DisablingTheControllerStopsTheCheck) {
    Start();
    ToPainting();
    controller->set_enabled(false);
    EXPECT_FALSE(controller->PaintChecking());
    // Well under the 0.6 that shows the buttons, and 1.5 s spans two check periods, so a check
    // still running would be noticed.
    RubTo(0.3f);
    Step(1.5);
    EXPECT_FALSE(ButtonsShown());
}

// One answer on one level: the trigger expected from each parent, without the log's prefix, and
// the haptic that follows.
struct DecideCase {
    int level;  // 0: he is the father, 1: he is not
    bool choice;
    const char* dad;
    const char* mom;
    engine::HapticKind haptic;
};

class NotTheFatherDecideTest : public NotTheFatherTest,
                               public ::testing::WithParamInterface<DecideCase> {};

TEST_P(NotTheFatherDecideTest, TheParentsReactAndTheLevelIsWonThreeSecondsLater) {
    const DecideCase& c = GetParam();
    Start(c.level);
    // Confirms that the authored levels still have the answers the case table assumes.
    ASSERT_EQ(controller->CurrentLevel()->TrueFather(), c.level == 0);
    // Both animators write to one log with their own prefixes, so the order between dad and mom
    // can be checked too.
    TriggerLog order;
    order.Watch(controller->LevelDad()->ModelAnimator(), "dad");
    order.Watch(controller->LevelMom()->ModelAnimator(), "mom");
    ToPainting();
    RubTo(0.5f);
    Step(0.6);
    ASSERT_TRUE(ButtonsShown());
    // Drops the idle triggers of the opening, leaving only reactions to the press.
    order.Clear();

    Button(c.choice)->Press();
    const double pressed = time;
    EXPECT_FALSE(ButtonsShown()) << "hidden before the slide-out";
    EXPECT_FALSE(Find("Brush")->activeSelf());
    EXPECT_EQ(Haptics(engine::HapticKind::Selection), 1);
    // Just short of the 0.6 s slide, so no reaction yet; the next step reaches 0.65 s, when both
    // have reacted and the clipboard is hidden.
    Step(0.55);
    EXPECT_TRUE(order.names.empty());
    Step(0.1);
    EXPECT_FALSE(Find("Camera/Clipboard")->activeSelf());
    EXPECT_EQ(order.names,
              (std::vector<std::string>{std::string("dad:") + c.dad, std::string("mom:") + c.mom}));
    EXPECT_EQ(Haptics(c.haptic), 1);
    // Now 3.55 s after the press, just before the 3.6 s finish; the following step goes well past
    // it.
    Step(2.9);
    EXPECT_LT(finishedAt, 0);
    Step(1.5);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    // The 0.6 s slide-out, then the controller's 3 s.
    EXPECT_NEAR(finishedAt - pressed, 0.6 + 3.0, 0.05);
}

// Every pairing of choice and truth. Success goes with the rows where they agree, yet the test
// expects a won level from all four.
INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, NotTheFatherDecideTest,
    ::testing::Values(
        DecideCase{0, true, "Righteous_Grief", "Righteous_Joy", engine::HapticKind::Success},
        DecideCase{1, true, "Unjustified_Grief", "Unjustified_Joy", engine::HapticKind::Failure},
        DecideCase{0, false, "Unjustified_Joy", "Unjustified_Grief", engine::HapticKind::Failure},
        DecideCase{1, false, "Righteous_Joy", "Righteous_Grief", engine::HapticKind::Success}));

// He is not the father here, so the first press is right and gives Righteous_Joy; had the second
// one counted, the dad would have shown Unjustified_Grief.
TEST_F(NotTheFatherTest, BothButtonsInOneFrameMakeOneChoiceTheFirst) {
    Start(1);
    TriggerLog dad;
    dad.Watch(controller->LevelDad()->ModelAnimator());
    ToPainting();
    RubTo(0.5f);
    Step(0.6);
    Button(false)->Press();
    Button(true)->Press();
    Step(0.7);
    EXPECT_EQ(Haptics(engine::HapticKind::Selection), 1);
    EXPECT_EQ(std::count(dad.names.begin(), dad.names.end(), "Righteous_Joy"), 1);
    EXPECT_FALSE(dad.Has("Unjustified_Grief"));
    Step(4);
    EXPECT_TRUE(finishedOk);
}

TEST_F(NotTheFatherTest, WithoutLevelsNothingStarts) {
    {
        // The inner block ends the expectation as soon as Start returns, so it covers the error
        // logged during activation and nothing later.
        engine::testing::ExpectError expected("no levels");
        Start(0, MiniGameWithLevels(Json::array()));
    }
    EXPECT_EQ(controller->CurrentLevel(), nullptr);
    // Longer than the 2.1 s after which a started level would show its clipboard.
    Step(5);
    EXPECT_FALSE(Find("Camera/Clipboard")->activeSelf());
    EXPECT_LT(finishedAt, 0);
}

// The bands of the dad's print against the baby's, as heights on the clipboard.
std::vector<float> Bands(engine::Transform* print) {
    std::vector<float> ys;
    for (int i = 0; i < print->childCount(); ++i) {
        engine::Transform* band = print->GetChild(i);
        if (band->name().rfind("Band", 0) == 0) ys.push_back(band->localPosition().y);
    }
    std::sort(ys.begin(), ys.end());
    return ys;
}

TEST_F(NotTheFatherTest, EveryAuthoredLevelCanBeReadFromItsPrints) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        Start(index);
        NotTheFatherLevel* level = controller->CurrentLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->Dad(), nullptr);
        ASSERT_NE(level->Mom(), nullptr);
        ASSERT_NE(level->Baby(), nullptr);
        ASSERT_NE(level->Dad()->ModelAnimator(), nullptr);
        ASSERT_NE(level->Mom()->ModelAnimator(), nullptr);
        const std::vector<float> dad = Bands(level->DadDna()), baby = Bands(level->BabyDna());
        // A minimum keeps the comparison meaningful: two prints without bands would compare equal.
        ASSERT_GE(dad.size(), 3u);
        ASSERT_GE(baby.size(), 3u);
        // The clipboard says "Same bands = his baby": the prints match exactly when he is.
        EXPECT_EQ(dad == baby, level->TrueFather());
        engine::Destroy(game->gameObject());
        tw.StepFrame();
    }
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
