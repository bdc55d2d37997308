/*
 * Plays the minigame in a headless test world and checks verdict timing, button gating, level
 * selection, authored content and rendered pixels. A test picks the authored minigame or a
 * generated one, starts it through the fixture, steps simulated time and presses the buttons
 * directly. The fixture keeps its own clock, which the finish and popup callbacks copy, so delays
 * can be measured from a press. The on-screen tests add a renderer on top of the same fixture and
 * sample the frame around projected objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "minigames/common/stamp_controller.h"
#include "minigames/idfather/father_candidate_behaviour.h"
#include "minigames/idfather/id_father_minigame_manager.h"
#include "minigames/idfather/stamp_manager.h"
#include "minigames/testing/desk_reader.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ReadContent;

using engine::testing::TriggerLog;

using engine::Json;

// The authored minigame, optionally playing other level templates.
std::string MiniGameTemplate(const std::vector<std::string>& levels = {}) {
    // With no levels given, the authored file is used untouched. Otherwise a copy with its _levels
    // list replaced is registered under one fixed path, so two variants made this way cannot be
    // told apart by path and each test starts its variant right after making it.
    if (levels.empty()) return "templates/idfather/id_father.json";
    Json doc = ReadContent("templates/idfather/id_father.json");
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "IDFatherMinigameManager") c["fields"]["_levels"] = levels;
    engine::Content::AddTemplate("test/idfather.json", doc);
    return "test/idfather.json";
}

// A level of the given men (true: the real father), one true line each.
std::string LevelOf(const std::vector<bool>& men) {
    // The three arrays are filled in step: stage i must describe the man at candidate i, since the
    // level pairs them by index.
    Json candidates = Json::array(), stages = Json::array(), children = Json::array();
    for (size_t i = 0; i < men.size(); ++i) {
        const std::string man = "Man" + std::to_string(i);
        const std::string board = "/Level/" + man + "/Board";
        candidates.push_back("./" + man);
        stages.push_back({{"_wrongItems", Json::array({board + "/Wrong"})},
                          {"_trueItems", Json::array({board + "/True"})}});
        // Both lines carry the same text, because only their place in _wrongItems or _trueItems
        // gives them meaning here.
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
    // The level manager and its WrongItemHandler sit on the same root object, which is why the
    // reference to the handler is just ".".
    Json doc = {{"template",
                 {{"name", "Level"},
                  {"components",
                   {{{"type", "IDFatherLevelManager"},
                     {"fields", {{"FatherCandidates", candidates}, {"WrongItemHandler", "."}}}},
                    {{"type", "WrongItemHandler"}, {"fields", {{"_stages", stages}}}}}},
                  {"children", children}}}};
    // The path spells out the men so that different line-ups never share a template: {false, true}
    // becomes test/level2fr.json and an empty list test/level0.json.
    std::string path = "test/level" + std::to_string(men.size());
    for (bool m : men) path += m ? "r" : "f";
    path += ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

// Owns the test world and a clock that moves only through stepping. Tests that loop over cases
// destroy the previous game themselves before calling Start again.
class IDFatherTest : public ::testing::Test {
protected:
    // Listeners are attached before activation, so a finish set off by the activation itself, as
    // in a level without men, is still recorded. A failed ASSERT in here leaves only this
    // function, not the calling test.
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
    // Runs whole frames until the requested time is reached, so it can overshoot by up to a frame.
    // The 1e-9 slack keeps rounding in the summed frame times from adding one frame too many. The
    // clock moves after each frame, so a callback fired inside a frame records the time at which
    // that frame began.
    void Step(double seconds) {
        const double end = time + seconds;
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    // Paths are relative to the minigame's root, and the result is null when nothing matches.
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::Button* Button(bool real) {
        return Find(real ? "Canvas/RealButton" : "Canvas/FakeButton")
            ->GetComponent<engine::Button>();
    }
    FatherCandidateBehaviour* Man(int i) {
        return game->CurrentLevel()->FatherCandidates[static_cast<size_t>(i)].get();
    }

    engine::testing::TestWorld tw;
    double time = 0;
    IDFatherMinigameManager* game = nullptr;
    StampManager* stamps = nullptr;
    // -1 means the event has not happened. Start does not put these back, so tests that start
    // several games do not read them.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

// The press comes at 1.6 s, just after the man reaches the desk at 1.5 s. The finish is then due
// 3.5 s after the press: 2.5 s for his exit plus the 1 s win delay.
TEST_F(IDFatherTest, RealFatherStampedRealWinsAfterHisExitAndTheFinishDelay) {
    Start(MiniGameTemplate());  // level Ba: one man, the real father
    TriggerLog man, feedback;
    man.Watch(Man(0)->GetComponent<engine::Animator>());
    feedback.Watch(Find("Feedback")->GetComponent<engine::Animator>());
    Step(1.6);
    ASSERT_TRUE(Button(true)->interactable());
    auto lines = game->CurrentLevel()->WrongItemHandler->Stages()[0]._trueItems;
    ASSERT_FALSE(lines.empty());

    Button(true)->Press();
    const double pressed = time;
    EXPECT_TRUE(feedback.Has("Right"));
    // The green marking is bracketed between 0.36 s and 0.46 s after the press, while the man's
    // reaction must already have been triggered by the first of these.
    Step(0.36);
    EXPECT_TRUE(man.Has("TrueFatherTrueChoice"));
    EXPECT_NE(lines[0]->color(), ItemStage::kGreen);
    Step(0.1);
    EXPECT_EQ(lines[0]->color(), ItemStage::kGreen);
    // This brings the clock to 0.36 + 0.1 + 2.9 = 3.36 s after the press, still short of 3.5 s;
    // the next step passes it at 3.96 s.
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
    TriggerLog man, feedback;
    man.Watch(Man(0)->GetComponent<engine::Animator>());
    feedback.Watch(Find("Feedback")->GetComponent<engine::Animator>());
    // Kept to prove later that the second man never moved from his starting place.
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
    // The checks fall at 0.5 + 1.4 = 1.9 s and then 2.1 s after the press, on either side of the 2
    // s popup delay.
    Step(1.4);
    EXPECT_LT(popupAt, 0);
    Step(0.2);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - pressed, 2.0, 0.05);
    // Far longer than the 4 s the next man would need to be called and reach the desk, so an
    // unmoved position means he was not called at all.
    Step(8);
    EXPECT_EQ(Man(1)->transform()->position(), secondStart);
    EXPECT_FALSE(Button(true)->interactable());
    EXPECT_LT(finishedAt, 0);
}

// Times are checked 0.1 s on either side of each change: the first man arrives at 1.5 s, so 1.4 s
// is too early and 1.6 s is not. Pressing a button that is not interactable must leave the stamp
// index alone, which is how an ignored press is recognized.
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

// Having nobody to judge counts as a win, but the 1 s win delay still applies: nothing has
// finished at 0.95 s, and the win is in by 1.05 s.
TEST_F(IDFatherTest, LevelWithoutCandidatesIsWonAtOnce) {
    Start(MiniGameTemplate({LevelOf({})}));
    Step(0.95);
    EXPECT_LT(finishedAt, 0);
    Step(0.1);
    EXPECT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
}

// All four pairings of truth and verdict are played, so ink chosen by whether the verdict was
// right would fail: a fake stamped real must still give green ink.
TEST_F(IDFatherTest, InkFollowsTheStampNotTheTruth) {
    struct Case {
        bool isReal;
        bool decision;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "real " << c.isReal << " stamped " << c.decision);
        // The previous game must be gone before Start replaces the pointers to it, or two
        // minigames would share the world.
        if (game) engine::DestroyImmediate(game->gameObject());
        Start(MiniGameTemplate({LevelOf({c.isReal})}));
        TriggerLog stamp;
        auto* stampObject = Find("Stamp");
        stamp.Watch(stampObject->GetComponent<engine::Animator>());
        Step(1.6);
        Button(c.decision)->Press();
        auto* mesh = Find("Stamp/Head")->GetComponent<engine::MeshRenderer>();
        ASSERT_GE(mesh->materials().size(), 2u);
        const std::string want = c.decision ? "InkGreen" : "InkRed";
        EXPECT_EQ(mesh->materials()[StampController::kInkSlot].name, want);
        auto* splash = Find("Stamp/Splash")->GetComponent<engine::ParticleSystem>();
        // The splash has to take its colour from the ink of this press, so drops and stamp head
        // match.
        EXPECT_EQ(splash->main.startColor.color(), mesh->materials()[1].color);
        EXPECT_TRUE(stamp.Has("Stamp"));
    }
}

// With three authored levels, index 3 wraps to 0, which has one man, while 5 and -1 both wrap to
// 2, which has three. The error must be logged as well as the level being playable.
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
        // Has to exist before Start, because the error is logged during activation.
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
        // Cleared for each level so that the error scan at the end of the loop sees only lines
        // from this start.
        tw.log().Clear();
        Start(MiniGameTemplate(), index);
        auto* level = game->CurrentLevel();
        EXPECT_EQ(level->WrongItemHandler->Stages().size(), level->FatherCandidates.size());
        for (size_t i = 0; i < level->FatherCandidates.size(); ++i) {
            auto* man = level->FatherCandidates[i].get();
            ASSERT_NE(man, nullptr);
            EXPECT_NE(man->Clipboard.Board.get(), nullptr);
            // Only the first man's board may be out at the start; the others stay inactive until
            // their turn.
            EXPECT_EQ(man->Clipboard.Board->activeSelf(), i == 0);
        }
        for (const auto& line : tw.log().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

// "Key: value" of each line named Line<n> directly under `board`, by key, in line order.
std::vector<std::pair<std::string, engine::TextMesh*>> LinesOf(engine::GameObject* board) {
    std::vector<std::pair<std::string, engine::TextMesh*>> lines;
    for (int i = 0; i < board->transform()->childCount(); ++i) {
        auto* go = board->transform()->GetChild(i)->gameObject();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that skips children such as the stamped marks.
        if (go->name().rfind("Line", 0) != 0) continue;
        if (auto* tm = go->GetComponent<engine::TextMesh>()) lines.emplace_back(tm->text(), tm);
    }
    return lines;
}

// Splits at the first ": ", so "Eyes: blue" gives {"Eyes", "blue"}. Text without that separator
// becomes a key with an empty value.
std::pair<std::string, std::string> KeyAndValue(const std::string& line) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) return {line, ""};
    return {line.substr(0, colon), line.substr(colon + 2)};
}

// The parts of a person that show what a line's key names.
const std::map<std::string, std::vector<std::string>> kPartsOfKey = {
    {"Blood type", {"Badge"}},
    {"Eyes", {"EyeL", "EyeR"}},
    {"Hair", {"Hair"}},
    {"Dimples", {"DimpleL", "DimpleR"}}};

// Compares what the two people show for one part, looking the part up by name anywhere below each
// of them.
bool LooksAlike(engine::GameObject* a, engine::GameObject* b, const std::string& part) {
    return desk_reader::LookOf(desk_reader::FindBelow(a->transform(), part)) ==
           desk_reader::LookOf(desk_reader::FindBelow(b->transform(), part));
}

// Each clipboard line disagrees with the child's card exactly where its man looks different
// from the child the card shows, the man who differs nowhere is the father, and the
// disagreeing lines are the ones struck out after a wrong verdict (the rest turn green).
TEST_F(IDFatherTest, AuthoredMenShowWhatTheirClipboardsSayAgainstTheChildsCard) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        if (game) engine::DestroyImmediate(game->gameObject());
        Start(MiniGameTemplate(), index);
        auto* level = game->CurrentLevel();
        engine::GameObject* card = desk_reader::FindBelow(level->transform(), "ChildCard");
        ASSERT_NE(card, nullptr);
        std::map<std::string, std::string> child;
        for (auto& [text, mesh] : LinesOf(card)) child.insert(KeyAndValue(text));
        ASSERT_GE(child.size(), 3u);
        int fathers = 0;
        for (size_t i = 0; i < level->FatherCandidates.size(); ++i) {
            SCOPED_TRACE(i);
            auto* man = level->FatherCandidates[i].get();
            const auto lines = LinesOf(man->Clipboard.Board.get());
            // Together with the key checks below, the equal count keeps a clipboard from leaving
            // out or adding lines compared with the card.
            ASSERT_EQ(lines.size(), child.size());
            std::set<const engine::TextMesh*> differing, agreeing;
            for (auto& [text, mesh] : lines) {
                auto [key, value] = KeyAndValue(text);
                ASSERT_TRUE(child.count(key)) << "the card does not name " << key;
                ASSERT_TRUE(kPartsOfKey.count(key)) << key;
                bool sameLook = true;
                for (const auto& part : kPartsOfKey.at(key)) {
                    // A key shown by several parts matches only when all of them do: one differing
                    // eye is enough to make "Eyes" differ.
                    sameLook = sameLook && LooksAlike(man->gameObject(), card, part);
                }
                EXPECT_EQ(value == child[key], sameLook) << text << " vs the card's " << child[key];
                (value == child[key] ? agreeing : differing).insert(mesh);
            }
            // What no line names must not tell the men apart from the child either.
            for (const char* part : desk_reader::kTraitParts) {
                bool isNamed = false;
                for (auto& [key, parts] : kPartsOfKey)
                    if (child.count(key))
                        for (auto& p : parts) isNamed = isNamed || p == part;
                // A visible difference that no line mentions would give the player a clue the
                // clipboard contradicts, so such parts must look the same as on the card.
                if (!isNamed) {
                    EXPECT_TRUE(LooksAlike(man->gameObject(), card, part)) << part;
                }
            }
            EXPECT_EQ(man->IsRealFather, differing.empty());
            fathers += man->IsRealFather ? 1 : 0;
            const auto& stage = level->WrongItemHandler->Stages()[i];
            std::set<const engine::TextMesh*> wrong, right;
            for (auto& l : stage._wrongItems) wrong.insert(l.get());
            for (auto& l : stage._trueItems) right.insert(l.get());
            // Compared as sets of mesh pointers, so the order of lines in a stage does not matter,
            // but a missing, extra or misplaced line does.
            EXPECT_EQ(wrong, differing);
            EXPECT_EQ(right, agreeing);
        }
        EXPECT_EQ(fathers, 1);
    }
}

// A stamped board slides straight down into the desk, out of sight, and the next one rises
// straight out of it, never up under the top bar.
TEST_F(IDFatherTest, ClipboardsSlideDownIntoTheDeskAndUpOutOfIt) {
    // Follows both boards frame by frame from the press at 1.6 s until 4.6 s, measuring each
    // against its own rest place.
    Start(MiniGameTemplate(), 1);  // Bb: a fake, then the father
    auto* camera = Find("Camera")->GetComponent<engine::Camera>();
    engine::GameObject* first = Man(0)->Clipboard.Board.get();
    engine::GameObject* second = Man(1)->Clipboard.Board.get();
    const engine::Vector3 slide = first->transform()->parent()->forward();
    ASSERT_LT(slide.y, -0.95f) << "the boards' holder points its depth axis down";
    Step(1.6);
    const engine::Vector3 firstRest = first->transform()->position();
    // The second board is read before it comes into play, at the place it must end up in once it
    // has risen.
    const engine::Vector3 secondRest = second->transform()->position();
    Button(false)->Press();
    // The least aligned step off the rest place, and the highest a board gets on screen.
    float worstAlignment = 1.f, highest = 0.f;
    while (time < 4.6) {
        Step(tw.dt());
        for (auto [board, rest] : {std::pair{first, firstRest}, std::pair{second, secondRest}}) {
            const engine::Vector3 off = board->transform()->position() - rest;
            // A board at rest has an offset near zero, which has no usable direction to normalize,
            // so such frames are left out of the alignment check.
            if (glm::length(off) > 1e-3f)
                worstAlignment = std::min(worstAlignment, glm::dot(glm::normalize(off), slide));
            const engine::Vector3 seen =
                camera->WorldToViewportPoint(board->transform()->position());
            highest = std::max(highest, seen.y);
        }
    }
    // A dot product of 0.9998 between unit vectors allows about 1.1 degrees of drift. It also
    // rules out any offset on the opposite side of the rest place, which would give a value near
    // -1.
    EXPECT_GT(worstAlignment, 0.9998f);
    EXPECT_LT(highest, 0.7f) << "a board went up under the top bar";
    // The stamped board stops 2 units from its rest place, nearly all of it downward, while the
    // second ends back at its own.
    EXPECT_NEAR(glm::length(first->transform()->position() - firstRest), 2.f, 1e-3f);
    EXPECT_LT(first->transform()->position().y, firstRest.y - 1.9f) << "down in the desk";
    EXPECT_NEAR(glm::length(second->transform()->position() - secondRest), 0.f, 1e-3f);
}

// Rendered frames of a stamp in Bc: the inked stamp comes down onto the clipboard, its splash,
// the tick or the cross, the stamped mark and the marked lines (line 1 red and struck through
// after a wrong verdict) are all on screen.
class IDFatherOnScreenTest : public IDFatherTest {
protected:
    void SetUp() override {
        backend = engine::SdlBackend::Create(engine::SdlBackend::Headless());
        ASSERT_NE(backend, nullptr);
    }
    // Advances one frame and the clock itself before reading the pixels. Callers therefore step
    // one dt less than the moment they want, as in Step(0.15 - dt) followed by Frame().
    void Frame() {
        tw.StepFrame();
        time += tw.dt();
        backend->Present();
        pixels = backend->ReadFrame(width, height);
        ASSERT_EQ(static_cast<int>(pixels.size()), width * height);
    }
    // Pixels within `r` of where `go` projects that pass `test`; rows count from the bottom.
    template <typename F>
    int CountNear(engine::GameObject* go, int r, F test) const {
        // The area is a square of 2r + 1 pixels a side, so r = 60 covers 121 by 121. Parts of it
        // beyond the frame are skipped, not counted as misses.
        const engine::Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
        int n = 0;
        for (int y = int(s.y) - r; y <= int(s.y) + r; ++y)
            for (int x = int(s.x) - r; x <= int(s.x) + r; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height &&
                    test(pixels[size_t(y) * width + x]))
                    ++n;
        return n;
    }
    // The longest row of pixels passing `test` within `rows` of where `go` projects.
    template <typename F>
    int LongestRunNear(engine::GameObject* go, int rows, F test) const {
        // Only the rows are limited to the object's surroundings; each is scanned across the full
        // width, so a matching streak elsewhere in those rows counts too. With rows = 4, up to
        // nine rows are read.
        const engine::Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
        int best = 0;
        for (int y = std::max(0, int(s.y) - rows); y <= std::min(height - 1, int(s.y) + rows); ++y)
            for (int x = 0, run = 0; x < width; ++x) {
                // A miss resets the run and each row starts again from 0, so matches are never
                // joined across gaps or rows: hit, hit, miss, hit gives 2.
                run = test(pixels[size_t(y) * width + x]) ? run + 1 : 0;
                best = std::max(best, run);
            }
        return best;
    }
    std::unique_ptr<engine::SdlBackend> backend;
    // Must be set by the test after each Start, since the counting helpers project through it and
    // every new game brings its own camera.
    engine::Camera* camera = nullptr;
    // Row-major and refilled by each Frame call, so a count describes the last rendered frame, not
    // the current state of the world.
    std::vector<engine::Color32> pixels;
    int width = 0, height = 0;
};

// Judged by the lead of green over the other channels, so dark greens pass and greys or whites do
// not: (40, 160, 60) passes, (100, 140, 60) fails because 140 is not above 150.
bool Greenish(engine::Color32 c) {
    return c.g > c.r + 50 && c.g > c.b + 40;
}
// Uses fixed limits on each channel, so orange or pink, with more green or blue in it, does not
// count as red.
bool Reddish(engine::Color32 c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}

// Plays the same fake twice, once judged wrongly and once rightly, so ink and feedback take
// opposite colours in each case and one cannot be mistaken for the other.
TEST_F(IDFatherOnScreenTest, TheStampItsSplashTheMarkAndTheFeedbackShow) {
    struct Case {
        bool decision;  // Bc's first man is a fake
        bool (*ink)(engine::Color32);
        const char* feedback;
        bool (*feedbackColour)(engine::Color32);
    };
    for (Case c : {Case{true, Greenish, "Feedback/Wrong", Reddish},
                   Case{false, Reddish, "Feedback/Right", Greenish}}) {
        SCOPED_TRACE(c.decision ? "stamped real" : "stamped fake");
        if (game) engine::DestroyImmediate(game->gameObject());
        Start(MiniGameTemplate(), 2);
        camera = Find("Camera")->GetComponent<engine::Camera>();
        engine::GameObject* board = Man(0)->Clipboard.Board.get();
        engine::GameObject* line1 = board->transform()->Find("Line1")->gameObject();
        engine::GameObject* line2 = board->transform()->Find("Line2")->gameObject();
        engine::GameObject* mark =
            c.decision ? Man(0)->Clipboard.Yes.get() : Man(0)->Clipboard.No.get();
        engine::GameObject* feedback = Find(c.feedback);
        auto* splash = Find("Stamp/Splash")->GetComponent<engine::ParticleSystem>();
        Step(1.6);
        Frame();
        // Counts from before the press serve as a baseline, because the scene may already hold
        // pixels of these colours near the board or the feedback.
        const int inkOnBoardBefore = CountNear(board, 60, c.ink);
        const int feedbackBefore = CountNear(feedback, 40, c.feedbackColour);
        EXPECT_EQ(LongestRunNear(line1, 4, Reddish), 0);

        Button(c.decision)->Press();
        // The rendered frame lands about 0.15 s after the press, when the stamp head should be
        // over the board.
        Step(0.15 - tw.dt());
        Frame();
        EXPECT_GT(CountNear(board, 60, c.ink), inkOnBoardBefore + 300)
            << "the inked stamp is not on the board";

        // Now about 0.35 s after the press, while splash drops are still alive and the feedback is
        // up.
        Step(0.2 - tw.dt());
        Frame();
        ASSERT_GT(splash->particleCount(), 0);
        int drawn = 0;
        for (const auto& p : splash->particles()) {
            const engine::Vector3 s = camera->WorldToScreenPoint(splash->ToWorld(p));
            const int x = int(s.x), y = int(s.y);
            if (x >= 0 && y >= 0 && x < width && y < height && c.ink(pixels[size_t(y) * width + x]))
                ++drawn;
        }
        // Asking for just over half of the drops leaves room for those off the frame, hidden or
        // blended into another colour.
        EXPECT_GT(drawn, splash->particleCount() / 2)
            << "of " << splash->particleCount() << " splash drops";
        EXPECT_GT(CountNear(feedback, 40, c.feedbackColour), feedbackBefore + 200)
            << "no " << c.feedback;

        // About 0.95 s after the press the stamp has left and the lines are marked, so ink found
        // in a small radius around the mark belongs to the mark itself.
        Step(0.6 - tw.dt());
        Frame();
        EXPECT_GT(CountNear(mark, 12, c.ink), 20) << "no " << mark->name() << " mark on the board";
        if (c.decision) {
            // The strike-through is one red stroke across the whole line, longer than any letter.
            EXPECT_GT(LongestRunNear(line1, 4, Reddish), 60);
        } else {
            // After a right verdict some red may remain in the lettering, so the limit is a run
            // too short to be a strike-through instead of zero.
            EXPECT_LT(LongestRunNear(line1, 4, Reddish), 20);
            EXPECT_GT(CountNear(line2, 6, Greenish), 15) << "the line that holds up is not green";
        }
    }
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
