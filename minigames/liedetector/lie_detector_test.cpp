/*
 * Plays the minigame from its authored template in a stepped test world and checks scores,
 * animation triggers and timing. The fixture keeps its own clock, advanced with each frame, and
 * stamps the finish and popup events with it, so tests can compare them with the time of the last
 * press. Special cases run on edited copies of the template. Many checks step to just before a
 * deadline and then just past it, which pins the delay from both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/game/rewarded_object_manager.h"
#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/liedetector/interrogation_behaviour.h"
#include "minigames/liedetector/lie_detector_minigame_manager.h"
#include "minigames/liedetector/meter_behaviour.h"
#include "minigames/liedetector/victim.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::TriggerLog;

using engine::Json;
using LieMeter = MeterBehaviour::LieMeter;

constexpr const char* kTemplate = "templates/liedetector/lie_detector.json";

// The authored minigame with some of its fields replaced.
std::string Edited(const std::function<void(Json& root)>& edit) {
    // The file is read again for each variant, so one test's edits don't leak into another's.
    std::ifstream in(engine::Content::FilePath(kTemplate));
    Json doc = Json::parse(in);
    edit(doc["template"]);
    static int serial = 0;
    // The serial gives every variant a path of its own.
    const std::string path = "test/liedetector" + std::to_string(++serial) + ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

// Returns a pointer into the document, so writing through it edits the template. Callers
// dereference the result unchecked, so the component has to exist.
Json* Component(Json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// Looks at direct children only; deeper objects are reached by chaining calls, as with Room and
// then Victim0.
Json* Child(Json& o, const std::string& name) {
    for (auto& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Holds one running game with pointers to its parts. `Start` fills them, so a test calls it before
// using any other helper.
class LieDetectorTest : public ::testing::Test {
protected:
    // A game manager answers which rewarded item is selected and lets haptics play.
    void SetUp() override { scene.Start(); }
    void Start(const std::string& minigame = kTemplate) {
        game = engine::Instantiate<LieDetectorMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // Listeners are added before activation so that no event can be missed.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = time; });
        game->ActivateMiniGame(0, false);
        interrogation = game->Interrogation();
        ASSERT_NE(interrogation, nullptr);
        // The victim is chosen during activation, so it can't be read earlier. Triggers are
        // watched only from here on.
        victim = interrogation->Victim.get();
        ASSERT_NE(victim, nullptr);
        victimTriggers.Watch(victim->animator.get());
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // Runs whole frames until the time is reached. The small margin keeps rounding in the
        // summed frame times from adding an extra frame.
        while (time < end - 1e-9) {
            tw.StepFrame();
            // The clock moves after the frame, so an event raised within a frame carries the time
            // at which that frame began. The timing checks leave 0.05 s of room for this.
            time += tw.dt();
        }
    }
    engine::Button* Button(bool believe) {
        const auto& b = interrogation->Buttons();
        return believe ? b._believe.get() : b._dontBelieve.get();
    }
    float NeedleAngle() {
        float z = interrogation->MeterBehaviour->Pivot()->localEulerAngles().z;
        // Brings angles above 180 to the signed form the tests use: 275 becomes -85.
        return z > 180.f ? z - 360.f : z;
    }
    // Presses once the buttons have come up; returns when the press went through.
    double Answer(bool believe) {
        // Gives up after 600 frames, so buttons that never come up fail the test instead of
        // hanging it.
        for (int i = 0; i < 600 && !Button(believe)->interactable(); ++i) Step(tw.dt());
        EXPECT_TRUE(Button(believe)->interactable());
        Button(believe)->Press();
        return time;
    }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ta})};
    double time = 0;
    LieDetectorMinigameManager* game = nullptr;
    InterrogationBehaviour* interrogation = nullptr;
    Victim* victim = nullptr;
    TriggerLog victimTriggers;
    // -1 means the event hasn't happened; the tests check the sign before they compare times.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

TEST_F(LieDetectorTest, FiveBelievesLetTheVictimCheerAndOpenThePopup) {
    Start();
    double last = 0;
    for (int i = 0; i < 5; ++i) last = Answer(true);
    EXPECT_EQ(victim->Score(), 5);
    EXPECT_EQ(victimTriggers.Count("Relax"), 5);
    // The end comes 1 s after the fifth press, so 0.95 s is just short of it and the next step
    // passes it.
    Step(0.95);
    EXPECT_EQ(victimTriggers.Count("EndCheering"), 0) << "the end came before its second";
    Step(0.1);
    EXPECT_EQ(victimTriggers.Count("EndCheering"), 1);
    // This makes 2.35 s since the press, still short of the popup at 2.5 s.
    Step(1.3);
    EXPECT_LT(popupAt, 0);
    // The test scene's interface has no second-chance screen.
    engine::testing::ExpectError noScreen("no screen of kind SecondChanceRetryPopup");
    Step(0.2);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - last, 2.5, 0.05);
    Step(5);
    // Believing the victim only opens the popup, so the minigame stays unfinished even 5 s later.
    EXPECT_LT(finishedAt, 0);
    EXPECT_EQ(victimTriggers.Count("EndCrying"), 0);
}

TEST_F(LieDetectorTest, ThreeDisbelievesAgainstTwoWinInAnyOrder) {
    const std::vector<std::vector<bool>> orders = {{false, false, false, true, true},
                                                   {true, false, true, false, false},
                                                   {true, true, false, false, false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message()
                     << order[0] << order[1] << order[2] << order[3] << order[4]);
        // The loop reuses one fixture, so the previous game, its trigger counts and its times must
        // go before the next order is played.
        if (game) engine::DestroyImmediate(game->gameObject());
        victimTriggers.Clear();
        finishedAt = popupAt = -1;
        Start();
        // Read before the first answer, because the bar moves relative to its current place.
        const engine::Vector2 barStart = interrogation->Bar()._point->anchoredPosition();
        double last = 0;
        for (bool b : order) last = Answer(b);
        EXPECT_EQ(victim->Score(), -1);
        EXPECT_EQ(victimTriggers.Count("Shake"), 3);
        EXPECT_EQ(victimTriggers.Count("Relax"), 2);
        // Long enough for the finish at 2.5 s and for the bar's last 1 s move to settle.
        Step(2.6);
        EXPECT_EQ(victimTriggers.Count("EndCrying"), 1);
        ASSERT_GE(finishedAt, 0);
        EXPECT_TRUE(finishedOk);
        EXPECT_NEAR(finishedAt - last, 1.0 + 1.5, 0.05);
        EXPECT_LT(popupAt, 0);
        // One step to the left for each disbelief, one to the right for each belief.
        const float unit = interrogation->Bar()._unit;
        // Two steps right and three left leave the point one unit left of its start, whatever the
        // order.
        EXPECT_NEAR(interrogation->Bar()._point->anchoredPosition().x, barStart.x - unit, 1e-3f);
    }
}

TEST_F(LieDetectorTest, ButtonsAreInertFromAPressUntilASecondIntoTheNextQuestion) {
    Start();
    // The first question has the same 1 s wait as the others: the buttons are inert at 0.95 s and
    // live at 1.05 s.
    Step(0.95);
    EXPECT_FALSE(Button(true)->interactable());
    Button(true)->Press();
    EXPECT_EQ(victim->Score(), 0) << "a press in the first second counted";
    Step(0.1);
    ASSERT_TRUE(Button(true)->interactable());
    ASSERT_TRUE(Button(false)->interactable());

    Button(false)->Press();
    EXPECT_EQ(victim->Score(), -1);
    EXPECT_FALSE(Button(true)->interactable());
    Button(true)->Press();
    EXPECT_EQ(victim->Score(), -1) << "a second press went through";
    // The next question comes 1.5 s after the press and its buttons 1 s after that.
    Step(2.45);
    EXPECT_FALSE(Button(false)->interactable());
    // The second answer is already showing, since it came 1.5 s after the press, while its buttons
    // are still waiting.
    EXPECT_EQ(victim->Index(), 2);
    Step(0.1);
    EXPECT_TRUE(Button(false)->interactable());
}

TEST_F(LieDetectorTest, TheNeedleSwingsToTheReadingAndTremblesAboutIt) {
    struct Case {
        int reading;
        float angle;
    };
    // 9 and -1 lie outside the table and share the resting angle of 1.
    const std::vector<Case> cases = {{0, -85}, {1, -60}, {2, -38}, {3, 1}, {4, 30},
                                     {5, 65},  {6, 83},  {9, 1},   {-1, 1}};
    for (Case c : cases) {
        SCOPED_TRACE(c.reading);
        EXPECT_EQ(MeterBehaviour::AngleOf(static_cast<LieMeter>(c.reading)), c.angle);
    }
    // A reading the table doesn't know, as content may write it.
    Start(Edited([](Json& root) {
        (*Component(*Child(root, "Interrogation"), "InterrogationBehaviour"))["LieMeters"] =
            Json::array({9, "Red", "Red", "Red", "Red"});
    }));
    // The odd reading comes first in the list, so the needle swings to it right after activation.
    Step(0.2);
    EXPECT_NEAR(NeedleAngle(), 1.f, 0.5f);
    // Starting from opposite extremes lets the first sample set both bounds.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Step(tw.dt());
        lo = std::min(lo, NeedleAngle());
        hi = std::max(hi, NeedleAngle());
    }
    EXPECT_GE(lo, 1.f - 3.5f);
    EXPECT_LE(hi, 1.f + 3.5f);
    // The bounds above would also pass for a still needle; the spread proves that it moves.
    EXPECT_GT(hi - lo, 0.5f) << "the needle stands still";
}

TEST_F(LieDetectorTest, TooFewReadingsRestTheNeedleAndTheGameGoesOn) {
    Start(Edited([](Json& root) {
        (*Component(*Child(root, "Interrogation"), "InterrogationBehaviour"))["LieMeters"] =
            Json::array({"Truthful", "ExtremeLiar"});
    }));
    Answer(true);
    // The next question comes 1.5 s after the press, which leaves the needle 0.3 s to swing.
    Step(1.8);
    EXPECT_NEAR(NeedleAngle(), -85.f, 4.f);
    // Stays in scope to the end of the test, because the fourth and fifth questions have no
    // reading either and log the same error.
    engine::testing::ExpectError expected("no reading for question");
    Answer(true);
    Step(1.8);
    EXPECT_NEAR(NeedleAngle(), 1.f, 4.f);
    EXPECT_TRUE(tw.log().Contains("no reading for question 3 (2 readings)"));
    Answer(false);
    Answer(false);
    const double last = Answer(false);
    Step(2.6);
    ASSERT_GE(finishedAt, 0);
    EXPECT_NEAR(finishedAt - last, 2.5, 0.05);
}

TEST_F(LieDetectorTest, AVictimWithMoreThanFiveAnswersIsDoneAfterTheFifthPress) {
    Start(Edited([](Json& root) {
        auto* victim0 = Child(*Child(root, "Room"), "Victim0");
        auto& answers = (*Component(*victim0, "Victim"))["_answers"];
        // With answers to spare, only the count of five presses can end the interrogation.
        answers.push_back("A sixth answer.");
        answers.push_back("A seventh answer.");
    }));
    double last = 0;
    for (int i = 0; i < 5; ++i) last = Answer(false);
    Step(1.05);
    EXPECT_EQ(victimTriggers.Count("EndCrying"), 1);
    // The index counts the answers shown, so 5 means that the sixth was never reached.
    EXPECT_EQ(victim->Index(), 5) << "a sixth answer was shown";
    Step(1.5);
    ASSERT_GE(finishedAt, 0);
    EXPECT_NEAR(finishedAt - last, 2.5, 0.05);
}

TEST_F(LieDetectorTest, AVictimWithFewerAnswersEndsAtTheFirstQuestionWithoutOne) {
    Start(Edited([](Json& root) {
        auto* victim0 = Child(*Child(root, "Room"), "Victim0");
        (*Component(*victim0, "Victim"))["_answers"] = Json::array({"Only one.", "And two."});
    }));
    Answer(false);
    Answer(false);
    EXPECT_EQ(victimTriggers.Count("EndCrying"), 0);
    Step(1.55);  // the third question finds no answer
    EXPECT_EQ(victimTriggers.Count("EndCrying"), 1);
    EXPECT_TRUE(victim->GameFinished());
    // The end came with the third question, 1.5 s after the second press, without the 1 s wait
    // that follows a fifth one. The finish is due 1.5 s after that, at 3 s, and this step reaches
    // 3.05 s.
    Step(1.5);
    EXPECT_GE(finishedAt, 0);
}

TEST_F(LieDetectorTest, EachAnswerShowsInTheMirroredBubble) {
    Start();
    auto* bubble = game->transform()->Find("Canvas/Bubble")->gameObject();
    ASSERT_NE(bubble, nullptr);
    // Gives the bubble time to grow to its full, mirrored scale.
    Step(0.3);
    EXPECT_EQ(bubble->transform()->localScale(), engine::Vector3(-1.f, -1.f, 1.f));
    engine::Text* text =
        bubble->transform()->Find("Answer")->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), victim->Answers()[0]);
    // The text undoes the bubble's mirror, so it reads right.
    EXPECT_EQ(text->transform()->localScale(), engine::Vector3(-1.f, -1.f, 1.f));
    Answer(true);
    Step(0.3);
    // A press shrinks the bubble away before the next answer is put into it.
    EXPECT_EQ(bubble->transform()->localScale(), engine::Vector3(0.f, 0.f, 0.f));
    // 1.6 s after the press, just past the 1.5 s at which the next question comes.
    Step(1.3);
    EXPECT_EQ(text->text(), victim->Answers()[1]);
}

TEST_F(LieDetectorTest, DeactivationStopsTheNeedlesHaptics) {
    Start();
    Step(0.5);
    // Drops the calls recorded during play, so that the count covers the deactivation alone.
    engine::Haptics::recorder().Clear();
    game->DeActivateMiniGame();
    EXPECT_GE(engine::Haptics::recorder().Count(engine::HapticCall::Op::StopAll), 1);
}

// Adds a selected rewarded item to the fixture. The manager reads the selection during activation,
// so `SelectItem` has to come before `Start`.
class LieDetectorItemTest : public LieDetectorTest {
protected:
    void SelectItem(int item) {
        scene.rewardedObjects->SetItemData(MiniGameTypes::LieDetector, item,
                                           Managers::ItemStatus::Selected);
        ASSERT_EQ(scene.rewardedObjects->GetSelectedItem(MiniGameTypes::LieDetector), item);
    }
};

TEST_F(LieDetectorItemTest, TheSelectedItemPicksTheVictim) {
    SelectItem(1);
    Start();
    EXPECT_EQ(victim, game->Victims()[1].get());
    EXPECT_TRUE(victim->gameObject()->activeSelf());
    // The manager switches on only the victim it picks, so the other must stay inactive.
    EXPECT_FALSE(game->Victims()[0]->gameObject()->activeSelf());
}

TEST_F(LieDetectorItemTest, WithoutASecondVictimTheFirstIsQuestioned) {
    SelectItem(1);
    const std::string path = Edited([](Json& root) {
        (*Component(root, "LieDetectorMinigameManager"))["_victims"] =
            Json::array({"./Room/Victim0"});
    });
    // Item 1 asks for index 1 in a list of one, so the manager logs this error and falls back to
    // victim 0.
    engine::testing::ExpectError expected("no victim 1 (1 victims)");
    Start(path);
    EXPECT_EQ(victim, game->Victims()[0].get());
    EXPECT_TRUE(victim->gameObject()->activeSelf());
    double last = 0;
    for (int i = 0; i < 5; ++i) last = Answer(false);
    Step(2.6);
    // An unfinished game would leave -1 here and fail, so this also shows that the fallback victim
    // can be played to the end.
    EXPECT_GE(finishedAt, last);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
