#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "minigames/idfather/father_candidate_behaviour.h"
#include "minigames/idfather/id_father_minigame_manager.h"
#include "minigames/idfather/stamp_controller.h"
#include "minigames/idfather/stamp_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Json;

Json ReadContent(const std::string& path) {
    std::ifstream in(engine::Content::FilePath(path));
    return Json::parse(in);
}

// The authored minigame, optionally playing other level templates.
std::string MiniGameTemplate(const std::vector<std::string>& levels = {}) {
    if (levels.empty()) return "templates/idfather/id_father.json";
    Json doc = ReadContent("templates/idfather/id_father.json");
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "IDFatherMinigameManager") c["fields"]["_levels"] = levels;
    engine::Content::AddTemplate("test/idfather.json", doc);
    return "test/idfather.json";
}

// A level of the given men (true: the real father), one true line each.
std::string LevelOf(const std::vector<bool>& men) {
    Json candidates = Json::array(), stages = Json::array(), children = Json::array();
    for (size_t i = 0; i < men.size(); ++i) {
        const std::string man = "Man" + std::to_string(i);
        const std::string board = "/Level/" + man + "/Board";
        candidates.push_back("./" + man);
        stages.push_back({{"_wrongItems", Json::array({board + "/Wrong"})},
                          {"_trueItems", Json::array({board + "/True"})}});
        Json line = {{"components", {{{"type", "TextMesh"}, {"fields", {{"text", "x"}}}}}}};
        Json wrong = line, right = line, yes = {{"name", "Yes"}, {"active", false}},
             no = {{"name", "No"}, {"active", false}};
        wrong["name"] = "Wrong";
        right["name"] = "True";
        children.push_back(
            {{"name", man},
             {"transform", {{"position", {0, 0, 6 + 2 * static_cast<int>(i)}}}},
             {"components",
              {{{"type", "FatherCandidateBehaviour"},
                {"fields",
                 {{"IsRealFather", static_cast<bool>(men[i])},
                  {"_animator", "."},
                  {"_body", "./Body"},
                  {"Clipboard",
                   {{"Board", board}, {"Yes", board + "/Yes"}, {"No", board + "/No"}}}}}},
               {{"type", "Animator"},
                {"fields", {{"controllerPath", "animators/idfather/man.json"}}}}}},
             // The man's clips move his head.
             {"children",
              {{{"name", "Body"}, {"children", {{{"name", "Head"}}}}},
               {{"name", "Board"}, {"active", i == 0}, {"children", {wrong, right, yes, no}}}}}});
    }
    Json doc = {{"template",
                 {{"name", "Level"},
                  {"components",
                   {{{"type", "IDFatherLevelManager"},
                     {"fields", {{"FatherCandidates", candidates}, {"WrongItemHandler", "."}}}},
                    {{"type", "WrongItemHandler"}, {"fields", {{"_stages", stages}}}}}},
                  {"children", children}}}};
    std::string path = "test/level" + std::to_string(men.size());
    for (bool m : men) path += m ? "r" : "f";
    path += ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

struct Triggers {
    std::vector<std::string> names;
    void Watch(engine::Animator* animator) {
        ASSERT_NE(animator, nullptr);
        animator->callMade.Add([this](const engine::AnimatorCall& call) {
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) {
                EXPECT_TRUE(call.known) << call.name;
                names.push_back(call.name);
            }
        });
    }
    bool Has(const std::string& n) const {
        return std::find(names.begin(), names.end(), n) != names.end();
    }
};

class IDFatherTest : public ::testing::Test {
protected:
    void Start(const std::string& minigame, int levelIndex = 0) {
        game = engine::Instantiate<IDFatherMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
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
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::Button* Button(bool real) {
        return Find(real ? "Canvas/RealButton" : "Canvas/FakeButton")->GetComponent<engine::Button>();
    }
    FatherCandidateBehaviour* Man(int i) {
        return game->CurrentLevel()->FatherCandidates[static_cast<size_t>(i)].get();
    }

    engine::testing::TestWorld tw;
    double time = 0;
    IDFatherMinigameManager* game = nullptr;
    StampManager* stamps = nullptr;
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

TEST_F(IDFatherTest, RealFatherStampedRealWinsAfterHisExitAndTheFinishDelay) {
    Start(MiniGameTemplate());  // level Ba: one man, the real father
    Triggers man, feedback;
    man.Watch(Man(0)->GetComponent<engine::Animator>());
    feedback.Watch(Find("Feedback")->GetComponent<engine::Animator>());
    Step(1.6);
    ASSERT_TRUE(Button(true)->interactable());
    auto lines = game->CurrentLevel()->WrongItemHandler->Stages()[0]._trueItems;
    ASSERT_FALSE(lines.empty());

    Button(true)->Press();
    const double pressed = time;
    EXPECT_TRUE(feedback.Has("Right"));
    Step(0.36);
    EXPECT_TRUE(man.Has("TrueFatherTrueChoice"));
    EXPECT_NE(lines[0]->color(), ItemStage::kGreen);
    Step(0.1);
    EXPECT_EQ(lines[0]->color(), ItemStage::kGreen);
    Step(2.9);
    EXPECT_LT(finishedAt, 0) << "finished before the man left and the delay ran out";
    Step(0.6);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - pressed, 2.5 + 1.0, 0.05);
    EXPECT_LT(popupAt, 0);
}

TEST_F(IDFatherTest, WrongStampOpensThePopupLaterAndNoFurtherManWalksUp) {
    Start(MiniGameTemplate(), 1);  // level Bb: a fake, then the real father
    Triggers man, feedback;
    man.Watch(Man(0)->GetComponent<engine::Animator>());
    feedback.Watch(Find("Feedback")->GetComponent<engine::Animator>());
    const engine::Vector3 secondStart = Man(1)->transform()->position();
    Step(1.6);

    Button(true)->Press();  // he is a fake
    const double pressed = time;
    EXPECT_TRUE(feedback.Has("Wrong"));
    EXPECT_TRUE(stamps->IsGameFinished());
    EXPECT_TRUE(Man(1)->Clipboard.Board->activeSelf()) << "the next clipboard comes in anyway";
    Step(0.5);
    EXPECT_TRUE(man.Has("WrongFatherTrueChoice"));
    for (auto& line : game->CurrentLevel()->WrongItemHandler->Stages()[0]._wrongItems) {
        EXPECT_EQ(line->color(), ItemStage::kRed);
        EXPECT_EQ(line->fontStyle, engine::FontStyles::Strikethrough);
    }
    Step(1.4);
    EXPECT_LT(popupAt, 0);
    Step(0.2);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - pressed, 2.0, 0.05);
    Step(8);
    EXPECT_EQ(Man(1)->transform()->position(), secondStart);
    EXPECT_FALSE(Button(true)->interactable());
    EXPECT_LT(finishedAt, 0);
}

