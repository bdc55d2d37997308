/*
 * Tests the desk on generated levels as well as on the authored template. LevelOf and
 * MiniGameTemplate build and register JSON templates, the fixture starts a game from one and steps
 * the world frame by frame, and presses go straight to the button objects. Most checks depend on
 * timing: a pair reaches the desk 1.5 s after it is called, and the next call comes 2.5 s after a
 * pick. The fixture's own clock is compared with those moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "minigames/common/stamp_controller.h"
#include "minigames/idmother/id_mother_minigame_manager.h"
#include "minigames/idmother/id_mother_stamp_manager.h"
#include "minigames/idmother/mother_candidate_behaviour.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::TriggerLog;

using engine::Json;

// Serves both as the base that MiniGameTemplate alters and, unchanged, as the game played by the
// tests of the authored levels.
constexpr const char* kTemplate = "templates/idmother/id_mother.json";

// The authored minigame playing other level templates.
std::string MiniGameTemplate(const std::vector<std::string>& levels) {
    // Only _levels is replaced in the parsed document, so the desk, the buttons, the anchors and
    // the stamp under test remain the authored ones.
    std::ifstream in(engine::Content::FilePath(kTemplate));
    Json doc = Json::parse(in);
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "IDMotherMinigameManager") c["fields"]["_levels"] = levels;
    // The counter gives each call its own path, so a case never picks up the template registered
    // by an earlier one.
    static int serial = 0;
    const std::string path = "test/idmother" + std::to_string(++serial) + ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

// A level of pairs: for each, which of the two (left, right) is a real mother.
std::string LevelOf(const std::vector<std::pair<bool, bool>>& pairs) {
    // Every pair adds one record, which the level manager reads, and three children: the two women
    // and their clipboard board. The record points at the children by path, so the names built
    // below must match in both places.
    Json records = Json::array(), children = Json::array();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string board = "/Level/Board" + std::to_string(i);
        Json record = {
            {"Clipboard", {{"Board", board}, {"Yes", board + "/Yes"}, {"No", board + "/No"}}}};
        for (int side = 0; side < 2; ++side) {
            const std::string name = "Pair" + std::to_string(i) + (side == 0 ? "Left" : "Right");
            record[side == 0 ? "Left" : "Right"] = "./" + name;
            // The women of a pair stand at x -0.5 and 0.5, and each later pair waits 2 units
            // further back: pair 0 at z 6, pair 1 at z 8.
            children.push_back(
                {{"name", name},
                 {"transform",
                  {{"position", {side == 0 ? -0.5 : 0.5, 0, 6 + 2 * static_cast<int>(i)}}}},
                 {"components",
                  {{{"type", "MotherCandidateBehaviour"},
                    {"fields",
                     {{"IsRealMother", side == 0 ? pairs[i].first : pairs[i].second},
                      {"_animator", "."},
                      {"_body", "./Body"},
                      {"_direction", side == 0 ? "Left" : "Right"}}}},
                   {{"type", "Animator"},
                    {"fields", {{"controllerPath", "animators/idmother/woman.json"}}}}}},
                 // The clips move her head and arms.
                 {"children", Json::parse(R"([{"name": "Body", "children": [
                      {"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"}]}])")}});
        }
        records.push_back(record);
        // Only the first board starts active. The later ones must be brought in by the desk, which
        // the tests can then observe. Both marks start hidden, so an active "Yes" can only come
        // from a stamp.
        children.push_back(
            {{"name", "Board" + std::to_string(i)},
             {"active", i == 0},
             {"children",
              {{{"name", "Yes"}, {"active", false}}, {{"name", "No"}, {"active", false}}}}});
    }
    Json doc = {
        {"template",
         {{"name", "Level"},
          {"components",
           {{{"type", "IDMotherLevelManager"}, {"fields", {{"MotherCandidates", records}}}}}},
          {"children", children}}}};
    static int serial = 0;
    const std::string path = "test/idmother_level" + std::to_string(++serial) + ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

// Holds one game at a time together with the moments at which it finished or asked for the popup,
// measured on the fixture's own clock.
class IDMotherTest : public ::testing::Test {
protected:
    // A game manager lets haptics play.
    void SetUp() override { scene.Start(); }

    void Start(const std::string& minigame, int levelIndex = 0) {
        game = engine::Instantiate<IDMotherMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // The handlers must be attached before activation, since a level without pairs already
        // calls Finish while it is being activated.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = time; });
        game->ActivateMiniGame(levelIndex, false);
        ASSERT_NE(game->CurrentLevel(), nullptr);
        stamps = game->Stamps();
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // The small tolerance keeps the rounding error of many added frame times from costing one
        // frame too many.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::Button* Button(bool left) {
        // The shared button pair is named for a real/fake verdict; at this desk RealButton stands
        // for the left woman and FakeButton for the right one.
        return (left ? stamps->Buttons().RealButton : stamps->Buttons().FakeButton).get();
    }
    // Reads the level's own list, not the desk's copy, so it also works for pairs the desk has
    // already passed.
    const DoubleMothers& Pair(int i) {
        return game->CurrentLevel()->MotherCandidates[static_cast<size_t>(i)];
    }

    // The world comes first because members are destroyed in reverse order, which lets it outlast
    // the scene.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Pa})};
    double time = 0;
    IDMotherMinigameManager* game = nullptr;
    IDMotherStampManager* stamps = nullptr;
    // -1 means that the event has not happened, which the tests check as "less than 0".
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

// Covers all four combinations of picked side and real side, because the pick is right when the
// two agree and not whenever the left button is pressed.
TEST_F(IDMotherTest, ThePickIsJudgedByWhereTheRealMotherStands) {
    struct Case {
        bool decision;  // true: the left woman
        bool realOnLeft;
        bool right;
    };
    const std::vector<Case> cases = {
        {true, true, true}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pick left " << c.decision << ", real on the left " << c.realOnLeft);
        // Start overwrites the game pointer, so the game of the previous case has to be removed
        // first.
        if (game) engine::DestroyImmediate(game->gameObject());
        finishedAt = popupAt = -1;
        Start(MiniGameTemplate({LevelOf({{c.realOnLeft, !c.realOnLeft}})}));
        std::deque<TriggerLog> women(2);
        MotherCandidateBehaviour* left = Pair(0).Left.get();
        MotherCandidateBehaviour* right = Pair(0).Right.get();
        women[0].Watch(left->GetComponent<engine::Animator>());
        women[1].Watch(right->GetComponent<engine::Animator>());
        TriggerLog feedback;
        feedback.Watch(Find("Feedback")->GetComponent<engine::Animator>());
        // The pair arrives after 1.5 s, so the buttons are ready by now.
        Step(1.6);
        ASSERT_TRUE(Button(c.decision)->interactable());
        // The test scene's interface has no second-chance screen.
        std::optional<engine::testing::ExpectError> noScreen;
        // Has to be in place before the press and stay alive through the steps after it, because
        // the popup, and with it the error, comes only 2 s later.
        if (!c.right) noScreen.emplace("no screen of kind SecondChanceRetryPopup");
        Button(c.decision)->Press();
        const double pressed = time;
        // Long enough for both outcomes: the win finishes 3.5 s after the press and the popup
        // opens after 2 s.
        Step(4.0);
        // The logs are ordered left, right; this reorders them by role, since the triggers depend
        // on who is the real mother.
        auto& real = c.realOnLeft ? women[0] : women[1];
        auto& other = c.realOnLeft ? women[1] : women[0];
        EXPECT_TRUE(real.Has(c.right ? "TrueMotherTrueChoice" : "TrueMotherWrongChoice"));
        EXPECT_TRUE(other.Has(c.right ? "WrongMotherTrueChoice" : "WrongMotherWrongChoice"));
        EXPECT_TRUE(feedback.Has(c.right ? "Right" : "Wrong"));
        // Each walks off to her own side, turned away from the desk.
        EXPECT_NEAR(left->transform()->position().x, -20.f, 1e-3f);
        EXPECT_NEAR(right->transform()->position().x, 20.f, 1e-3f);
        const engine::Vector3 leftTurn = left->transform()->Find("Body")->localEulerAngles();
        const engine::Vector3 rightTurn = right->transform()->Find("Body")->localEulerAngles();
        // The turns mirror each other: 300 degrees is the same as -60.
        EXPECT_NEAR(leftTurn.y, 60.f, 0.5f);
        EXPECT_NEAR(rightTurn.y, 300.f, 0.5f);
        EXPECT_FALSE(left->gameObject()->activeSelf());
        if (c.right) {
            EXPECT_TRUE(finishedOk);
            // 2.5 s until the real mother's exit callback finds no further pair, then
            // kWinFinishDelay of 1 s.
            EXPECT_NEAR(finishedAt - pressed, 2.5 + 1.0, 0.05);
        } else {
            EXPECT_TRUE(stamps->IsGameFinished());
            EXPECT_NEAR(popupAt - pressed, 2.0, 0.05);
            // A loss stops at the popup and does not raise Finished by itself.
            EXPECT_LT(finishedAt, 0);
        }
    }
}

// Both picks are made on a pair whose real mother is on the left, so the second one is wrong and
// still has to leave a green "Yes".
TEST_F(IDMotherTest, TheStampIsGreenAndTheMarkSaysYesWhateverThePick) {
    for (bool decision : {true, false}) {
        SCOPED_TRACE(decision);
        if (game) engine::DestroyImmediate(game->gameObject());
        Start(MiniGameTemplate({LevelOf({{true, false}, {false, true}})}));
        Step(1.6);
        std::optional<engine::testing::ExpectError> noScreen;
        if (!decision) noScreen.emplace("no screen of kind SecondChanceRetryPopup");
        Button(decision)->Press();
        // Checked without stepping a frame, so the ink has to be set during the press itself.
        auto* mesh = Find("Stamp/Head")->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(mesh->materials()[StampController::kInkSlot].name, "InkGreen");
        Step(0.4);
        EXPECT_TRUE(Pair(0).Clipboard.Yes->activeSelf());
        EXPECT_FALSE(Pair(0).Clipboard.No->activeSelf());
        EXPECT_TRUE(Pair(1).Clipboard.Board->activeSelf()) << "the next pair's clipboard comes in";
        // Brings the time since the press to 2.5 s, past the popup delay of 2 s, so the expected
        // error occurs while noScreen is still alive.
        Step(2.1);
    }
}

// Each check sits 0.1 s to either side of the expected moment: 1.4 s and 1.6 s around the arrival
// at 1.5 s.
TEST_F(IDMotherTest, ButtonsShowOnlyOnceThePairStandsAtTheDeskAndAPressHidesThem) {
    Start(MiniGameTemplate({LevelOf({{true, false}, {false, true}})}));
    Step(1.4);
    EXPECT_FALSE(Button(true)->interactable());
    // The walk must not touch x at all, hence the exact comparison.
    EXPECT_EQ(Pair(0).Left->transform()->position().x, -0.5f) << "she left her line";
    Step(0.2);
    EXPECT_NEAR(Pair(0).Left->transform()->position().z,
                Find("Anchors/Standing")->transform()->position().z, 1e-3f);
    ASSERT_TRUE(Button(true)->interactable());
    Button(true)->Press();
    EXPECT_EQ(stamps->Index(), 1);
    EXPECT_FALSE(Button(false)->interactable());
    // Pressing the hidden button must have no effect. Otherwise it would judge the next pair,
    // which _index already points to, before that pair has come up.
    Button(false)->Press();
    EXPECT_EQ(stamps->Index(), 1) << "a second press went through";
    // The next pair starts 2.5 s after the pick and stands at the desk 1.5 s later.
    Step(3.9);
    // 3.9 s falls just short of 2.5 + 1.5 = 4.0 s, and the next step passes it.
    EXPECT_FALSE(Button(true)->interactable());
    Step(0.2);
    EXPECT_TRUE(Button(true)->interactable());
}

// A badly authored pair must not block the game: it is logged, one of the women is taken as the
// real mother, and play goes on.
TEST_F(IDMotherTest, APairWithoutExactlyOneMotherIsLoggedAtEachJudging) {
    Start(MiniGameTemplate({LevelOf({{true, true}, {false, false}})}));
    Step(1.6);
    {
        engine::testing::ExpectError expected("Wrong mothers");
        Button(true)->Press();  // both are mothers: the left one counts
    }
    EXPECT_FALSE(stamps->IsGameFinished());
    // Past the 4.0 s that the second pair needs to reach the desk.
    Step(4.1);
    engine::testing::ExpectError expected("Wrong mothers");
    Button(false)->Press();  // neither: the right one counts as the real one
    EXPECT_FALSE(stamps->IsGameFinished());
    // Past the 3.5 s from the last right pick to the finish.
    Step(4);
    EXPECT_TRUE(finishedOk);
}

// With no pairs the desk reports the win during activation, so kWinFinishDelay is the only wait.
// The checks fall at 0.95 s and 1.05 s.
TEST_F(IDMotherTest, ALevelWithoutPairsIsWonASecondAfterActivation) {
    Start(MiniGameTemplate({LevelOf({})}));
    Step(0.95);
    EXPECT_LT(finishedAt, 0);
    Step(0.1);
    EXPECT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
}

TEST_F(IDMotherTest, ALevelIndexOutsideTheListIsLoggedAndWrapped) {
    struct Case {
        int index;
        size_t pairs;
    };
    // The authored list holds Pa (1 pair), Pb (2) and Pc (3).
    for (Case c : {Case{3, 1}, Case{5, 3}, Case{-1, 3}}) {
        SCOPED_TRACE(c.index);
        if (game) engine::DestroyImmediate(game->gameObject());
        engine::testing::ExpectError expected("outside the 3 level templates");
        Start(kTemplate, c.index);
        EXPECT_EQ(game->CurrentLevel()->MotherCandidates.size(), c.pairs);
    }
}

// Guards the authored data rather than the code: a pair with two mothers or none would only be
// logged in play, and a woman whose direction does not match her side would turn the judging
// around.
TEST_F(IDMotherTest, AuthoredLevelsHaveOneMotherPerPairAndAClipboardEach) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        if (game) engine::DestroyImmediate(game->gameObject());
        Start(kTemplate, index);
        const auto& pairs = game->CurrentLevel()->MotherCandidates;
        EXPECT_EQ(pairs.size(), static_cast<size_t>(index + 1));
        for (size_t i = 0; i < pairs.size(); ++i) {
            ASSERT_NE(pairs[i].Left.get(), nullptr);
            ASSERT_NE(pairs[i].Right.get(), nullptr);
            // Unequal flags mean exactly one mother in the pair.
            EXPECT_NE(pairs[i].Left->IsRealMother, pairs[i].Right->IsRealMother);
            EXPECT_EQ(pairs[i].Left->direction(), MotherCandidateBehaviour::Direction::Left);
            EXPECT_EQ(pairs[i].Right->direction(), MotherCandidateBehaviour::Direction::Right);
            ASSERT_NE(pairs[i].Clipboard.Board.get(), nullptr);
            // Only the first pair's board may be visible at the start, as the desk brings in the
            // others after each pick.
            EXPECT_EQ(pairs[i].Clipboard.Board->activeSelf(), i == 0);
        }
    }
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