TEST_F(IDFatherTest, ButtonsWorkOnlyWhileAManStandsAtTheDesk) {
    Start(MiniGameTemplate({LevelOf({false, true})}));
    Step(1.4);
    EXPECT_FALSE(Button(true)->interactable());
    Button(false)->Press();
    EXPECT_EQ(stamps->Index(), 0) << "a press while he walks in counts";
    Step(0.2);
    ASSERT_TRUE(Button(true)->interactable());
    ASSERT_TRUE(Button(false)->interactable());

    Button(false)->Press();
    EXPECT_EQ(stamps->Index(), 1);
    EXPECT_FALSE(Button(true)->interactable());
    EXPECT_FALSE(Button(false)->interactable());
    Button(true)->Press();
    EXPECT_EQ(stamps->Index(), 1) << "a second press went through";

    // The next man starts 2.5 s after the stamp and stands at the desk 1.5 s later.
    Step(3.9);
    EXPECT_FALSE(Button(true)->interactable());
    Step(0.2);
    EXPECT_TRUE(Button(true)->interactable());
}

TEST_F(IDFatherTest, LevelWithoutCandidatesIsWonAtOnce) {
    Start(MiniGameTemplate({LevelOf({})}));
    Step(0.95);
    EXPECT_LT(finishedAt, 0);
    Step(0.1);
    EXPECT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
}

TEST_F(IDFatherTest, InkFollowsTheStampNotTheTruth) {
    struct Case {
        bool isReal;
        bool decision;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "real " << c.isReal << " stamped " << c.decision);
        if (game) engine::DestroyImmediate(game->gameObject());
        Start(MiniGameTemplate({LevelOf({c.isReal})}));
        Triggers stamp;
        auto* stampObject = Find("Stamp");
        stamp.Watch(stampObject->GetComponent<engine::Animator>());
        Step(1.6);
        Button(c.decision)->Press();
        auto* mesh = Find("Stamp/Head")->GetComponent<engine::MeshRenderer>();
        ASSERT_GE(mesh->materials().size(), 2u);
        const std::string want = c.decision ? "InkGreen" : "InkRed";
        EXPECT_EQ(mesh->materials()[StampController::kInkSlot].name, want);
        auto* splash = Find("Stamp/Splash")->GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(splash->main.startColor.color(), mesh->materials()[1].color);
        EXPECT_TRUE(stamp.Has("Stamp"));
    }
}

TEST_F(IDFatherTest, LevelIndexOutsideTheListIsLoggedAndWrapped) {
    struct Case {
        int index;
        size_t men;
    };
    // The authored list holds Ba (1 man), Bb (2) and Bc (3).
    for (Case c : {Case{3, 1}, Case{5, 3}, Case{-1, 3}}) {
        SCOPED_TRACE(c.index);
        if (game) engine::DestroyImmediate(game->gameObject());
        tw.log().Clear();
        engine::testing::ExpectError expected("outside the 3 level templates");
        Start(MiniGameTemplate(), c.index);
        EXPECT_EQ(game->CurrentLevel()->FatherCandidates.size(), c.men);
        EXPECT_TRUE(tw.log().Contains("outside the 3 level templates"));
    }
}

TEST_F(IDFatherTest, AuthoredLevelsHaveAStageAndAClipboardPerMan) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        if (game) engine::DestroyImmediate(game->gameObject());
        tw.log().Clear();
        Start(MiniGameTemplate(), index);
        auto* level = game->CurrentLevel();
        EXPECT_EQ(level->WrongItemHandler->Stages().size(), level->FatherCandidates.size());
        for (size_t i = 0; i < level->FatherCandidates.size(); ++i) {
            auto* man = level->FatherCandidates[i].get();
            ASSERT_NE(man, nullptr);
            EXPECT_NE(man->Clipboard.Board.get(), nullptr);
            EXPECT_EQ(man->Clipboard.Board->activeSelf(), i == 0);
        }
        for (const auto& line : tw.log().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
